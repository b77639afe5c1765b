// The pause stops the clock: a game paused for any length of time and resumed goes on exactly
// as it would have without the pause. The autoplay player's game is replayed through the
// trace tool twice, once as played and once with a pause in it, and after the pause every
// line is the unpaused game's, the same number of frames on: the story lines, the enemy
// wave, the boss and the ending's reset come at the frame counts of their timetables.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "case_print.h"
#include "recorded_play.h"
#include "test_game.h"

namespace bw::test::pause_clock_test {
namespace {

using nlohmann::json;

// The lines `first` to `last` of the trace of `frames`, parsed; and every `sample`th line
// before `first` as well, from `sampleFrom` on (0: none).
struct Lines {
    std::vector<json> kept;    // lines first..last
    std::vector<json> sampled; // lines sampleFrom..first-1, every `sample`th, and first-1
};

Lines traceLines(const std::vector<ScriptFrame>& frames, long long first, long long last,
                 long long sampleFrom = 0, long long sample = 1) {
    Lines lines;
    std::string errors;
    const int status = traceEach(
        scriptOf(frames), last,
        [&](long long n, const std::string& text) {
            if (n >= first) {
                lines.kept.push_back(json::parse(text));
            } else if (sampleFrom > 0 && n >= sampleFrom &&
                       ((n - sampleFrom) % sample == 0 || n == first - 1)) {
                lines.sampled.push_back(json::parse(text));
            }
        },
        &errors, sampleFrom > 0 ? sampleFrom : first);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(static_cast<long long>(lines.kept.size()), last - first + 1);
    return lines;
}

json withoutFrameAndEvent(json line) {
    line.erase("f");
    line.erase("event");
    return line;
}

// After a pause the Banner plays out "PAUSED" (whatever it showed before is gone): until the
// next message replaces it, the Banner is the one thing a pause leaves different.
void expectSameGame(const json& paused, const json& unpaused, long long frame) {
    json a = withoutFrameAndEvent(paused), b = withoutFrameAndEvent(unpaused);
    if (a["banner"][0] == "PAUSED") {
        a.erase("banner");
        b.erase("banner");
    }
    ASSERT_EQ(a, b) << "frame " << frame;
}

struct ClockCase {
    const char* name;
    // How far the autoplay player's game is recorded.
    std::function<bool(const ScriptFrame&)> recordUntil;
    // The frame that takes P: the first after which this holds.
    std::function<bool(const ScriptFrame&)> pauseAfter;
    long long length; // frames of the pause screen, the resuming one included
    long long window; // frames compared after it
    // What the case is about, checked on the paused game's lines after the pause.
    std::function<void(const std::vector<json>&)> expect;
    Chooser choose = autoplayChoose;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    CaseFields{os, c.name}("length", c.length)("window", c.window);
}

// The autoplay player, but without the fire key in the closing scene: there it fires
// nothing, except in the frame P pauses it, which runs on in state 15.
AutoplayChoice quietEnding(const Game& g) {
    AutoplayChoice choice = autoplayChoose(g);
    if (g.gameState == Ending) choice.held.fire = false;
    return choice;
}

// The first line in `lines` with frame counter `fc` (and, unless -1, in state `gs`).
const json& atCount(const std::vector<json>& lines, int fc, int gs = -1) {
    for (const json& l : lines)
        if (l["fc"] == fc && (gs < 0 || l["gs"] == gs)) return l;
    ADD_FAILURE() << "no line with frame counter " << fc;
    return lines.back();
}

bool inArea1(const ScriptFrame& f, int state, int fc) {
    return f.areaNumber == 1 && f.gameState == state && f.frameCounter >= fc;
}

// Area 1's story: its first two lines and the frame its play begins.
const StoryTimetable kStory = storyTimetable(1);
const StoryLine& kFirstLine = kStory.lines[0];
const StoryLine& kSecondLine = kStory.lines[1];

const ClockCase kClockCases[] = {
    {"AcrossAStoryLinesFrame", [](const ScriptFrame& f) { return inArea1(f, Story, 400); },
     [](const ScriptFrame& f) {
         return f.gameState == Story && f.frameCounter == kFirstLine.frame - 5;
     },
     300, 200,
     [](const std::vector<json>& after) {
         const json& shown = atCount(after, kFirstLine.frame);
         EXPECT_EQ(shown["banner"][0], kFirstLine.text);
         EXPECT_EQ(shown["banner"][2], 1); // its age: shown in that very frame
         EXPECT_EQ(atCount(after, kSecondLine.frame)["banner"][0], kSecondLine.text);
     }},
    {"AcrossTheStorysEnd", [](const ScriptFrame& f) { return inArea1(f, Play, 2000); },
     [](const ScriptFrame& f) {
         return f.gameState == Story && f.frameCounter == kStory.playFrame - 10;
     },
     600, 700,
     [](const std::vector<json>& after) {
         EXPECT_EQ(atCount(after, kStory.playFrame - 1)["gs"], Story);
         EXPECT_EQ(atCount(after, kStory.playFrame)["gs"], Play);
         int entered = 0;
         for (const json& l : after)
             for (const json& enemy : l["enemies"])
                 entered += enemy[2].get<int>();
         EXPECT_GT(entered, 0) << "no enemy came in after the story";
     }},
    // Longer than the 83 s that used to bring the boss on the first frame after the pause.
    {"AcrossTheBossesEntry",
     [](const ScriptFrame& f) { return f.areaNumber > 1 || inArea1(f, BossFight, 6700); },
     [](const ScriptFrame& f) { return f.gameState == Play && f.frameCounter == 5900; }, 5000, 700,
     [](const std::vector<json>& after) {
         EXPECT_EQ(atCount(after, 5999)["gs"], Play);
         EXPECT_EQ(atCount(after, 6000)["gs"], WaveEnd);
         EXPECT_EQ(atCount(after, 6279)["gs"], WaveEnd);
         EXPECT_EQ(atCount(after, 6280)["gs"], BossFight);
         EXPECT_EQ(atCount(after, 6409)["boss"][2], 0);
         const json& entry = atCount(after, 6410);
         EXPECT_EQ(entry["boss"][2], 1);
         EXPECT_EQ(entry["boss"][0], 638.4);
         EXPECT_EQ(entry["boss"][4], areaInfo(1).bossHitPoints);
     }},
    // Longer than the counter's whole range: it used to wrap and start the Area's timetables
    // over again.
    {"LongerThanTheCountersRange", [](const ScriptFrame& f) { return inArea1(f, Story, 400); },
     [](const ScriptFrame& f) { return f.gameState == Story && f.frameCounter == 100; }, 36100, 200,
     [](const std::vector<json>& after) {
         EXPECT_EQ(after.front()["fc"], 101);
         EXPECT_EQ(atCount(after, kSecondLine.frame)["banner"][0], kSecondLine.text);
     }},
    // The whole game, up to the title screen after the closing scene.
    {"AcrossTheEndingsReset",
     [ending = false](const ScriptFrame& f) mutable {
         ending = ending || f.gameState == Ending;
         return ending && f.gameState == Title;
     },
     [](const ScriptFrame& f) {
         return f.gameState == Ending && f.frameCounter == kEndingResetFrame - 10;
     },
     30, 11,
     [](const std::vector<json>& after) {
         EXPECT_EQ(after[8]["gs"], Ending);
         EXPECT_EQ(after[8]["fc"], kEndingResetFrame - 1);
         EXPECT_EQ(after[8]["banner"][0], kThanksForPlaying);
         EXPECT_EQ(after[9]["gs"], Restart);
         EXPECT_EQ(after[9]["fc"], 0);
         EXPECT_EQ(after[9]["area"], 1);
         EXPECT_EQ(after[10]["gs"], Title);
     },
     quietEnding},
};

class PauseClock : public testing::TestWithParam<ClockCase> {};

TEST_P(PauseClock, TheGameGoesOnAfterThePauseAsWithoutIt) {
    const ClockCase& c = GetParam();
    // The ending's case plays the whole game (some 40000 frames). The test's own copy of
    // the condition, which may keep count of what it has seen.
    const std::function<bool(const ScriptFrame&)> until = c.recordUntil;
    const RecordedPlay play = recordPlay(until, 60000, c.choose);
    const long long at = play.frameWhere(c.pauseAfter);
    ASSERT_GT(at, 0) << "the recorded game never reached the frame to pause in";
    ASSERT_LE(at + c.window, static_cast<long long>(play.frames.size()));

    const Lines unpaused = traceLines(play.frames, at, at + c.window);
    const long long resumed = at + c.length; // the frame that takes the second P
    const Lines paused = traceLines(withPause(play.frames, at, c.length), resumed + 1,
                                    resumed + c.window, at, std::max(1LL, c.length / 64));
    const json& press = unpaused.kept.front();

    // The frame of the press still ran in full, only in state 15.
    const json& pausing = paused.sampled.front();
    EXPECT_EQ(pausing["gs"], Paused);
    json pressed = withoutFrameAndEvent(pausing), played = withoutFrameAndEvent(press);
    for (const char* key : {"gs", "prev"}) {
        pressed.erase(key);
        played.erase(key);
    }
    EXPECT_EQ(pressed, played);

    // The pause screen stands still, the counter with it, up to the frame that takes P.
    ASSERT_GT(paused.sampled.size(), 2u);
    for (std::size_t i = 1; i < paused.sampled.size(); ++i) {
        const json& l = paused.sampled[i];
        if (i + 1 < paused.sampled.size()) {
            ASSERT_EQ(l["gs"], Paused) << "frame " << l["f"];
        }
        ASSERT_EQ(l["fc"], press["fc"]) << "frame " << l["f"];
        ASSERT_EQ(l["banner"][0], "PAUSED");
    }
    EXPECT_EQ(paused.sampled.back()["event"], "key:P");
    EXPECT_EQ(paused.sampled.back()["gs"], pausing["prev"]);

    // Then the game goes on as if there had been no pause.
    std::vector<json> after;
    for (long long j = 1; j <= c.window; ++j) {
        const json& l = paused.kept[static_cast<std::size_t>(j - 1)];
        ASSERT_EQ(l["f"], resumed + j);
        expectSameGame(l, unpaused.kept[static_cast<std::size_t>(j)], resumed + j);
        if (HasFatalFailure()) return;
        after.push_back(l);
    }
    c.expect(after);
}

INSTANTIATE_TEST_SUITE_P(Scenario, PauseClock, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<ClockCase>& p) { return p.param.name; });

} // namespace
} // namespace bw::test::pause_clock_test
