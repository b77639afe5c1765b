// The digest of a game's trace that the whole-game test keeps: trace lines read into named
// fields, the recording file written and read back, and a game compared with a recording
// naming the first frame and field that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "recorded_play.h"
#include "trace_digest.h"

namespace bw::test::trace_digest_test {
namespace {

// Title, story and some 200 frames of play, firing, then flying up.
const std::vector<std::string>& shortGame() {
    // The lambda runs on the first call alone, so the game is played once per test process. Every
    // caller gets a reference to the same vector, and a test that changes lines must copy them
    // first, as the file and comparison tests below do.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> taken;
        // A script line without a count lasts one frame, so this makes 1 + 1 + 1360 + 140 = 1502
        // frames. With the line for frame 0 that gives 1503 lines, and a line's index in the
        // vector is its frame number. The {F:name} marks and the edits below rely on that.
        traceEach("- -\nkey:Space -\n- X 1360\n- XU 140\n", -1,
                  [&](long long, const std::string& line) { taken.push_back(line); });
        return taken;
    }();
    return lines;
}

std::vector<std::string> namesOf(const std::vector<TraceField>& fields) {
    std::vector<std::string> names;
    for (const TraceField& f : fields)
        names.push_back(f.name());
    return names;
}

// ---- Fields -------------------------------------------------------------------------------

TEST(TraceFields, EachFieldHoldsTheValueItsNameLeadsTo) {
    const std::string& line = shortGame().back();
    const nlohmann::json parsed = nlohmann::json::parse(line);
    const std::vector<TraceField> fields = traceFields(line);
    // 17 numbers, the strawberry, player, boss, six enemies and six shots, the player's shots
    // as one, the banner, title, music, cues and random draws.
    ASSERT_EQ(fields.size(), 17u + 3 + 5 + 5 + 30 + 30 + 1 + 6 + 1 + 4 + 1 + 1);
    // The value is looked up a second time through the JSON library, by key and then by whichever
    // of the two list places is not negative. For enemies[5].hitPoints that is key enemies, outer
    // 5, inner 4. Both sides are parsed before comparing, so the check is on values and not on how
    // a number or string is spelled.
    for (const TraceField& f : fields) {
        nlohmann::json value = parsed.at(std::string(f.key));
        if (f.outer >= 0) value = value.at(static_cast<std::size_t>(f.outer));
        if (f.inner >= 0) value = value.at(static_cast<std::size_t>(f.inner));
        EXPECT_EQ(nlohmann::json::parse(f.text), value) << f.name();
    }
    const std::vector<std::string> names = namesOf(fields);
    // One name or more of each shape: a plain number, a member of a record, a member of a numbered
    // record, and lists such as pshots and cues that stay one field whatever their length.
    for (const char* name : {"f", "rand", "berry.present", "player.speed", "boss.hitPoints",
                             "enemies[5].hitPoints", "eshots[0].vx", "eshots[3].live", "pshots",
                             "banner.darkText", "title", "music.playing", "cues"}) {
        EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
    }
    // keyIndex counts the keys of the line, not its fields: the 104 fields counted above come from
    // 28 keys, numbered 0 to 27, and the fields of one list share their key's number.
    EXPECT_EQ(fields.front().keyIndex, 0);
    EXPECT_EQ(fields.back().keyIndex, 27);
}

struct LineCase {
    const char* name;
    const char* line;
    // In the order of the line. The text is the raw slice, so a string keeps its quotes and
    // escapes.
    std::vector<std::string> fields; // "name=text"
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name << ": " << c.line;
}

// The rows cut short fix what happens on damaged input: values read before the break are kept, a
// string without its closing quote gives no field, and text that is no trace line gives an empty
// list rather than an error.
const LineCase kLines[] = {
    {"StringsHoldingCommasBracketsAndQuotes",
     R"({"f":1,"banner":["a \"b\", [c]",0,1,1,255,0],"title":"x\ny"})",
     {"f=1", R"(banner.text="a \"b\", [c]")", "banner.mode=0", "banner.age=1", "banner.visible=1",
      "banner.alpha=255", "banner.darkText=0", R"(title="x\ny")"}},
    {"ListsOfVaryingLengthAsOneField",
     R"({"pshots":[],"cues":["fire","music-buffer:sound/boss.wav"],"rand":2})",
     {"pshots=[]", R"(cues=["fire","music-buffer:sound/boss.wav"])", "rand=2"}},
    {"ListsOfLists",
     R"({"enemies":[[1,2.5,0,0,1000],[-3,4,1,0,5]]})",
     {"enemies[0].x=1", "enemies[0].y=2.5", "enemies[0].alive=0", "enemies[0].falling=0",
      "enemies[0].hitPoints=1000", "enemies[1].x=-3", "enemies[1].y=4", "enemies[1].alive=1",
      "enemies[1].falling=0", "enemies[1].hitPoints=5"}},
    {"UnknownListsByPlace", R"({"extra":[7,[8]]})", {"extra[0]=7", "extra[1][0]=8"}},
    {"CutShortAfterTwoFields", R"({"f":1,"player":[1,2)", {"f=1", "player.x=1", "player.y=2"}},
    {"StringNeverClosed", R"({"f":1,"title":"abc)", {"f=1"}},
    {"NotALine", "garbage", {}},
};

class TraceLine : public testing::TestWithParam<LineCase> {};

TEST_P(TraceLine, ReadsIntoNamedFields) {
    std::vector<std::string> read;
    for (const TraceField& f : traceFields(GetParam().line))
        read.push_back(f.name() + "=" + std::string(f.text));
    // Whole lists are compared, so a field too many, a missing one or a changed order fails as
    // well as a wrong text.
    EXPECT_EQ(read, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(TraceFields, TraceLine, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LineCase>& row) {
                             // googletest takes letters, digits and underscores in these names and
                             // wants each one once per suite, which is why the rows are named in
                             // one word.
                             return std::string(row.param.name);
                         });

// ---- The recording file -------------------------------------------------------------------

TraceDigest digestOf(const std::vector<std::string>& lines) {
    // Lines must be added in the order of play: the digest numbers frames by the order they arrive
    // and hashes each part's lines in sequence.
    TraceDigest digest;
    for (const std::string& line : lines)
        digest.add(line);
    return digest;
}

TEST(TraceDigestFile, ReadsBackWhatItWrote) {
    std::vector<std::string> lines = shortGame();
    // A second part: the same frames again as Area 2.
    const std::size_t areaOne = lines.size();
    // The bound is the size taken before the loop, since the vector grows with each pass and its
    // own size would never be reached. The line is copied out, changed in its area alone, and then
    // appended.
    for (std::size_t i = 0; i < areaOne; ++i) {
        std::string line = lines[i];
        line.replace(line.find("\"area\":1"), 8, "\"area\":2");
        lines.push_back(line);
    }
    const TraceDigest digest = digestOf(lines);
    ASSERT_EQ(digest.parts().size(), 2u);
    // The copied lines still carry the frame numbers of the first half, so this holds only if the
    // digest counts the lines it was given. The second part starts at 1503 and ends at 3005.
    EXPECT_EQ(digest.parts()[1].first, static_cast<long long>(areaOne));
    EXPECT_EQ(digest.parts()[1].last, static_cast<long long>(lines.size() - 1));
    for (const TracePart& part : digest.parts()) {
        // A part's score and lives are those of its last line, the state in which the game left
        // that Area.
        const auto last = nlohmann::json::parse(lines.at(static_cast<std::size_t>(part.last)));
        EXPECT_EQ(part.score, last["score"]);
        EXPECT_EQ(part.lives, last["lives"]);
    }
    // The two parts differ in nothing but the area number, and that alone must change the hash.
    EXPECT_NE(digest.parts()[0].hash, digest.parts()[1].hash);

    std::string error;
    const TraceDigest read = TraceDigest::parse(digest.text(), error);
    EXPECT_EQ(error, "");
    // Parts, frames and text are each compared, so a value lost in writing or in reading shows up
    // even where the other two agree.
    EXPECT_EQ(read.parts(), digest.parts());
    EXPECT_EQ(read.frames(), digest.frames());
    EXPECT_EQ(read.text(), digest.text());
}

TEST(TraceDigestFile, PartHashIsFnv1aOfThePartsLines) {
    // FNV-1a 64 as published: the empty text and "a".
    EXPECT_EQ(fnv1a(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a("a"), 0xaf63dc4c8601ec8cull);
    const std::vector<std::string>& lines = shortGame();
    std::string text;
    // The newline after each line, the last one included, is part of what is hashed. It keeps the
    // line borders in the hash: "ab", "c" and "a", "bc" would otherwise give the same value.
    for (const std::string& line : lines)
        text += line + "\n";
    // The short game stays in Area 1, so all its lines fall into part 0.
    EXPECT_EQ(digestOf(lines).parts().at(0).hash, fnv1a(text));
}

struct BrokenFile {
    const char* name;
    std::string text;
    // The start of the message; what follows it is left open.
    const char* error;
};

void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

const std::string kPart = "part 1 0 1 0 3 00000000000000ff\n";

const BrokenFile kBrokenFiles[] = {
    {"Empty", "# nothing\n", "it holds no frames"},
    {"ShortHash", "part 1 0 1 0 3 ff\n", "line 1 does not read: part 1 0 1 0 3 ff"},
    {"HashNotHex", "part 1 0 1 0 3 00000000000000fg\n", "line 1 does not read"},
    {"WordTooMany", "part 1 0 1 0 3 00000000000000ff x\n", "line 1 does not read"},
    {"FramesNotFromZero", kPart + "frames 64 000000\n", "line 2 does not read"},
    {"FramesCutShort", kPart + "frames 0 00000\n", "line 2 does not read"},
    {"SumOutOfRange", kPart + "frames 0 0000__\n", "line 2 does not read"},
    {"StrangeCharacter", kPart + "frames 0 00000*\n", "line 2 does not read"},
    {"UnknownLine", kPart + "blocks 0 000000\n", "line 2 does not read"},
};

class BrokenRecording : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenRecording, NamesTheLineThatDoesNotRead) {
    std::string error;
    TraceDigest::parse(GetParam().text, error);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(TraceDigestFile, BrokenRecording, testing::ValuesIn(kBrokenFiles),
                         [](const testing::TestParamInfo<BrokenFile>& row) {
                             return std::string(row.param.name);
                         });

// ---- Comparing a game with its recording ---------------------------------------------------

struct Edit {
    long long frame;
    const char* field;
    // Put into the line as it stands, so it has to be written as JSON: a string would need its
    // quotes.
    const char* text;
};

// The rows fill this by position. Frames are taken off or added before the edits are made, so an
// edit's frame must exist in the game after that change.
struct Difference {
    const char* name;
    std::vector<Edit> edits;
    int framesLess = 0;            // frames taken off the end
    int framesMore = 0;            // frames added at the end, copies of the last
    std::vector<std::string> said; // in the report; none: the report is empty
};

void PrintTo(const Difference& c, std::ostream* os) {
    *os << c.name << ":";
    for (const Edit& e : c.edits)
        *os << " frame " << e.frame << " " << e.field << "=" << e.text << ";";
    if (c.framesLess) *os << " " << c.framesLess << " frames less;";
    if (c.framesMore) *os << " " << c.framesMore << " frames more;";
}

// The short game (frames 0 to 1502, in play from its story's end on) with fields of some of
// its frames changed, or frames taken off or added. In what the report says, {F:name} stands
// for the text of field `name` in the short game's frame F as played (see filledIn).
const Difference kDifferences[] = {
    {"None", {}, 0, 0, {}},
    {"OneFieldThatHeldStill",
     {{1400, "player.speed", "9.75"}},
     0,
     0,
     {"The first difference: Area 1, frame 1400 (fc 1398): player.speed is 9.75, recorded "
      "{1400:player.speed} (as in the frame before).\n",
      "Area 1: frames 0 to 1502, score {1502:score}, {1502:lives} lives; recorded: frames 0 to "
      "1502, score {1502:score}, {1502:lives} lives, its lines otherwise.\n"}},
    {"OneFieldThatMoves",
     {{1400, "player.y", "100.5"}},
     0,
     0,
     {"frame 1400 (fc 1398): player.y is 100.5, recorded otherwise ({1399:player.y} in the "
      "frame before, as recorded)"}},
    {"TheFirstOfMany",
     {{1400, "player.y", "100.5"},
      {1401, "score", "100"},
      {1502, "score", "100"},
      {1502, "lives", "2"}},
     0,
     0,
     {"frame 1400 (fc 1398): player.y is 100.5",
      "Area 1: frames 0 to 1502, score 100, 2 lives; recorded: frames 0 to 1502, score "
      "{1502:score}, {1502:lives} lives.\n"}},
    {"TwoFieldsOfOneKey",
     {{1400, "enemies[1].x", "500"}, {1400, "enemies[1].y", "60"}},
     0,
     0,
     {"frame 1400 (fc 1398): more than one field of enemies differs: it is [[",
      "],[500,60,{1400:enemies[1].alive},{1400:enemies[1].falling},"
      "{1400:enemies[1].hitPoints}],[",
      "], and was [[", "],{1399:enemies[1]},[", "] in the frame before, as recorded"}},
    {"FieldsOfTwoKeys",
     {{1400, "score", "100"}, {1400, "lives", "1"}},
     0,
     0,
     {"frame 1400 (fc 1398): fields of more than one key differ"}},
    {"ShorterGame",
     {},
     10,
     0,
     {"The first difference: the game ended after frame 1492; the recorded one went on to "
      "frame 1502.\n",
      "Area 1: frames 0 to 1492, score {1492:score}, {1492:lives} lives; recorded: frames 0 to "
      "1502, score {1502:score}, {1502:lives} lives.\n"}},
    {"LongerGame",
     {},
     0,
     1,
     {"frame 1503: the game goes on where the recorded one had ended (after frame 1502)"}},
};

std::string edited(const std::string& line, const char* field, const char* text) {
    for (const TraceField& f : traceFields(line)) {
        if (f.name() != field) continue;
        std::string changed = line;
        // The field's text is a view into the line, so the distance between the two pointers is
        // its offset, which also holds in the copy. The rest of the line stays the same byte for
        // byte, and the new text may be longer or shorter than the old.
        changed.replace(static_cast<std::size_t>(f.text.data() - line.data()), f.text.size(), text);
        return changed;
    }
    ADD_FAILURE() << "no field " << field;
    return line;
}

// The text of field `name` in `line`; for the name of a record of several fields
// ("enemies[1]"), the record as the line writes it.
std::string fieldText(const std::string& line, const std::string& name) {
    const char* from = nullptr;
    const char* to = nullptr;
    for (const TraceField& f : traceFields(line)) {
        const std::string n = f.name();
        if (n == name) return std::string(f.text);
        // A record has no field of its own, so its text is taken from the start of its first
        // member to the end of its last. For enemies[1] in [[1,2.5,0,0,1000],[-3,4,1,0,5]] that is
        // -3,4,1,0,5, and the brackets, which lie outside the fields, are put back on return.
        if (n.rfind(name + ".", 0) == 0) {
            if (!from) from = f.text.data();
            to = f.text.data() + f.text.size();
        }
    }
    if (!from) {
        ADD_FAILURE() << "no field " << name;
        return "";
    }
    return "[" + std::string(from, to) + "]";
}

// `said` with each {F:name} replaced by the text of field `name` in frame F of `game`.
std::string filledIn(std::string said, const std::vector<std::string>& game) {
    // Each pass searches from the beginning again, so the loop ends once no brace is left. The
    // texts put in must therefore hold no opening brace; the fields named in the table are numbers
    // and lists of numbers.
    for (std::size_t open; (open = said.find('{')) != std::string::npos;) {
        // The search starts at the brace because the sentences have colons of their own, as in
        // "The first difference:". For {1502:lives} the frame is 1502 and the name is lives.
        const std::size_t colon = said.find(':', open);
        const std::size_t close = said.find('}', open);
        const auto frame = std::stoul(said.substr(open + 1, colon - open - 1));
        const std::string text =
            fieldText(game.at(frame), said.substr(colon + 1, close - colon - 1));
        said.replace(open, close - open + 1, text);
    }
    return said;
}

class GameAgainstRecording : public testing::TestWithParam<Difference> {};

TEST_P(GameAgainstRecording, NamesTheFirstFrameAndFieldThatDiffer) {
    const Difference& c = GetParam();
    const std::vector<std::string>& recorded = shortGame();
    std::string error;
    // The recording goes through its text form and back, so the comparison has no more to work
    // with than a file would give it.
    TraceComparison comparison(TraceDigest::parse(digestOf(recorded).text(), error));
    ASSERT_EQ(error, "");
    std::vector<std::string> now(recorded.begin(), recorded.end() - c.framesLess);
    // An added frame is an exact copy and still says 1502 in its own frame field, while the report
    // is expected to name frame 1503, its place in the game.
    for (int i = 0; i < c.framesMore; ++i)
        now.push_back(now.back());
    for (const Edit& e : c.edits) {
        std::string& line = now.at(static_cast<std::size_t>(e.frame));
        // The line is read into fields anew for each edit. Two edits of one frame, such as
        // enemies[1].x and then enemies[1].y, need this because the first may shift everything
        // behind it.
        line = edited(line, e.field, e.text);
    }
    for (const std::string& line : now)
        comparison.add(line);
    // Asked for after the last line, since a game that ended early can be told from the recording
    // only once no more lines come.
    const std::string report = comparison.report();
    if (c.said.empty()) {
        EXPECT_EQ(report, "");
    }
    for (const std::string& said : c.said) {
        // The marks are filled from the game as recorded, never from the edited lines, so the
        // expected sentences show the old values. Each piece may stand anywhere in the report;
        // their order is not checked.
        const std::string part = filledIn(said, recorded);
        EXPECT_NE(report.find(part), std::string::npos) << "wanted: " << part << "\nin:\n"
                                                        << report;
    }
}

INSTANTIATE_TEST_SUITE_P(TraceDigest, GameAgainstRecording, testing::ValuesIn(kDifferences),
                         [](const testing::TestParamInfo<Difference>& row) {
                             return std::string(row.param.name);
                         });

TEST(TraceDigest, NamesThePartsOfTheWholeGame) {
    std::vector<TracePart> parts;
    // The other members are left at their initial values; the names have to come from the area
    // numbers and their places in the list.
    for (int area : {1, 2, 3, 4, 5, 6, 1})
        parts.push_back(TracePart{area});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < parts.size(); ++i)
        names.push_back(partName(parts, i));
    // Area number 1 occurs twice and reads "Area 1" at index 0 but "the title screen" at index 6,
    // so a name cannot be told from the number alone and partName is given the whole list with an
    // index.
    EXPECT_EQ(names, (std::vector<std::string>{"Area 1", "Area 2", "Area 3", "Area 4", "Area 5",
                                               "the closing scene", "the title screen"}));
}

} // namespace
} // namespace bw::test::trace_digest_test
