// The autoplay player plays a whole game on the headless core: from the title through all
// five Areas and the closing scene back to the title screen; and the trace of that game is
// the recorded one, so that any change that moves the game shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "areas/areas.h"
#include "autoplay.h"
#include "test_game.h"
#include "trace.h"
#include "trace_digest.h"

namespace bw::test::autoplay_test {
namespace {

TEST(Autoplay, WinsTheWholeGameAndReturnsToTheTitle) {
    TestGame t;
    const AutoplayResult result = autoplayWholeGame(t.g(), t.m(), 400000);
    std::printf("autoplay: %lld frames, %d Areas cleared, %d game overs, lives lost by Area "
                "%d %d %d %d %d, score at the ending %d\n",
                result.frames, result.areasCleared, result.gameOvers, result.livesLost[1],
                result.livesLost[2], result.livesLost[3], result.livesLost[4], result.livesLost[5],
                result.scoreAtEnding);
    EXPECT_EQ(result.areasCleared, 5);
    EXPECT_TRUE(result.reachedEnding);
    EXPECT_TRUE(result.backAtTitle);
    // Back on the title screen everything is as a new game has it.
    EXPECT_EQ(t.g().areaNumber, 1);
    EXPECT_EQ(t.g().score, 0);
    EXPECT_EQ(t.g().lives, 3);
    EXPECT_EQ(t.g().weaponLevel, 0);
    EXPECT_EQ(t.g().music.buffer, areaInfo(1).music);
}

// The recorded trace of the autoplay game, in the source tree.
constexpr const char* kRecording = BRAMBLEWARD_AUTOPLAY_TRACE;

// Plays the autoplay game and hands on each line of its trace, from line 0 (the state after
// start-up), as the trace tool writes it for the same keys: each line with the sounds and
// random draws of its own frame.
void playAutoplayTrace(const std::function<void(std::string_view)>& take) {
    TestGame t;
    std::string line;
    auto write = [&](long long frame) {
        writeTraceLine(line, frame, t.g(), t.m(), false);
        line.pop_back(); // the line break
        take(line);
        t.m().clearFrameRecord();
        t.g().random.draws = 0;
    };
    write(0);
    autoplayWholeGame(t.g(), t.m(), 400000, write);
}

// After a change meant to move the game, scripts/record-autoplay-trace runs this test with
// BRAMBLEWARD_RECORD_AUTOPLAY_TRACE=1, which writes the game's trace as the new recording.
// BRAMBLEWARD_DUMP_AUTOPLAY_TRACE=<file> writes the whole trace into that file as well (some
// 110 MB), to be compared line by line with another build's.
TEST(Autoplay, PlaysTheRecordedTrace) {
    const char* const dumpFile = std::getenv("BRAMBLEWARD_DUMP_AUTOPLAY_TRACE");
    std::ofstream dump;
    if (dumpFile) dump.open(dumpFile, std::ios::binary);
    auto play = [&](const std::function<void(std::string_view)>& take) {
        playAutoplayTrace([&](std::string_view line) {
            take(line);
            if (dumpFile) dump << line << '\n';
        });
        if (dumpFile) {
            dump.close();
            EXPECT_TRUE(dump) << "cannot write " << dumpFile;
        }
    };

    if (std::getenv("BRAMBLEWARD_RECORD_AUTOPLAY_TRACE")) {
        TraceDigest digest;
        play([&](std::string_view line) { digest.add(line); });
        std::ofstream out(kRecording, std::ios::binary);
        out << digest.text();
        out.close();
        ASSERT_TRUE(out) << "cannot write " << kRecording;
        for (std::size_t i = 0; i < digest.parts().size(); ++i) {
            const TracePart& p = digest.parts()[i];
            std::printf("%s: frames %lld to %lld, score %lld, %lld lives\n",
                        partName(digest.parts(), i).c_str(), p.first, p.last, p.score, p.lives);
        }
        std::printf("recorded the autoplay game's trace into %s\n", kRecording);
        GTEST_SKIP() << "recording, not comparing";
    }

    std::ifstream in(kRecording, std::ios::binary);
    ASSERT_TRUE(in) << "no recorded trace at " << kRecording
                    << "; scripts/record-autoplay-trace records one";
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    TraceDigest recorded = TraceDigest::parse(text.str(), error);
    ASSERT_EQ(error, "") << kRecording;

    TraceComparison comparison(std::move(recorded));
    play([&](std::string_view line) { comparison.add(line); });
    const std::string report = comparison.report();
    if (!report.empty()) {
        ADD_FAILURE() << "The autoplay game moved from its recorded trace (" << kRecording << ").\n"
                      << report
                      << "If the change was meant to move the game, "
                         "scripts/record-autoplay-trace records the new trace.";
    }
}

} // namespace
} // namespace bw::test::autoplay_test
