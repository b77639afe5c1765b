// A whole game's trace kept small enough to check in, and compared with a game played now.
//
// The trace of the autoplay game is some 39000 lines of 3 KB each: far too much to keep. Its
// digest keeps, for each part of the game (a run of frames in one Area), the frame it ends
// on, the score and lives after it and an FNV-1a hash of its lines; and for each frame three
// small sums of its fields' hashes. The part hashes say whether anything moved; the sums say
// in which frame it first did and, when one field alone differs there, which field (see
// FrameSums).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

// FNV-1a, 64 bits, continuing from `hash`.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = kFnvOffset);

// One field of a trace line, as the line writes it: a number, a string with its quotes, or
// for the lists of varying length (the player's shots, the sound cues) the whole list.
struct TraceField {
    std::string_view key; // the line's key: "player", "enemies", "score"
    int keyIndex = 0;     // its place among the line's keys, from 0
    int outer = -1;       // "enemies[2].x": 2; -1 for a key that is not a list of lists
    int inner = -1;       // "player.x", "enemies[2].x": 0, the place within the list; -1 for a key
                          // that is not a list
    std::string_view text;

    std::string name() const; // "score", "player.speed", "enemies[2].hitPoints", "pshots"
};

// The fields of one trace line (without its line break), in the line's order. A line that
// does not have the trace's shape gives the fields read before the fault.
std::vector<TraceField> traceFields(std::string_view line);

// A run of frames with the same Area number in the trace: Areas 1 to 5, the closing scene
// (6) and the title screen after it.
struct TracePart {
    int area = 0;
    long long first = 0; // frame numbers, as the trace's "f"
    long long last = 0;
    long long score = 0; // after the last frame
    long long lives = 0;
    std::uint64_t hash = kFnvOffset; // FNV-1a 64 of the part's lines, each with its line break

    bool operator==(const TracePart&) const = default;
};

// Three sums, modulo the prime kModulus, over the fields of one frame's line, of each field's
// hash h (FNV-1a of its name and text, modulo kModulus): `all` the sum of the h, `byField` the
// sum of the (i + 1) h with i the field's place in the line, `byKey` the sum of the (k + 1) h
// with k the place of its key. When a frame's fields differ from the recorded frame's in one
// field i alone, the sums differ by d, (i + 1) d and (k + 1) d, so that byField's difference
// divided by all's names the field; when they differ only within one key (an enemy's x and
// y), byKey's divided by all's names the key. Fields of more than one key differing give
// quotients that name nothing, nearly always.
struct FrameSums {
    static constexpr std::uint32_t kModulus = 4093; // a prime below 2^12: 36 bits a frame
    std::uint32_t all = 0;
    std::uint32_t byField = 0;
    std::uint32_t byKey = 0;

    bool operator==(const FrameSums&) const = default;
};

FrameSums frameSums(const std::vector<TraceField>& fields);

class TraceDigest {
  public:
    // Adds the line of the next frame (the first line is frame 0), without its line break.
    void add(std::string_view line);

    const std::vector<TracePart>& parts() const { return parts_; }
    const std::vector<FrameSums>& frames() const { return frames_; }

    // The digest as the recording file holds it, and read back from one; `error` (empty on
    // success) names the line that does not read.
    std::string text() const;
    static TraceDigest parse(std::string_view text, std::string& error);

  private:
    std::vector<TracePart> parts_;
    std::vector<FrameSums> frames_;
};

// What a part is called in a message: "Area 2", "the closing scene", "the title screen".
std::string partName(const std::vector<TracePart>& parts, std::size_t index);

// A game's trace compared, line by line as it is played, with a recorded digest.
class TraceComparison {
  public:
    explicit TraceComparison(TraceDigest recorded) : recorded_(std::move(recorded)) {}

    void add(std::string_view line);

    // Empty when the game's trace is the recorded one. Otherwise it says the first frame that
    // differs and, as far as the recording can tell, its field with its value now and in the
    // frame before; then the parts of the game that end otherwise than recorded.
    std::string report() const;

    const TraceDigest& now() const { return now_; }

  private:
    void firstDifference(std::string_view line, const FrameSums& sums);

    TraceDigest recorded_;
    TraceDigest now_;
    std::string previousLine_;
    long long frame_ = 0;
    std::string first_; // the first frame that differs, said; empty while none
};

} // namespace bw::test
