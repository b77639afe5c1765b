// Losing the keyboard focus (`focus-lost` in a trace script): in a play-field frame it
// pauses exactly as a key press of P would in that frame, and wherever P does nothing (the
// title screen, the frames the boss's timetable overrides the pause, a game lost with the
// player gone) it does nothing either. On the pause screen it changes nothing: only P
// resumes. It waits in the window's queue like a key press the game acts on.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_print.h"
#include "recorded_play.h"
#include "test_game.h"

namespace bw::test::focus_lost_test {
namespace {

using nlohmann::json;

// The autoplay player, after waiting a second on the title screen.
AutoplayChoice waitOnTitle(const Game& g) {
    if (g.gameState == Title && g.frameCounter < 60) return {};
    return autoplayChoose(g);
}

// A player who starts the game and only holds the fire key: the enemies' shots take every
// life in the first minute of play.
AutoplayChoice onlyFire(const Game& g) {
    if (g.gameState == Title) return waitOnTitle(g);
    AutoplayChoice choice;
    choice.held.fire = true;
    return choice;
}

struct Moment {
    const char* name;
    // The frame that takes the event: the first after which this holds.
    std::function<bool(const ScriptFrame&)> frame;
    bool pauses;
    Chooser choose = waitOnTitle;
};

void PrintTo(const Moment& c, std::ostream* os) {
    CaseFields{os, c.name}("pauses", c.pauses);
}

const Moment kMoments[] = {
    {"TitleScreen",
     [](const ScriptFrame& f) { return f.gameState == Title && f.frameCounter == 30; }, false},
    {"Story", [](const ScriptFrame& f) { return f.gameState == Story && f.frameCounter == 100; },
     true},
    // The story switches to Play before the controls run: the pause returns into Play.
    {"TheFrameTheStoryEnds",
     [](const ScriptFrame& f) { return f.gameState == Play && f.frameCounter == 1300; }, true},
    {"Play", [](const ScriptFrame& f) { return f.gameState == Play && f.frameCounter == 3000; },
     true},
    // From frame 6000 until the boss has entered, the timetable overrides the pause.
    {"TheFrameTheWaveEnds",
     [](const ScriptFrame& f) { return f.gameState == WaveEnd && f.frameCounter == 6000; }, false},
    {"TheBossesEntry",
     [](const ScriptFrame& f) { return f.gameState == BossFight && f.frameCounter == 6410; },
     false},
    {"TheBossIn",
     [](const ScriptFrame& f) {
         return f.bossAlive && f.gameState == BossFight && f.frameCounter == 6450;
     },
     true},
    {"GameOverWithThePlayerGone",
     [](const ScriptFrame& f) { return f.gameState == GameOver && !f.playerInPlay; }, false,
     onlyFire},
    {"Ending", [](const ScriptFrame& f) { return f.gameState == Ending && f.frameCounter == 1000; },
     true},
};

// The lines `first` to `last` of the trace of `frames`, parsed.
std::vector<json> traceLines(const std::vector<ScriptFrame>& frames, long long first,
                             long long last) {
    std::vector<json> lines;
    std::string errors;
    EXPECT_EQ(traceEach(
                  scriptOf(frames), last,
                  [&](long long, const std::string& text) { lines.push_back(json::parse(text)); },
                  &errors, first),
              0)
        << errors;
    EXPECT_EQ(static_cast<long long>(lines.size()), last - first + 1);
    return lines;
}

json withoutEvent(json line) {
    line.erase("event");
    return line;
}

class FocusLostAsP : public testing::TestWithParam<Moment> {};

// The recorded game three times: as played, with P in the frame of the moment, and with the
// focus lost in that frame instead; in the last two, P follows 30 frames later.
TEST_P(FocusLostAsP, SameLinesAsAKeyPressOfP) {
    const Moment& m = GetParam();
    // Recorded until 100 frames after the moment.
    long long after = -1;
    const RecordedPlay play = recordPlay(
        [&](const ScriptFrame& f) {
            if (after < 0 && m.frame(f)) after = 0;
            return after >= 0 && ++after > 100;
        },
        60000, m.choose);
    const long long at = play.frameWhere(m.frame);
    ASSERT_GT(at, 0) << "the recorded game never came to the moment";

    const long long last = at + 60;
    const std::vector<json> played = traceLines(play.frames, at, last);
    const std::vector<json> pressed = traceLines(withPause(play.frames, at, 30), at, last);
    const std::vector<json> lost =
        traceLines(withPause(play.frames, at, 30, "focus-lost"), at, last);

    EXPECT_EQ(lost[0]["event"], "focus-lost");
    EXPECT_EQ(pressed[0]["event"], "key:P");
    if (m.pauses) {
        EXPECT_EQ(lost[0]["gs"], Paused);
        EXPECT_EQ(lost[30]["event"], "key:P");
        EXPECT_EQ(lost[30]["gs"], lost[0]["prev"]); // resumed
    } else {
        EXPECT_EQ(withoutEvent(lost[0]), withoutEvent(played[0]));
    }
    for (std::size_t i = 0; i < lost.size(); ++i)
        ASSERT_EQ(withoutEvent(lost[i]), withoutEvent(pressed[i])) << "frame " << at + i;
}

INSTANTIATE_TEST_SUITE_P(Scenario, FocusLostAsP, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& p) { return p.param.name; });

// On the pause screen the focus lost again changes nothing; P still resumes.
TEST(FocusLostScenario, ChangesNothingInThePause) {
    const RecordedPlay play = recordPlay(
        [](const ScriptFrame& f) { return f.gameState == Play && f.frameCounter >= 1500; }, 3000,
        waitOnTitle);
    const long long at = play.frameWhere(
        [](const ScriptFrame& f) { return f.gameState == Play && f.frameCounter == 1400; });
    ASSERT_GT(at, 0);
    const std::vector<ScriptFrame> paused = withPause(play.frames, at, 20);
    std::vector<ScriptFrame> lostToo = paused;
    for (long long k : {at + 1, at + 5, at + 6, at + 19})
        addEvent(lostToo[static_cast<std::size_t>(k - 1)], "focus-lost");

    const std::vector<json> plain = traceLines(paused, at, at + 40);
    const std::vector<json> lines = traceLines(lostToo, at, at + 40);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(withoutEvent(lines[i]), withoutEvent(plain[i])) << "frame " << at + i;
        if (i >= 1 && i < 20) {
            EXPECT_EQ(lines[i]["gs"], Paused);
        }
    }
    EXPECT_EQ(lines[5]["event"], "focus-lost");
    EXPECT_EQ(lines[20]["event"], "key:P");
    EXPECT_EQ(lines[20]["gs"], Play);
}

// The focus lost is an event the game acts on: taken behind mouse motion and the like, and
// behind another event the game acts on it waits for the next frame, as a key press would.
TEST(FocusLostScenario, WaitsInTheQueueLikeAKeyPress) {
    const TraceRun run = runScript("- - 1\n"
                                   "key:Space,focus-lost - 1\n"
                                   "- - 1\n"
                                   "other,focus-lost,key:P - 1\n"
                                   "- - 1\n"
                                   "other,other,focus-lost,key:P - 1\n"
                                   "- - 1\n"
                                   "key:P,focus-lost - 1\n"
                                   "- - 2\n"
                                   "key:P - 1\n"
                                   "- - 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    struct Expected {
        const char* event;
        int gs;
        int fc;
    };
    const Expected expected[] = {
        {"-", Title, 0},           // 1
        {"key:Space", Story, 0},   // 2
        {"focus-lost", Paused, 1}, // 3: pauses the story
        {"focus-lost", Paused, 1}, // 4: changes nothing in the pause
        {"key:P", Story, 1},       // 5: resumes
        {"focus-lost", Paused, 2}, // 6
        {"key:P", Story, 2},       // 7
        {"key:P", Paused, 3},      // 8
        {"focus-lost", Paused, 3}, // 9
        {"-", Paused, 3},          // 10
        {"key:P", Story, 3},       // 11
        {"-", Story, 4},           // 12
    };
    ASSERT_EQ(run.lines.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const json& l = run.lines[i + 1];
        EXPECT_EQ(l["event"], expected[i].event) << "frame " << i + 1;
        EXPECT_EQ(l["gs"], expected[i].gs) << "frame " << i + 1;
        EXPECT_EQ(l["fc"], expected[i].fc) << "frame " << i + 1;
    }
    EXPECT_EQ(run.lines[3]["prev"], Story);
}

} // namespace
} // namespace bw::test::focus_lost_test
