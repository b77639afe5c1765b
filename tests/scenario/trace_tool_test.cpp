// The trace tool: its output lines and their keys, its errors, its lock-step use over pipes
// with the real binary, and a whole closing scene replayed through it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "case_print.h"
#include "float_chars.h"
#include "recorded_play.h"
#include "test_game.h"
#include "trace.h"
#include "trace_pipe.h"

namespace bw::test::trace_tool_test {
namespace {

using ordered = nlohmann::ordered_json;

// Runs the trace in-process and returns its raw output lines.
std::vector<std::string> rawTrace(const std::string& script, long long frames, bool draws) {
    TraceRun run = runScript(script, frames, draws);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.rawLines;
}

std::vector<std::string> keysOf(const std::string& line) {
    std::vector<std::string> keys;
    const ordered parsed = ordered::parse(line);
    for (const auto& item : parsed.items())
        keys.push_back(item.key());
    return keys;
}

const std::vector<std::string> kKeys = {
    "f",         "open",       "event",   "gs",     "prev",      "fc",        "area",
    "score",     "lives",      "lastHit", "weapon", "shotSpeed", "fireTimer", "fireDelay",
    "shotIndex", "enemyCount", "scroll",  "berry",  "player",    "boss",      "enemies",
    "eshots",    "pshots",     "banner",  "title",  "music",     "cues",      "rand"};

TEST(TraceTool, EveryLineHasEveryKeyInTheContractsOrder) {
    // Title, story, and into play with the fire key held so that shots are in flight.
    const auto lines = rawTrace("- -\nkey:Space -\n- X 1400\n", -1, false);
    ASSERT_EQ(lines.size(), 1403u);
    for (std::size_t i = 0; i < lines.size(); i += 100)
        ASSERT_EQ(keysOf(lines[i]), kKeys) << "line " << i;
    ASSERT_EQ(keysOf(lines.back()), kKeys);
}

TEST(TraceTool, DrawsComeLastWhenAskedFor) {
    auto expected = kKeys;
    expected.push_back("draws");
    const auto lines = rawTrace("- -\nkey:Space -\n- - 3\n", -1, true);
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines)
        EXPECT_EQ(keysOf(line), expected);
    // The first frame draws the title picture, a story frame starts with the clear.
    EXPECT_EQ(ordered::parse(lines[0])["draws"], ordered::array());
    EXPECT_EQ(ordered::parse(lines[1])["draws"],
              ordered::parse(R"([["sprite","images/title.png",0,0]])"));
    const ordered story = ordered::parse(lines[5]);
    EXPECT_EQ(story["draws"][0], ordered::parse(R"(["clear"])"));
    const std::string background = picFile(areaInfo(1).background);
    EXPECT_EQ(story["draws"][1], ordered::array({"sprite", background, 637, 120}));
    EXPECT_EQ(story["draws"][2], ordered::array({"sprite", background, -3, 120}));
}

TEST(TraceTool, ValuesHaveTheShapesOfTheContract) {
    const TraceRun run = runScript("- -\nkey:Space -\n- X 1400\n");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json& l = run.lines.back();
    EXPECT_EQ(l["f"], 1402);
    EXPECT_EQ(l["open"], 1);
    EXPECT_EQ(l["event"], "-");
    EXPECT_EQ(l["berry"].size(), 3u);
    EXPECT_EQ(l["player"].size(), 5u);
    EXPECT_EQ(l["boss"].size(), 5u);
    ASSERT_EQ(l["enemies"].size(), 6u);
    for (const auto& e : l["enemies"])
        EXPECT_EQ(e.size(), 5u);
    ASSERT_EQ(l["eshots"].size(), 6u);
    for (const auto& s : l["eshots"])
        EXPECT_EQ(s.size(), 5u);
    ASSERT_FALSE(l["pshots"].empty());
    int previous = -1;
    for (const auto& s : l["pshots"]) {
        ASSERT_EQ(s.size(), 5u);
        EXPECT_GT(s[0].get<int>(), previous); // ascending index
        previous = s[0].get<int>();
    }
    EXPECT_EQ(l["banner"].size(), 6u);
    EXPECT_EQ(l["music"].size(), 4u);
    EXPECT_TRUE(l["cues"].is_array());
    EXPECT_TRUE(l["rand"].is_number_integer());
}

TEST(TraceTool, LineZeroAndTheFirstFrame) {
    const TraceRun run = runScript("- -\n");
    ASSERT_EQ(run.lines.size(), 2u);
    const nlohmann::json& zero = run.lines[0];
    EXPECT_EQ(zero["f"], 0);
    EXPECT_EQ(zero["open"], 1);
    EXPECT_EQ(zero["event"], "-");
    EXPECT_EQ(zero["gs"], 2);
    EXPECT_EQ(zero["rand"], 2);
    EXPECT_EQ(static_cast<float>(zero["player"][4].get<double>()), 1.55f);
    const nlohmann::json& first = run.lines[1];
    EXPECT_EQ(first["f"], 1);
    EXPECT_EQ(first["gs"], 0);
    EXPECT_EQ(first["rand"], 0);
    const AreaInfo& area1 = areaInfo(1);
    const std::string music = soundFile(area1.music);
    EXPECT_EQ(first["cues"], nlohmann::json::array({"music-buffer:" + music, "music-loop:1",
                                                    "music-volume:40", "music-play"}));
    EXPECT_EQ(first["music"], nlohmann::json::array({music, 1, 40, 1}));
    // The speed is written as the shortest text that reads back as the float.
    char speed[32];
    const auto end = floatChars(speed, speed + sizeof speed, area1.playerSpeed).ptr;
    EXPECT_EQ(first["player"],
              nlohmann::json::array({40, 128, 1, 0, nlohmann::json::parse(speed, end)}));
    EXPECT_EQ(static_cast<float>(first["player"][4].get<double>()), area1.playerSpeed);
    EXPECT_EQ(first["title"], area1.title);
}

TEST(TraceTool, FloatsAreTheStoredValues) {
    // Play for a while with enemies entering, aiming and flying; compare with the game.
    std::string script = "- -\nkey:Space -\n- X 1300\n- XU 40\n- XR 200\n";
    const TraceRun run = runScript(script);
    ASSERT_EQ(run.status, 0);
    TestGame t;
    t.frame();
    t.frame(keyPress(Key::Space));
    t.frames(1300, HeldKeys{true});
    t.frames(40, HeldKeys{true, true});
    t.frames(200, HeldKeys{true, false, false, false, true});
    const Game& g = t.g();
    const nlohmann::json& l = run.lines.back();
    ASSERT_EQ(l["f"], 1542);
    auto f32 = [](const nlohmann::json& v) { return static_cast<float>(v.get<double>()); };
    EXPECT_EQ(f32(l["player"][0]), g.player.x);
    EXPECT_EQ(f32(l["player"][1]), g.player.y);
    for (int j = 0; j < kEnemies; ++j) {
        EXPECT_EQ(f32(l["enemies"][j][0]), g.enemies[j].x) << "enemy " << j;
        EXPECT_EQ(f32(l["enemies"][j][1]), g.enemies[j].y) << "enemy " << j;
        EXPECT_EQ(f32(l["eshots"][j][0]), g.enemyShots[j].x) << "enemy shot " << j;
        EXPECT_EQ(f32(l["eshots"][j][1]), g.enemyShots[j].y) << "enemy shot " << j;
        EXPECT_EQ(f32(l["eshots"][j][2]), g.enemyShots[j].vx) << "enemy shot " << j;
        EXPECT_EQ(f32(l["eshots"][j][3]), g.enemyShots[j].vy) << "enemy shot " << j;
    }
    EXPECT_EQ(l["score"], g.score);
}

TEST(TraceTool, AnEventTheStateIgnoresIsStillShown) {
    const TraceRun run = runScript("- -\nkey:Space -\n- - 5\nkey:Space -\n");
    const nlohmann::json& l = run.lines.back();
    EXPECT_EQ(l["event"], "key:Space");
    EXPECT_EQ(l["gs"], Story);
    EXPECT_EQ(l["fc"], 6);
}

// A script line that does not parse: exit status 2 and one line naming the line.
struct BadScript {
    const char* name;
    const char* script;
    int line;
};

void PrintTo(const BadScript& c, std::ostream* os) {
    CaseFields{os, c.name}("script", c.script)("line", c.line);
}

class MalformedScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScript, ExitsWithStatus2NamingTheLine) {
    const TraceRun run = runScript(GetParam().script);
    EXPECT_EQ(run.status, 2);
    const std::string& err = run.errors;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err; // one line
    EXPECT_NE(err.find("line " + std::to_string(GetParam().line)), std::string::npos) << err;
}

std::string badName(const ::testing::TestParamInfo<BadScript>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    TraceTool, MalformedScript,
    ::testing::Values(
        BadScript{"UnknownKey", "key:Foo -\n", 1},
        BadScript{"UnknownEvent", "- -\nclose,bogus -\n", 2},
        BadScript{"UnknownHeldKey", "- - 2\n- Q\n", 2}, BadScript{"LowerCaseHeldKey", "- x\n", 1},
        BadScript{"ZeroCount", "- -\n# a comment\n\n- - 0\n", 4},
        BadScript{"NegativeCount", "- - -3\n", 1}, BadScript{"FractionalCount", "- - 2.5\n", 1},
        BadScript{"ExtraToken", "- - 3 x\n", 1}, BadScript{"MissingHeld", "-\n", 1},
        BadScript{"TrailingComma", "key:Space, -\n", 1}, BadScript{"LeadingComma", ",key:P -\n", 1},
        BadScript{"AfterManyFrames", "- - 50\n- -\n- - 7 7\n", 3}),
    badName);

TEST(TraceTool, FramesBeforeABadLineAreStillPrinted) {
    const TraceRun run = runScript("- - 3\nnonsense here\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.lines.size(), 4u);
}

TEST(TraceTool, CommentsAndEmptyLinesAreSkipped) {
    const TraceRun run = runScript("# title\n\n- -\n   # indented\n- - 2\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines.size(), 4u);
}

TEST(TraceTool, TheRunEndsAtTheEndOfInputOrInTheFrameThatCloses) {
    EXPECT_EQ(runScript("- - 5\n").lines.size(), 6u);
    const TraceRun closed = runScript("- - 3\nclose -\n- - 10\n");
    ASSERT_EQ(closed.lines.size(), 5u);
    EXPECT_EQ(closed.lines[4]["open"], 0);
    EXPECT_EQ(closed.lines[4]["event"], "close");
    EXPECT_EQ(closed.lines[3]["open"], 1);
    // Escape closes too, even with frames to go.
    const TraceRun escaped = runScript("- -\nkey:Escape -\n", 50);
    ASSERT_EQ(escaped.lines.size(), 3u);
    EXPECT_EQ(escaped.lines[2]["open"], 0);
}

TEST(TraceTool, FramesPastTheScriptRunWithoutInput) {
    const TraceRun run = runScript("key:Space - 2\n", 6);
    ASSERT_EQ(run.lines.size(), 7u);
    EXPECT_EQ(run.lines[1]["gs"], Title);
    EXPECT_EQ(run.lines[2]["gs"], Story);
    for (int f = 3; f <= 6; ++f)
        EXPECT_EQ(run.lines[f]["event"], "-") << "frame " << f;
    // A script longer than --frames stops at N.
    EXPECT_EQ(runScript("- - 500\n", 10).lines.size(), 11u);
}

// The real binary, spawned with its input and output on pipes. The browser build's tests run
// in a node process, which starts no other: scripts/web/test holds that build's tool against
// the native one instead.
void skipWithoutProcesses() {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes under node";
#endif
}

class TraceBinary : public ::testing::Test {
  protected:
    void SetUp() override { skipWithoutProcesses(); }
};

TEST_F(TraceBinary, RunsInLockStepOverPipes) {
    TracePipe trace({});
    ASSERT_TRUE(trace.started());
    std::string line;
    // Line 0 comes before any input is written.
    ASSERT_TRUE(trace.readLine(line));
    EXPECT_EQ(nlohmann::json::parse(line)["f"], 0);

    ASSERT_TRUE(trace.write("- -\n"));
    ASSERT_TRUE(trace.readLine(line));
    nlohmann::json l = nlohmann::json::parse(line);
    EXPECT_EQ(l["f"], 1);
    EXPECT_EQ(l["gs"], Title);

    ASSERT_TRUE(trace.write("key:Space -\n"));
    ASSERT_TRUE(trace.readLine(line));
    l = nlohmann::json::parse(line);
    EXPECT_EQ(l["f"], 2);
    EXPECT_EQ(l["gs"], Story);
    EXPECT_EQ(l["event"], "key:Space");

    ASSERT_TRUE(trace.write("- - 3\n"));
    for (int f = 3; f <= 5; ++f) {
        ASSERT_TRUE(trace.readLine(line));
        EXPECT_EQ(nlohmann::json::parse(line)["f"], f);
    }

    ASSERT_TRUE(trace.write("close -\n"));
    ASSERT_TRUE(trace.readLine(line));
    l = nlohmann::json::parse(line);
    EXPECT_EQ(l["f"], 6);
    EXPECT_EQ(l["open"], 0);
    EXPECT_FALSE(trace.readLine(line)); // the run has ended
    EXPECT_EQ(trace.wait(), 0);
}

TEST_F(TraceBinary, OneHundredFramesPrint101Lines) {
    TracePipe trace({"--frames", "100"});
    ASSERT_TRUE(trace.started());
    trace.closeInput();
    std::vector<nlohmann::json> lines;
    for (std::string line; trace.readLine(line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 101u);
    for (int f = 0; f <= 100; ++f)
        ASSERT_EQ(lines[f]["f"], f);
    EXPECT_EQ(lines[100]["gs"], Title);
    EXPECT_EQ(lines[100]["fc"], 99);
    EXPECT_EQ(trace.wait(), 0);
}

TEST_F(TraceBinary, ReadsAScriptAndDrawsWithItsOptions) {
    TracePipe trace({"--draws", "--frames", "2", "-"});
    ASSERT_TRUE(trace.write("key:Space - 5\n"));
    trace.closeInput();
    std::vector<nlohmann::json> lines;
    for (std::string line; trace.readLine(line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2].contains("draws"));
    EXPECT_EQ(lines[2]["gs"], Story);
    EXPECT_EQ(trace.wait(), 0);
}

struct BadCommand {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const BadCommand& c, std::ostream* os) {
    CaseFields{os, c.name}("args", c.args);
}

class BadCommandLine : public ::testing::TestWithParam<BadCommand> {
  protected:
    void SetUp() override { skipWithoutProcesses(); }
};

TEST_P(BadCommandLine, ExitsWithStatus2AndOneLineOnStandardError) {
    TracePipe trace(GetParam().args);
    ASSERT_TRUE(trace.started());
    std::string line;
    EXPECT_FALSE(trace.readLine(line)) << "printed: " << line;
    EXPECT_EQ(trace.wait(), 2);
    const std::string& err = trace.errors();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

std::string commandName(const ::testing::TestParamInfo<BadCommand>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(TraceBinary, BadCommandLine,
                         ::testing::Values(BadCommand{"UnknownOption", {"--bogus"}},
                                           BadCommand{"UnknownShortOption", {"-x"}},
                                           BadCommand{"FramesWithoutNumber", {"--frames"}},
                                           BadCommand{"FramesNotANumber", {"--frames", "ten"}},
                                           BadCommand{"MissingScriptFile", {"no-such-script.txt"}},
                                           BadCommand{"ScriptIsAFolder", {BRAMBLEWARD_DATA_DIR}},
                                           BadCommand{"DataWithoutFolder", {"--data"}}),
                         commandName);

// Output that cannot be written is a failure, said in one line: a full disk at once, or at
// the end when the trace is short enough to sit in the buffer until then. A reader that has
// gone away (a closed pipe, as under `| head`) needs no message, but the status still says
// the trace was not all written.
TEST_F(TraceBinary, OutputThatCannotBeWrittenFailsInOneLine) {
    struct Case {
        const char* name;
        const char* command; // run by bash; $T is the tool, errors go to $E
        bool message;
    };
    const Case cases[] = {
        {"FullDisk", "\"$T\" --frames 1000 </dev/null >/dev/full 2>\"$E\"", true},
        {"FullDiskShortTrace", "\"$T\" --frames 0 </dev/null >/dev/full 2>\"$E\"", true},
        {"ClosedPipe",
         "set -o pipefail; \"$T\" --frames 100000 </dev/null 2>\"$E\" | head -n 1 >/dev/null",
         false},
    };
    const std::string errors = ::testing::TempDir() + "trace-write-errors.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = std::string("T='") + BRAMBLEWARD_TRACE + "' E='" + errors +
                                    "' bash -c '" + c.command + "'";
        // bash -c gets the command in single quotes: the cases hold none of their own.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_NE(WEXITSTATUS(raw), 0);
        std::ifstream in(errors);
        const std::string err((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        if (c.message) {
            EXPECT_EQ(err, "brambleward-trace: cannot write the trace: No space left on device\n");
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// A data folder that is not there: said in one line, and the run is the same as with the
// data pack (the trace shows no picture sizes), status 0.
TEST_F(TraceBinary, AMissingDataFolderIsSaidOnceAndTheRunGoesOn) {
    auto run = [](const std::vector<std::string>& args, std::vector<std::string>& lines) {
        TracePipe trace(args);
        EXPECT_TRUE(trace.started());
        EXPECT_TRUE(trace.write("- - 5\nkey:Space - 1\n- XR 30\n"));
        trace.closeInput();
        for (std::string line; trace.readLine(line);)
            lines.push_back(line);
        EXPECT_EQ(trace.wait(), 0);
        return trace.errors();
    };
    std::vector<std::string> withPack, withoutPack;
    EXPECT_EQ(run({}, withPack), "");
    EXPECT_EQ(run({"--data", "no-such-folder"}, withoutPack),
              "brambleward-trace: no data folder 'no-such-folder'; every picture is empty\n");
    EXPECT_EQ(withPack.size(), 37u);
    EXPECT_EQ(withoutPack, withPack);
}

TEST_F(TraceBinary, ABadScriptLineExitsWith2) {
    TracePipe trace({});
    ASSERT_TRUE(trace.write("- -\n- - many\n"));
    trace.closeInput();
    EXPECT_EQ(trace.wait(), 2);
    EXPECT_NE(trace.errors().find("line 2"), std::string::npos) << trace.errors();
}

// A whole game is played by the autoplay player and its keys written down as a script;
// the trace replays that script and the closing scene is followed line by line in it.
TEST(TraceReplay, AWholeClosingSceneWithoutPause) {
    const RecordedPlay play = recordPlay(
        [ending = false](const ScriptFrame& f) mutable {
            ending = ending || f.gameState == Ending;
            return ending && f.gameState == Title;
        },
        200000);
    const long long endingFrom =
        play.frameWhere([](const ScriptFrame& f) { return f.gameState == Ending; });
    ASSERT_GT(endingFrom, 0) << "the autoplay player did not reach the closing scene";

    struct Seen {
        long long frame;
        std::string text;
        int mode;
    };
    std::vector<Seen> shown;
    std::vector<nlohmann::json> ending; // every line from the closing scene on
    std::string errors;
    ASSERT_EQ(traceEach(
                  scriptOf(play.frames), -1,
                  [&](long long n, const std::string& text) {
                      ending.push_back(nlohmann::json::parse(text));
                      ASSERT_EQ(ending.back()["f"], n);
                  },
                  &errors, endingFrom),
              0)
        << errors;
    // A line for every frame of the script, the last the script's last.
    ASSERT_FALSE(ending.empty());
    ASSERT_EQ(ending.back()["f"], static_cast<long long>(play.frames.size()));

    // The frames of the closing scene up to its reset, the reset frame (state 2) and the title.
    const auto reset = static_cast<std::size_t>(kEndingResetFrame);
    ASSERT_EQ(ending.size(), reset + 2);
    for (int i = 0; i < kEndingResetFrame; ++i) {
        const nlohmann::json& l = ending[i];
        ASSERT_EQ(l["gs"], Ending) << "frame " << l["f"];
        ASSERT_EQ(l["fc"], i) << "frame " << l["f"];
        ASSERT_EQ(l["area"], 6);
        ASSERT_EQ(l["event"], "-");
        ASSERT_NE(l["gs"], Paused);
        if (i > 0) {
            ASSERT_GE(l["rand"].get<int>(), 4); // the heroes' four steps
        }
        const nlohmann::json& b = l["banner"];
        // A flashing message is a score milestone: the closing scene's texts are told.
        if (i > 0 && b[3] == 1 && b[2] == 1 && b[1] != Flash) {
            shown.push_back({i, b[0].get<std::string>(), b[1].get<int>()});
        }
    }
    // The music as the trace writes it: file, looping, volume, playing.
    auto music = [](Sound sound) {
        return nlohmann::json::array({std::string(soundFile(sound)), 1, 40, 1});
    };
    const AreaInfo& scene = areaInfo(kAreaCount + 1);
    EXPECT_EQ(ending[0]["title"], scene.title);
    EXPECT_EQ(ending[0]["enemyCount"], closingSceneHeroes().size());
    EXPECT_EQ(ending[0]["music"], music(scene.music));
    for (std::size_t j = 0; j < closingSceneHeroes().size(); ++j) {
        EXPECT_EQ(ending[0]["enemies"][j][2], 1) << "hero " << j;
        EXPECT_EQ(ending[reset - 1]["enemies"][j][2], 0) << "hero " << j;
    }

    // The ending's lines at their frames (the credits among them), then the thanks held.
    const auto lines = static_cast<std::size_t>(kEndingLineCount);
    ASSERT_EQ(shown.size(),
              lines + static_cast<std::size_t>(kEndingResetFrame - 1 - kEndingHoldFrom));
    for (std::size_t r = 0; r < lines; ++r) {
        EXPECT_EQ(shown[r].frame, kEndingLines[r].frame);
        EXPECT_EQ(shown[r].text, kEndingLines[r].text);
        EXPECT_EQ(shown[r].mode, kEndingLines[r].mode);
    }
    EXPECT_EQ(shown[lines - 2].text.rfind("Programming, Graphics, Sound:\n\n", 0), 0u);
    EXPECT_EQ(shown[lines - 1].text.rfind("Many Special Thanks To:\n*", 0), 0u);
    for (std::size_t k = lines; k < shown.size(); ++k) {
        ASSERT_EQ(shown[k].frame,
                  static_cast<long long>(kEndingHoldFrom + 1) + static_cast<long long>(k - lines));
        ASSERT_EQ(shown[k].text, kThanksForPlaying);
        ASSERT_EQ(shown[k].mode, Centre);
    }
    EXPECT_EQ(ending[reset - 1]["banner"][4], 255);

    // The reset frame; its play-field frame already runs in state 2.
    const nlohmann::json& resetLine = ending[reset];
    EXPECT_EQ(resetLine["gs"], Restart);
    EXPECT_EQ(resetLine["fc"], 0);
    EXPECT_EQ(resetLine["area"], 1);
    EXPECT_EQ(resetLine["score"], 0);
    EXPECT_EQ(resetLine["lives"], 3);
    EXPECT_EQ(resetLine["weapon"], 0);
    EXPECT_EQ(resetLine["boss"][2], 0);
    EXPECT_EQ(resetLine["player"][3], 0);
    EXPECT_EQ(resetLine["banner"][0], " ");
    EXPECT_EQ(resetLine["banner"][1], 0);
    // Then the title, with Area 1 set up again.
    const nlohmann::json& title = ending[reset + 1];
    EXPECT_EQ(title["gs"], Title);
    EXPECT_EQ(title["area"], 1);
    EXPECT_EQ(title["music"], music(areaInfo(1).music));
    EXPECT_EQ(title["score"], play.frames.back().score);
}

} // namespace
} // namespace bw::test::trace_tool_test
