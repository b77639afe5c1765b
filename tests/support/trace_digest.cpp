/*
 * Reduces a trace of JSON lines to a small digest and compares a running game with a recorded one.
 * Each line is split into fields, whose hashes are folded into three sums for the frame, while
 * runs of frames with the same area number form parts with a running hash. The digest's text form
 * and its parser mirror each other, so they must change together. A comparison takes lines in
 * frame order, builds its own digest from them, and uses the first differing sums to work out
 * which field or key moved.
 */
#include "trace_digest.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <utility>

namespace bw::test {

namespace {

constexpr std::uint32_t kModulus = FrameSums::kModulus;

// The lists of varying length: one field each.
bool wholeList(std::string_view key) {
    // Split into elements, a list that grew would shift the position of each field after it, and
    // one change would look like many.
    return key == "pshots" || key == "cues";
}

// The names of a list's places, as the trace's contract names them.
std::string_view placeName(std::string_view key, int place) {
    static constexpr std::array<std::string_view, 5> kActor = {"x", "y", "alive", "falling",
                                                               "hitPoints"};
    static constexpr std::array<std::string_view, 5> kPlayer = {"x", "y", "alive", "falling",
                                                                "speed"};
    static constexpr std::array<std::string_view, 5> kShot = {"x", "y", "vx", "vy", "live"};
    static constexpr std::array<std::string_view, 3> kBerry = {"present", "x", "y"};
    static constexpr std::array<std::string_view, 6> kBanner = {"text",    "mode",  "age",
                                                                "visible", "alpha", "darkText"};
    static constexpr std::array<std::string_view, 4> kMusic = {"buffer", "loop", "volume",
                                                               "playing"};
    auto pick = [place](const auto& names) -> std::string_view {
        // A place without a name gives an empty view, and TraceField::name then falls back to the
        // number.
        return place >= 0 && place < static_cast<int>(names.size()) ? names[place] : "";
    };
    if (key == "player") return pick(kPlayer);
    if (key == "boss" || key == "enemies") return pick(kActor);
    if (key == "eshots") return pick(kShot);
    if (key == "berry") return pick(kBerry);
    if (key == "banner") return pick(kBanner);
    if (key == "music") return pick(kMusic);
    return "";
}

// Reads a trace line's JSON, which the trace tool writes without spaces.
class LineReader {
  public:
    // A failure sticks: once ok_ is false, at, eat and expect no longer match anything, so the
    // loops in traceFields end by testing ok(). The views handed out point into the line itself.
    explicit LineReader(std::string_view line) : s_(line) {}

    bool ok() const { return ok_; }
    bool at(char c) const { return ok_ && i_ < s_.size() && s_[i_] == c; }
    bool eat(char c) {
        if (!at(c)) return false;
        ++i_;
        return true;
    }
    void expect(char c) {
        if (!eat(c)) ok_ = false;
    }
    // A key or string's text without its quotes.
    std::string_view key() {
        // `start` is just past the opening quote and `quoted` includes both quotes, hence the 2
        // taken off: "fc" with its quotes is 4 characters, of which 2 are returned. Escapes are
        // left as written.
        const std::size_t start = i_ + 1;
        const std::string_view quoted = scalar();
        if (!ok_ || quoted.size() < 2 || quoted.front() != '"') {
            ok_ = false;
            return {};
        }
        return s_.substr(start, quoted.size() - 2);
    }
    // A number or a string with its quotes.
    std::string_view scalar() {
        const std::size_t start = i_;
        if (at('"')) {
            skipString();
        } else {
            while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != '}')
                ++i_;
        }
        // An empty value is an error. Without this, a missing number would pass as a field with no
        // text.
        if (i_ == start) ok_ = false;
        return s_.substr(start, i_ - start);
    }
    // A whole list with its brackets.
    std::string_view list() {
        const std::size_t start = i_;
        int depth = 0;
        while (ok_ && i_ < s_.size()) {
            // Strings are skipped whole, so a bracket inside one does not change the depth. For
            // [[1,2],[3,4]] the depth returns to 0 only at the last bracket.
            if (s_[i_] == '"') {
                skipString();
                continue;
            }
            if (s_[i_] == '[') ++depth;
            if (s_[i_] == ']' && --depth == 0) {
                ++i_;
                return s_.substr(start, i_ - start);
            }
            ++i_;
        }
        ok_ = false;
        return {};
    }

  private:
    void skipString() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '"')
            i_ += s_[i_] == '\\' ? 2 : 1;
        if (i_ >= s_.size()) ok_ = false;
        ++i_;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    bool ok_ = true;
};

std::uint32_t fieldHash(const TraceField& field) {
    // The places go into the hash because the plain sum ignores order: without them, swapping x
    // and y would leave it unchanged. An absent place, -1, becomes a zero byte, and the explicit
    // length of 2 below keeps such bytes in the hash.
    const char places[2] = {static_cast<char>(field.outer + 1), static_cast<char>(field.inner + 1)};
    std::uint64_t h = fnv1a(field.key);
    h = fnv1a(std::string_view(places, 2), h);
    h = fnv1a(field.text, h);
    return static_cast<std::uint32_t>(h % kModulus);
}

// Square and multiply: for exponent 5, binary 101, the result takes in base and base^4. Reducing
// after each product keeps the next one within 64 bits.
std::uint32_t modPow(std::uint64_t base, std::uint32_t exponent) {
    std::uint64_t result = 1;
    base %= kModulus;
    for (; exponent > 0; exponent >>= 1) {
        if (exponent & 1) result = result * base % kModulus;
        base = base * base % kModulus;
    }
    return static_cast<std::uint32_t>(result);
}

// Text that does not start with a number gives 0, and reading stops at the first character that
// does not fit, so "12.5" gives 12.
long long number(std::string_view text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The pointer is into `fields` and lasts only as long as that vector is unchanged; null means the
// line has no such key.
const TraceField* findField(const std::vector<TraceField>& fields, std::string_view key) {
    for (const TraceField& f : fields)
        if (f.key == key) return &f;
    return nullptr;
}

std::string hex(std::uint64_t value) {
    // Sixteen digits and the terminator. The leading zeros matter, since readHex refuses any other
    // length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A frame's sums are written as 36 bits in six characters of this alphabet.
constexpr std::string_view kDigits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
// Three sums of 12 bits are 36 bits, and each character carries 6.
constexpr std::size_t kSumsWidth = 6;
constexpr std::size_t kFramesALine = 64;

void writeSums(std::string& out, const FrameSums& sums) {
    // The key sum takes the top bits and the plain sum the lowest, written from the top down: all
    // 1, byField 2 and byKey 3 come out as "030201". Each sum must stay below 4096, or it would
    // spill into its neighbour.
    const std::uint64_t bits =
        sums.all | (std::uint64_t{sums.byField} << 12) | (std::uint64_t{sums.byKey} << 24);
    for (int shift = 30; shift >= 0; shift -= 6)
        out += kDigits[(bits >> shift) & 63];
}

bool readSums(std::string_view text, FrameSums& sums) {
    std::uint64_t bits = 0;
    for (const char c : text) {
        const std::size_t digit = kDigits.find(c);
        if (digit == std::string_view::npos) return false;
        bits = bits << 6 | digit;
    }
    sums = FrameSums{static_cast<std::uint32_t>(bits & 4095),
                     static_cast<std::uint32_t>(bits >> 12 & 4095),
                     static_cast<std::uint32_t>(bits >> 24 & 4095)};
    // Twelve bits can hold values that a remainder by kModulus cannot have; such text was not
    // written by writeSums.
    return sums.all < kModulus && sums.byField < kModulus && sums.byKey < kModulus;
}

// "frames 7013 to 14000, score 500000, 3 lives"
std::string partSummary(const TracePart& part) {
    std::ostringstream s;
    s << "frames " << part.first << " to " << part.last << ", score " << part.score << ", "
      << part.lives << (part.lives == 1 ? " life" : " lives");
    return s.str();
}

// A key's fields from a line, written as the line writes them.
std::string keyText(const std::vector<TraceField>& fields, int keyIndex) {
    std::string text;
    int outer = -1;
    bool any = false;
    for (const TraceField& f : fields) {
        if (f.keyIndex != keyIndex) continue;
        // A field without an inner place is the key's entire value, so there is nothing to put
        // together.
        if (f.inner < 0) return std::string(f.text);
        if (!any) text += '[';
        // A new outer place closes the previous inner list and opens the next: fields 1, 2 at
        // outer 0 and 3, 4 at outer 1 give [[1,2],[3,4]]. An empty list has no fields, so its text
        // comes out empty.
        if (f.outer >= 0 && f.outer != outer) {
            if (any) text += "],";
            text += '[';
        } else if (any) {
            text += ',';
        }
        any = true;
        outer = f.outer;
        text += f.text;
    }
    if (outer >= 0) text += ']';
    if (any) text += ']';
    return text;
}

bool readHex(const std::string& text, std::uint64_t& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Checking the end pointer as well refuses text that only begins with hex digits.
    return text.size() == 16 && r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

} // namespace

// Passing an earlier result as `hash` continues it, so hashing two pieces in turn equals hashing
// them joined. The cast keeps bytes from 128 up from being sign-extended into the high bits, and
// the product wraps at 64 bits by design.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// For instance "player.x" for place 0 of the player, "enemies[2].hitPoints" for place 4 of the
// third enemy, and a bare number in brackets where the place has no name.
std::string TraceField::name() const {
    std::string name(key);
    if (outer >= 0) name += "[" + std::to_string(outer) + "]";
    if (inner >= 0) {
        const std::string_view place = placeName(key, inner);
        name += place.empty() ? "[" + std::to_string(inner) + "]" : "." + std::string(place);
    }
    return name;
}

// The fields hold views into `line`, so its text must outlive them. Both places are -1 for a
// scalar or a whole list; a flat list sets only the inner place, and a list of lists sets both. A
// malformed line gives the fields read up to the fault, with no error reported.
std::vector<TraceField> traceFields(std::string_view line) {
    std::vector<TraceField> fields;
    fields.reserve(128);
    LineReader r(line);
    r.expect('{');
    for (int keyIndex = 0; r.ok() && !r.at('}'); ++keyIndex) {
        if (keyIndex > 0) r.expect(',');
        const std::string_view key = r.key();
        r.expect(':');
        if (!r.ok()) break;
        if (!r.at('[') || wholeList(key)) {
            const std::string_view text = r.at('[') ? r.list() : r.scalar();
            if (r.ok()) fields.push_back(TraceField{key, keyIndex, -1, -1, text});
            continue;
        }
        r.expect('[');
        // Testing for the closing bracket first lets an empty list pass with no fields. Commas are
        // expected only from the second element on.
        for (int place = 0; r.ok() && !r.eat(']'); ++place) {
            if (place > 0) r.expect(',');
            if (!r.eat('[')) {
                const std::string_view text = r.scalar();
                if (r.ok()) fields.push_back(TraceField{key, keyIndex, -1, place, text});
                continue;
            }
            for (int inner = 0; r.ok() && !r.eat(']'); ++inner) {
                if (inner > 0) r.expect(',');
                const std::string_view text = r.scalar();
                if (r.ok()) fields.push_back(TraceField{key, keyIndex, place, inner, text});
            }
        }
    }
    return fields;
}

FrameSums frameSums(const std::vector<TraceField>& fields) {
    std::uint64_t all = 0;
    std::uint64_t byField = 0;
    std::uint64_t byKey = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::uint64_t h = fieldHash(fields[i]);
        all += h;
        // Positions count from 1: with a weight of 0, a change in the first field would not show
        // in this sum. The same holds for the key weight below.
        byField += (i + 1) * h;
        byKey += static_cast<std::uint64_t>(fields[i].keyIndex + 1) * h;
    }
    return FrameSums{static_cast<std::uint32_t>(all % kModulus),
                     static_cast<std::uint32_t>(byField % kModulus),
                     static_cast<std::uint32_t>(byKey % kModulus)};
}

void TraceDigest::add(std::string_view line) {
    // Frames are numbered from 0 by the order of the calls, so each line must be added once and in
    // sequence.
    const auto frame = static_cast<long long>(frames_.size());
    const std::vector<TraceField> fields = traceFields(line);
    frames_.push_back(frameSums(fields));

    const TraceField* area = findField(fields, "area");
    const TraceField* score = findField(fields, "score");
    const TraceField* lives = findField(fields, "lives");
    const int areaNumber = area ? static_cast<int>(number(area->text)) : 0;
    // A part is a run of neighbouring frames, not all frames of an area: areas 1, 2, 1 make three
    // parts. A line without an area counts as area 0.
    if (parts_.empty() || parts_.back().area != areaNumber)
        parts_.push_back(TracePart{areaNumber, frame, frame});
    // Taken after the push, which may move the parts in memory.
    TracePart& part = parts_.back();
    part.last = frame;
    part.score = score ? number(score->text) : 0;
    part.lives = lives ? number(lives->text) : 0;
    // The newline goes in after each line, so the hash depends on where lines end as well as on
    // their text.
    part.hash = fnv1a("\n", fnv1a(line, part.hash));
}

std::string TraceDigest::text() const {
    std::string out =
        "# The trace of the autoplay game, kept small: what the whole-game test\n"
        "# (tests/scenario/autoplay_test.cpp) compares the game with. Written by\n"
        "# scripts/record-autoplay-trace after a change meant to move the game; not edited by\n"
        "# hand. tests/support/trace_digest.h says how it is made.\n"
        "#\n"
        "# part AREA FIRST LAST SCORE LIVES HASH: the frames FIRST to LAST of one Area (6: the\n"
        "#   closing scene), the score and lives after LAST, FNV-1a 64 of their trace lines.\n"
        "# frames FIRST SUMS: the three sums of each frame's fields' hashes, 36 bits in six\n"
        "#   characters a frame, for the 64 frames from FIRST on.\n";
    for (const TracePart& p : parts_) {
        out += "part " + std::to_string(p.area) + " " + std::to_string(p.first) + " " +
               std::to_string(p.last) + " " + std::to_string(p.score) + " " +
               std::to_string(p.lives) + " " + hex(p.hash) + "\n";
    }
    // With 130 frames the lines start at 0, 64 and 128, and the last one holds 2 frames in 12
    // characters.
    for (std::size_t first = 0; first < frames_.size(); first += kFramesALine) {
        out += "frames " + std::to_string(first) + " ";
        for (std::size_t f = first; f < frames_.size() && f < first + kFramesALine; ++f)
            writeSums(out, frames_[f]);
        out += "\n";
    }
    return out;
}

// A line that does not read gives an empty digest and an error naming it. On success `error` is
// empty, so callers must test that and not the digest.
TraceDigest TraceDigest::parse(std::string_view text, std::string& error) {
    TraceDigest digest;
    error.clear();
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        bool ok = false;
        if (kind == "part") {
            TracePart p;
            std::string hash;
            ok = words >> p.area >> p.first >> p.last >> p.score >> p.lives >> hash &&
                 readHex(hash, p.hash);
            // Stored before `ok` is tested; a bad line discards the whole digest below, so the
            // partial entry does not get out.
            digest.parts_.push_back(p);
        } else if (kind == "frames") {
            std::size_t first = 0;
            std::string sums;
            // The start must equal the count of frames read so far, which rules out gaps, repeats
            // and reordering. It must also be a multiple of 64, so only the last line can be
            // short: after one of 10 frames the next would have to start at 10.
            ok = words >> first >> sums && first == digest.frames_.size() &&
                 first % kFramesALine == 0 && !sums.empty() && sums.size() % kSumsWidth == 0 &&
                 sums.size() <= kSumsWidth * kFramesALine;
            for (std::size_t i = 0; ok && i < sums.size(); i += kSumsWidth) {
                FrameSums s;
                ok = readSums(std::string_view(sums).substr(i, kSumsWidth), s);
                digest.frames_.push_back(s);
            }
        }
        std::string more;
        // A line of unknown kind leaves `ok` false, and a leftover word fails an otherwise good
        // line.
        if (!ok || words >> more) {
            error = "line " + std::to_string(lineNumber) + " does not read: " + line.substr(0, 80);
            return TraceDigest{};
        }
    }
    if (digest.frames_.empty()) error = "it holds no frames";
    return digest;
}

std::string partName(const std::vector<TracePart>& parts, std::size_t index) {
    const int area = parts[index].area;
    if (area == 6) return "the closing scene";
    // An area number lower than the one before means the game went back to its start: in parts 5,
    // 6, 1 the last is the title screen. The very first part has nothing before it and is named by
    // its number.
    if (index > 0 && area < parts[index - 1].area) return "the title screen";
    return "Area " + std::to_string(area);
}

void TraceComparison::add(std::string_view line) {
    // Lines are digested even after a difference has been found, because the report compares the
    // parts of the entire game.
    now_.add(line);
    const FrameSums& sums = now_.frames().back();
    const auto recordedFrames = static_cast<long long>(recorded_.frames().size());
    // Only the first difference is described; later frames usually differ as a result of it.
    if (first_.empty()) {
        if (frame_ >= recordedFrames) {
            first_ = "frame " + std::to_string(frame_) +
                     ": the game goes on where the recorded one had ended (after frame " +
                     std::to_string(recordedFrames - 1) + ")";
        } else if (sums != recorded_.frames()[static_cast<std::size_t>(frame_)]) {
            firstDifference(line, sums);
        }
    }
    // Replaced only now, since firstDifference needs the line of the frame before.
    previousLine_.assign(line);
    ++frame_;
}

void TraceComparison::firstDifference(std::string_view line, const FrameSums& sums) {
    const FrameSums& recorded = recorded_.frames()[static_cast<std::size_t>(frame_)];
    // Recorded minus current. Adding kModulus first keeps the unsigned subtraction from wrapping
    // below zero.
    const std::uint32_t all = (recorded.all + kModulus - sums.all) % kModulus;
    const std::uint32_t byField = (recorded.byField + kModulus - sums.byField) % kModulus;
    const std::uint32_t byKey = (recorded.byKey + kModulus - sums.byKey) % kModulus;
    const std::vector<TraceField> fields = traceFields(line);
    // No earlier frame differed in its sums, so this line stands in for the recorded one, whose
    // text is not kept. At the first frame it has no fields.
    const std::vector<TraceField> before = traceFields(previousLine_);

    std::ostringstream m;
    m << partName(now_.parts(), now_.parts().size() - 1) << ", frame " << frame_;
    if (const TraceField* fc = findField(fields, "fc")) m << " (fc " << fc->text << ")";
    m << ": ";
    long long field = -1;
    long long key = -1;
    // If one field alone changed its hash by d, the sums differ by d, position times d, and key
    // position times d. Dividing by d gives both positions: 5d and 3d name the fifth field, in the
    // third key. If several fields of one key changed, the key quotient still holds while the
    // field quotient generally fits nothing. A difference of 0 cannot be divided by, so nothing is
    // named then.
    if (all != 0) {
        // Division modulo a prime: a to the power kModulus - 2 is the inverse of a. This fails if
        // kModulus is changed to a number that is not prime.
        const std::uint32_t inverse = modPow(all, kModulus - 2);
        const auto place = static_cast<long long>(std::uint64_t{byField} * inverse % kModulus);
        const auto keyPlace = static_cast<long long>(std::uint64_t{byKey} * inverse % kModulus);
        const auto fieldCount = static_cast<long long>(fields.size());
        const long long keyCount = fields.empty() ? 0 : fields.back().keyIndex + 1;
        // The two quotients must agree, with the field found belonging to the key found. That
        // rejects most positions that come out in range by chance when several fields differ.
        if (place >= 1 && place <= fieldCount &&
            fields[static_cast<std::size_t>(place - 1)].keyIndex + 1 == keyPlace) {
            field = place - 1;
        } else if (keyPlace >= 1 && keyPlace <= keyCount) {
            key = keyPlace - 1;
        }
    }
    if (field >= 0) {
        const TraceField& f = fields[static_cast<std::size_t>(field)];
        // The old value is used only if the same position has the same name, since lists can
        // differ in length between frames.
        const TraceField* was = static_cast<std::size_t>(field) < before.size() &&
                                        before[static_cast<std::size_t>(field)].name() == f.name()
                                    ? &before[static_cast<std::size_t>(field)]
                                    : nullptr;
        // The recorded field's hash follows from the difference of the sums.
        const std::uint32_t recordedHash = (fieldHash(f) + all) % kModulus;
        m << f.name() << " is " << f.text;
        // The digest keeps no values, so the recorded one can be named only by guessing it: if the
        // old value has the recorded hash, the recorded game most likely kept it while this one
        // changed.
        if (was && fieldHash(*was) == recordedHash) {
            m << ", recorded " << was->text << " (as in the frame before)";
        } else {
            m << ", recorded otherwise";
            if (was) m << " (" << was->text << " in the frame before, as recorded)";
        }
    } else if (key >= 0) {
        std::string name;
        for (const TraceField& f : fields)
            if (f.keyIndex == key) name = std::string(f.key);
        m << "more than one field of " << name << " differs: it is "
          << keyText(fields, static_cast<int>(key)) << ", and was "
          << keyText(before, static_cast<int>(key)) << " in the frame before, as recorded";
    } else {
        m << "fields of more than one key differ (the recording keeps too little to name "
             "them)";
    }
    first_ = m.str();
}

// Returns an empty string when the game matches the recording. To be called after the last line,
// as a game still running would be reported as ended early.
std::string TraceComparison::report() const {
    const auto& parts = now_.parts();
    const auto& recordedParts = recorded_.parts();
    std::string firstFrame = first_;
    // Ending early counts as the first difference only if no frame differed before it.
    if (firstFrame.empty() && now_.frames().size() < recorded_.frames().size()) {
        firstFrame = "the game ended after frame " + std::to_string(frame_ - 1) +
                     "; the recorded one went on to frame " +
                     std::to_string(recorded_.frames().size() - 1);
    }
    if (firstFrame.empty() && parts == recordedParts) return "";

    std::ostringstream m;
    // Every frame's sums may agree with the recording where the lines differ: a difference
    // in the fields of one frame alone goes unseen by them once in kModulus times. The
    // parts' hashes see it.
    m << "The first difference: "
      << (firstFrame.empty() ? "in no frame's sums; the lines of a part differ" : firstFrame)
      << ".\n";
    // Parts are paired by index, up to the end of the longer list, and matching pairs are left
    // out. A part too many on one side therefore sets the later pairs against each other out of
    // step.
    for (std::size_t i = 0; i < parts.size() || i < recordedParts.size(); ++i) {
        if (i < parts.size() && i < recordedParts.size() && parts[i] == recordedParts[i]) continue;
        m << (i < parts.size() ? partName(parts, i) : partName(recordedParts, i)) << ": ";
        if (i < parts.size()) {
            m << partSummary(parts[i]);
        } else {
            m << "not reached";
        }
        m << "; recorded: ";
        if (i < recordedParts.size()) {
            m << partSummary(recordedParts[i]);
            // The summary shows neither the hash nor the area, so two parts that differ can read
            // the same; the added words tell them apart.
            if (i < parts.size() && partSummary(parts[i]) == partSummary(recordedParts[i]))
                m << ", its lines otherwise";
        } else {
            m << "none";
        }
        m << ".\n";
    }
    return m.str();
}

} // namespace bw::test
