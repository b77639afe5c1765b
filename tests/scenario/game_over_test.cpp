// Two lost games played through scripts: one by losing the last life to enemy shots, one
// by letting the boss crawl past the left edge. Both end with the player character falling
// out of the window and the title screen of the same Area, score back to 0.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "areas/areas.h"
#include "recorded_play.h"
#include "test_game.h"

namespace bw::test::game_over_test {
namespace {

using nlohmann::json;

int gs(const json& line) {
    return line["gs"].get<int>();
}
float playerY(const json& line) {
    return line["player"][1].get<float>();
}
float bossX(const json& line) {
    return line["boss"][0].get<float>();
}

bool hasCue(const json& line, const std::string& cue) {
    for (const json& c : line["cues"])
        if (c.get<std::string>() == cue) return true;
    return false;
}

// Index of the first line at or after `from` in state `state`; fails the test if none.
size_t firstIn(const std::vector<json>& lines, int state, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (gs(lines[i]) == state) return i;
    ADD_FAILURE() << "no frame in state " << state;
    return lines.size() - 1;
}

void expectGameOverStarts(const json& line) {
    EXPECT_EQ(line["banner"][0], "FAILURE\nGAME OVER");
    EXPECT_EQ(line["banner"][1], 0);
    EXPECT_TRUE(hasCue(line, "music-stop"));
    EXPECT_TRUE(hasCue(line, "music-buffer:sound/dead.wav"));
    EXPECT_TRUE(hasCue(line, "music-loop:0"));
    EXPECT_TRUE(hasCue(line, "music-play"));
    EXPECT_EQ(line["music"], json::parse(R"(["sound/dead.wav", 0, 40, 1])"));
    EXPECT_EQ(line["player"][3], 1); // falling
}

// The reset frame, the title screen after it and the story after Space, all in Area 1.
void expectBackToTitle(const std::vector<json>& lines, size_t reset) {
    ASSERT_LT(reset + 2, lines.size());
    const json& r = lines[reset];
    EXPECT_EQ(gs(r), 2);
    EXPECT_GT(playerY(r), 500.0f);
    EXPECT_EQ(r["score"], 0);
    EXPECT_EQ(r["lives"], 3);
    EXPECT_EQ(r["fc"], 0);
    EXPECT_EQ(r["weapon"], 0);
    EXPECT_EQ(r["boss"][2], 0);
    EXPECT_EQ(r["player"][3], 0);
    EXPECT_EQ(r["banner"][0], " ");

    const json& title = lines[reset + 1];
    EXPECT_EQ(gs(title), 0);
    EXPECT_EQ(title["area"], 1);
    EXPECT_EQ(title["score"], 0);
    EXPECT_EQ(title["lives"], 3);
    EXPECT_EQ(title["player"][0], 40);
    EXPECT_EQ(title["player"][1], 128);
    EXPECT_EQ(title["player"][2], 1);
    EXPECT_EQ(title["player"][3], 0);
    EXPECT_EQ(title["music"], json::array({soundFile(areaInfo(1).music), 1, 40, 1}));

    // The next Space starts the same Area's story again.
    const size_t story = firstIn(lines, 8, reset + 1);
    EXPECT_EQ(lines[story]["area"], 1);
    EXPECT_EQ(lines[story]["fc"], 0);
    EXPECT_EQ(lines[story]["score"], 0);
}

// Standing still and firing, the player is hit three times once the enemies come in.
TEST(GameOverScenario, ByLosingTheLastLife) {
    const TraceRun run = runScript("- - 1\n"
                                   "key:Space - 1\n"
                                   "- X 2300\n"
                                   "key:Space - 1\n"
                                   "- - 2\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<json>& lines = run.lines;

    // Each lost life puts the player back at (0, 120) and starts the grace.
    int lives = 3;
    const size_t over = firstIn(lines, 14);
    for (size_t i = 1; i <= over; ++i) {
        const int now = lines[i]["lives"].get<int>();
        if (now == lives) continue;
        SCOPED_TRACE(lines[i]["f"].get<int>());
        EXPECT_EQ(now, lives - 1);
        EXPECT_EQ(lines[i]["player"][0], 0);
        EXPECT_EQ(lines[i]["player"][1], 120);
        EXPECT_EQ(lines[i]["lastHit"], lines[i]["fc"]);
        EXPECT_TRUE(hasCue(lines[i], "pickup"));
        if (lives < 3) {
            EXPECT_GT(lines[i]["fc"].get<int>(), lines[i - 1]["lastHit"].get<int>() + 180);
        }
        lives = now;
    }
    EXPECT_EQ(lives, 0);

    const json& lost = lines[over];
    EXPECT_EQ(gs(lines[over - 1]), 10);
    EXPECT_EQ(lost["lives"], 0);
    EXPECT_EQ(lost["player"][2], 0); // no longer in play
    EXPECT_GT(lost["score"].get<int>(), 0);
    expectGameOverStarts(lost);

    // The field stands still while the player drops 2.5 px a frame from row 120.
    size_t i = over + 1;
    for (; gs(lines[i]) == 14; ++i) {
        EXPECT_EQ(playerY(lines[i]), playerY(lines[i - 1]) + 2.5f);
        EXPECT_EQ(lines[i]["enemies"], lost["enemies"]);
        EXPECT_EQ(lines[i]["eshots"], lost["eshots"]);
        EXPECT_EQ(lines[i]["pshots"], lost["pshots"]);
        EXPECT_EQ(lines[i]["scroll"], lost["scroll"]);
    }
    EXPECT_EQ(i - over, 153u);
    EXPECT_EQ(playerY(lines[i]), 502.5f);
    expectBackToTitle(lines, i);
}

// The autoplay player comes through Area 1's enemy wave to the boss, but stops firing when
// the wave ends; the boss, never hit, crawls past the left edge. During the fall the fire key
// is held. The keys are written down as a script and replayed through the trace.
AutoplayChoice sparingTheBoss(const Game& g) {
    AutoplayChoice choice = autoplayChoose(g);
    if (g.gameState == WaveEnd || g.gameState == BossFight) choice.held.fire = false;
    if (g.gameState == GameOver) choice.held = HeldKeys{true, false, false, false, false};
    return choice;
}

TEST(GameOverScenario, ByTheBossPassingTheLeftEdge) {
    const RecordedPlay play = recordPlay(
        [over = false](const ScriptFrame& f) mutable {
            over = over || f.gameState == GameOver;
            return over && f.gameState == Story;
        },
        20000, sparingTheBoss);
    // The trace from the frame before the boss's entry on.
    const long long from = play.frameWhere([](const ScriptFrame& f) { return f.bossAlive; }) - 1;
    ASSERT_GT(from, 0) << "the boss never entered";
    const TraceRun run = runScript(scriptOf(play.frames), -1, false, from);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<json>& lines = run.lines;
    ASSERT_EQ(lines.size(), play.frames.size() + 1 - static_cast<std::size_t>(from));
    ASSERT_EQ(lines.front()["f"], from);

    // The boss enters on its frame.
    size_t entry = 0;
    while (entry + 1 < lines.size() && lines[entry]["boss"][2] == 0)
        ++entry;
    const json& entered = lines[entry];
    EXPECT_EQ(entered["area"], 1);
    EXPECT_EQ(entered["fc"], 6410);
    EXPECT_EQ(gs(entered), 12);
    EXPECT_EQ(bossX(entered), 638.4f);
    EXPECT_EQ(entered["boss"][1], -20);
    EXPECT_EQ(entered["boss"][4], areaInfo(1).bossHitPoints);
    EXPECT_TRUE(hasCue(entered, "music-buffer:sound/boss.wav"));
    EXPECT_TRUE(hasCue(entered, "music-play"));

    const size_t over = firstIn(lines, 14, entry);
    const json& lost = lines[over];
    EXPECT_GE(bossX(lines[over - 1]), 0.0f);
    EXPECT_LT(bossX(lost), 0.0f);
    EXPECT_EQ(lost["boss"][2], 1);
    EXPECT_EQ(lost["boss"][4], areaInfo(1).bossHitPoints); // never hit
    EXPECT_EQ(lost["score"], entered["score"]);
    EXPECT_GT(lost["lives"].get<int>(), 0);
    EXPECT_EQ(lost["player"][2], 1); // still in play
    EXPECT_GT(lost["score"].get<int>(), 0);
    EXPECT_EQ(lost["score"].get<int>() % 100, 0);
    expectGameOverStarts(lost);

    // During the fall the background scrolls again, the boss crawls on, and X fires nothing.
    size_t i = over + 1;
    for (; gs(lines[i]) == 14; ++i) {
        EXPECT_EQ(playerY(lines[i]), playerY(lines[i - 1]) + 2.5f);
        EXPECT_NE(lines[i]["scroll"], lines[i - 1]["scroll"]);
        EXPECT_EQ(bossX(lines[i]), bossX(lines[i - 1]) - 1.6f);
        EXPECT_EQ(lines[i]["fireTimer"], lost["fireTimer"]);
        EXPECT_EQ(lines[i]["cues"].size(), 0u);
    }
    EXPECT_LT(bossX(lines[i - 1]), bossX(lost) - 200);
    EXPECT_LE(playerY(lines[i - 1]), 500.0f);
    EXPECT_GT(playerY(lines[i]), 500.0f);
    expectBackToTitle(lines, i);
}

} // namespace
} // namespace bw::test::game_over_test
