// The main loop: the frame counter (stopped by the pause screen), the remembered state, the
// window events a frame takes and acts on, quitting, and the states that load Areas.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "areas/areas.h"
#include "case_print.h"
#include "shell/events.h"
#include "test_game.h"

namespace bw::test::main_loop_test {
namespace {

// Neither of these is a key press, so the key is filled with Key::Other and same() never looks at
// it.
const Event kClose{EventKind::Close, Key::Other};
const Event kOther{EventKind::Other, Key::Other};

// The pic is compared for sprites alone. Counting clears therefore leaves it at the default, while
// counting sprites needs the picture named, since the default matches just those drawn with
// Pic::None.
int countDraws(const Media& m, DrawOp::Kind kind, Pic pic = Pic::None) {
    int n = 0;
    for (int i = 0; i < m.drawCount; ++i) {
        if (m.draws[i].kind == kind && (kind != DrawOp::Kind::Sprite || m.draws[i].pic == pic)) ++n;
    }
    return n;
}

TEST(MainLoop, TheFirstFrameDrawsTheTitleLoadsArea1AndStartsItsMusic) {
    TestGame t;
    t.frame();
    Game& g = t.g();
    EXPECT_EQ(g.gameState, Title);
    // A frame remembers the state it began in, before its own work changes it. The game begins in
    // Restart, and the load within this frame moves it on to Title.
    EXPECT_EQ(g.previousState, Restart);
    // The load sets the counter back to 0, so the first frame leaves it there instead of at 1.
    EXPECT_EQ(g.frameCounter, 0);
    EXPECT_EQ(g.areaNumber, 1);
    EXPECT_TRUE(g.windowOpen);
    // The title picture at (0, 0), without clearing the window, and nothing else.
    ASSERT_EQ(t.m().drawCount, 1);
    EXPECT_EQ(t.m().draws[0].kind, DrawOp::Kind::Sprite);
    EXPECT_EQ(t.m().draws[0].pic, Pic::Title);
    EXPECT_EQ(t.m().draws[0].x, 0.0f);
    EXPECT_EQ(t.m().draws[0].y, 0.0f);
    // Area 1's music plays under the title screen.
    EXPECT_EQ(g.music.buffer, areaInfo(1).music);
    EXPECT_TRUE(g.music.playing);
    EXPECT_TRUE(g.music.loop);
    EXPECT_EQ(g.music.volume, 40);
}

TEST(MainLoop, TheTitleScreenCountsFramesAndOnlyDrawsTheTitle) {
    TestGame t;
    t.frames(4);
    EXPECT_EQ(t.g().gameState, Title);
    // The first frame loads and ends at 0, then the other three count 1, 2 and 3.
    EXPECT_EQ(t.g().frameCounter, 3);
    EXPECT_EQ(t.g().previousState, Title);
    ASSERT_EQ(t.m().drawCount, 1);
    EXPECT_EQ(t.m().draws[0].pic, Pic::Title);
    EXPECT_EQ(t.m().cueCount, 0);
}

// The counter is set to before, one frame runs in the given state, and after is what the counter
// must then hold.
struct Wrap {
    int state;
    int before;
    int after;
};

// GoogleTest finds PrintTo by argument-dependent lookup when it prints a parameter, so the
// function has to stay in the same namespace as its type.
void PrintTo(const Wrap& c, std::ostream* os) {
    CaseFields{os}("state", StateName{c.state})("before", c.before)("after", c.after);
}

class CounterWrap : public ::testing::TestWithParam<Wrap> {};

// A pass that begins on the pause screen does not count.
TEST_P(CounterWrap, CountsUpTo36000ThenStartsAtZeroButNotWhilePaused) {
    TestGame t;
    // The first frame has to be over before the case's values go in: its load would replace the
    // state and put the counter back to 0.
    t.frame();
    t.g().gameState = GetParam().state;
    t.g().previousState = Story;
    t.g().frameCounter = GetParam().before;
    t.frame();
    EXPECT_EQ(t.g().frameCounter, GetParam().after);
}

// 36000 is a value the counter really takes: 35999 goes to 36000, and the next counted frame goes
// to 0, which makes a round of 36001 values. The paused cases sit at both edges as well, where a
// wrap would show even if plain counting did not.
INSTANTIATE_TEST_SUITE_P(MainLoop, CounterWrap,
                         ::testing::Values(Wrap{Title, 35999, 36000}, Wrap{Title, 36000, 0},
                                           Wrap{Title, 0, 1}, Wrap{Story, 36000, 0},
                                           Wrap{Paused, 35999, 35999}, Wrap{Paused, 36000, 36000},
                                           Wrap{Paused, 17, 17}));

TEST(MainLoop, TheFrameAfterAWrapIsFrameOne) {
    TestGame t;
    t.frame();
    t.g().frameCounter = 35999;
    // The three frames give 36000, 0 and 1, so no frame is lost or counted twice around the wrap.
    t.frames(3);
    EXPECT_EQ(t.g().frameCounter, 1);
}

TEST(MainLoop, PreviousStateFollowsEveryStateButThePauseScreen) {
    TestGame t;
    t.startStory();
    EXPECT_EQ(t.g().previousState, Title); // taken before Space changed the state
    t.frame();
    EXPECT_EQ(t.g().previousState, Story);

    // Play is put behind the pause by hand. If a paused frame remembered its own state, five of
    // them would overwrite Play with Paused, and P would have no play-field state to return to.
    t.g().gameState = Paused;
    t.g().previousState = Play;
    t.frames(5);
    EXPECT_EQ(t.g().gameState, Paused);
    EXPECT_EQ(t.g().previousState, Play);
}

TEST(MainLoop, PPausesAPlayFieldStateAndPressedAgainReturnsToIt) {
    TestGame t;
    t.startStory();
    // The Story begins with the counter at 0, so these nine frames bring it to 9 and the frame
    // that takes P brings it to 10.
    t.frames(9);
    t.frame(keyPress(Key::P));
    EXPECT_EQ(t.g().gameState, Paused);
    EXPECT_EQ(t.g().previousState, Story);
    // The rest of that frame still is a play-field frame.
    EXPECT_EQ(countDraws(t.m(), DrawOp::Kind::Clear), 1);

    EXPECT_EQ(t.g().frameCounter, 10); // the frame of the press counts

    t.frames(3);
    EXPECT_EQ(t.g().gameState, Paused);
    EXPECT_STREQ(t.g().banner.text.string, "PAUSED");
    EXPECT_EQ(t.g().frameCounter, 10); // the pause screen stops the counter

    // This frame begins on the pause screen, and that start decides whether it counts. The state
    // is Story again at its end, but the counter moves to 11 only with the next frame.
    t.frame(keyPress(Key::P));
    EXPECT_EQ(t.g().gameState, Story);
    EXPECT_EQ(t.g().frameCounter, 10); // so does the frame that resumes
    t.frame();
    EXPECT_EQ(t.g().gameState, Story);
    EXPECT_EQ(t.g().frameCounter, 11);
}

// The screen saver waits while someone watches the game move, and runs where it stands still
// for the player's sake: on the title screen and in the pause, however the pause came.
TEST(MainLoop, TheScreenSaverWaitsInTheStoryAndPlayButNotOnTheTitleOrInThePause) {
    TestGame t;
    t.frame();
    EXPECT_FALSE(screenSaverWaits(t.g())) << "title screen";
    t.frame(keyPress(Key::Space));
    EXPECT_TRUE(screenSaverWaits(t.g())) << "story";
    t.frame(keyPress(Key::P));
    EXPECT_FALSE(screenSaverWaits(t.g())) << "paused by P";
    t.frame(keyPress(Key::P));
    EXPECT_TRUE(screenSaverWaits(t.g())) << "resumed";
    t.frame(kFocusLost);
    EXPECT_FALSE(screenSaverWaits(t.g())) << "paused by the lost focus";
    // The game is still paused here, and each state is written straight in with no frame run after
    // it. The answer has to follow gameState at once.
    for (const int state : {Play, WaveEnd, BossFight, GameOver, Ending}) {
        t.g().gameState = state;
        EXPECT_TRUE(screenSaverWaits(t.g())) << "state " << state;
    }
}

// Which of the window's events a frame acts on.
struct Acted {
    const char* name;
    Event event;
    bool actedOn;
};

void PrintTo(const Acted& c, std::ostream* os) {
    CaseFields{os, c.name}("event", c.event)("actedOn", c.actedOn);
}

class ActedOn : public ::testing::TestWithParam<Acted> {};

// The rule sees the event alone, not the game's state. Space and P count as acted on even where
// the state then ignores them, so they still use up the frame's one event.
TEST_P(ActedOn, OnlyCloseEscapeSpacePAndTheLostFocus) {
    EXPECT_EQ(isActedOn(GetParam().event), GetParam().actedOn);
}

// GoogleTest builds the test's name from this, so the case names must be unique within the suite
// and hold nothing but letters, digits and underscores.
std::string actedName(const ::testing::TestParamInfo<Acted>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, ActedOn,
    ::testing::Values(
        Acted{"Close", kClose, true}, Acted{"Escape", keyPress(Key::Escape), true},
        Acted{"Space", keyPress(Key::Space), true}, Acted{"P", keyPress(Key::P), true},
        Acted{"X", keyPress(Key::X), false}, Acted{"Up", keyPress(Key::Up), false},
        Acted{"Down", keyPress(Key::Down), false}, Acted{"Left", keyPress(Key::Left), false},
        Acted{"Right", keyPress(Key::Right), false}, Acted{"OtherKey", keyPress(Key::Other), false},
        Acted{"FocusLost", kFocusLost, true}, Acted{"OtherEvent", kOther, false},
        Acted{"None", Event{}, false}),
    actedName);

// The queue before a frame takes its event, the event taken, and what stays queued.
struct Queue {
    const char* name;
    std::vector<Event> queued;
    Event taken;
    std::vector<Event> left;
};

void PrintTo(const Queue& c, std::ostream* os) {
    CaseFields{os, c.name}("queued", c.queued)("taken", c.taken)("left", c.left);
}

class FrameEventRule : public ::testing::TestWithParam<Queue> {};

// The key has a meaning only in a key press. For the other kinds it is left out, so that two
// events of the same kind are equal whatever their key field holds.
bool same(const Event& a, const Event& b) {
    return a.kind == b.kind && (a.kind != EventKind::KeyPress || a.key == b.key);
}

TEST_P(FrameEventRule, TakesEventsUntilOneItActsOn) {
    const Queue& c = GetParam();
    // The case is const and shared, so the test takes events from a copy of its queue.
    std::deque<Event> queue(c.queued.begin(), c.queued.end());
    // The callback hands over one event per call and returns false once the queue is empty,
    // leaving e as it was. Since it pops what it hands over, whatever is left in the queue
    // afterwards was never asked for.
    const Event taken = takeFrameEvent([&](Event& e) {
        if (queue.empty()) return false;
        e = queue.front();
        queue.pop_front();
        return true;
    });
    EXPECT_TRUE(same(taken, c.taken));
    // The sizes must agree before the loop indexes both containers, so a mismatch ends the test
    // here.
    ASSERT_EQ(queue.size(), c.left.size());
    for (std::size_t i = 0; i < c.left.size(); ++i)
        EXPECT_TRUE(same(queue[i], c.left[i])) << "queued event " << i;
}

std::string queueName(const ::testing::TestParamInfo<Queue>& p) {
    return p.param.name;
}

// In the mouse burst, one call drops four other events and takes Space as the fifth. In
// EventsAfterTheTakenOneStay, Up is dropped and Close ends the search, so the other event behind
// it stays queued although the next call would drop it. The lost focus gets no precedence over a
// press: behind P it waits for a later frame.
INSTANTIATE_TEST_SUITE_P(
    MainLoop, FrameEventRule,
    ::testing::Values(
        Queue{"Empty", {}, Event{}, {}},
        Queue{"OnlyOtherEventsAreAllDropped", {kOther, keyPress(Key::X), kOther}, Event{}, {}},
        Queue{"MouseBurstDoesNotDelaySpace",
              {kOther, kOther, kOther, kOther, keyPress(Key::Space)},
              keyPress(Key::Space),
              {}},
        Queue{"TwoPressesWaitInTurn",
              {keyPress(Key::Space), keyPress(Key::P)},
              keyPress(Key::Space),
              {keyPress(Key::P)}},
        Queue{"EventsAfterTheTakenOneStay",
              {keyPress(Key::Up), kClose, kOther, keyPress(Key::Escape)},
              kClose,
              {kOther, keyPress(Key::Escape)}},
        Queue{"TheLostFocusIsTakenBehindOtherEvents",
              {kOther, keyPress(Key::Left), kFocusLost, keyPress(Key::P)},
              kFocusLost,
              {keyPress(Key::P)}},
        Queue{"TheLostFocusWaitsBehindAKeyPress",
              {keyPress(Key::P), kOther, kFocusLost},
              keyPress(Key::P),
              {kOther, kFocusLost}}),
    queueName);

// Through the trace, which takes events by the same rule as the game.
TEST(MainLoopEvents, KeyPressesOfOneFrameAreSeenInSuccessiveFrames) {
    // The trace has one line ahead of the frames, so lines[f] is frame f: 1 + 1 + 3 frames make 6
    // lines. All six events arrive in frame 2, which drops other and X and takes the first P.
    // Frame 3 drops other and takes the second P, and frame 4 gets Space.
    const TraceRun run = runScript("- -\n"
                                   "other,key:X,key:P,other,key:P,key:Space -\n"
                                   "- - 3\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 6u);
    EXPECT_EQ(run.lines[2]["event"], "key:P"); // on the title screen P does nothing
    EXPECT_EQ(run.lines[2]["gs"], Title);
    EXPECT_EQ(run.lines[3]["event"], "key:P");
    EXPECT_EQ(run.lines[3]["gs"], Title);
    EXPECT_EQ(run.lines[4]["event"], "key:Space");
    EXPECT_EQ(run.lines[4]["gs"], Story);
    // The counter had been running on the title screen; entering the Story sets it back to 0.
    EXPECT_EQ(run.lines[4]["fc"], 0);
    EXPECT_EQ(run.lines[5]["event"], "-");
}

TEST(MainLoopEvents, MouseMotionBeforeAKeyDoesNotDelayIt) {
    const TraceRun run = runScript("- -\n"
                                   "other,other,other,other,other,other,key:Space -\n");
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[2]["event"], "key:Space");
    EXPECT_EQ(run.lines[2]["gs"], Story);
}

TEST(MainLoopEvents, EventsArrivingEveryFrameQueueUp) {
    // Two presses arrive in each of three frames: the sixth is taken three frames later.
    const TraceRun run = runScript("- -\nkey:P,key:P - 3\n- - 4\n");
    ASSERT_EQ(run.lines.size(), 9u);
    // Frames 2 to 4 each gain two presses and take one, leaving 1, 2 and then 3 waiting. Frames 5
    // to 7 take those, and frame 8 finds nothing.
    for (int f = 2; f <= 7; ++f)
        EXPECT_EQ(run.lines[f]["event"], "key:P") << "frame " << f;
    EXPECT_EQ(run.lines[8]["event"], "-");
}

struct SpaceCase {
    const char* name;
    int state;
};

void PrintTo(const SpaceCase& c, std::ostream* os) {
    CaseFields{os, c.name}("state", StateName{c.state});
}

class SpaceOutsideTheTitle : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(SpaceOutsideTheTitle, DoesNothing) {
    TestGame t;
    t.startStory();
    t.frames(30);
    t.g().gameState = GetParam().state;
    t.g().previousState = Story;
    t.frame(keyPress(Key::Space));
    EXPECT_EQ(t.g().gameState, GetParam().state);
    // Thirty Story frames bring the counter to 30. The frame with Space counts as usual, or stands
    // still in the pause; had Space started the Story anew, as on the title screen, the counter
    // would be back at 0.
    EXPECT_EQ(t.g().frameCounter, GetParam().state == Paused ? 30 : 31);
}

std::string spaceName(const ::testing::TestParamInfo<SpaceCase>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(MainLoop, SpaceOutsideTheTitle,
                         ::testing::Values(SpaceCase{"Story", Story}, SpaceCase{"Play", Play},
                                           SpaceCase{"WaveEnd", WaveEnd},
                                           SpaceCase{"Paused", Paused}),
                         spaceName);

TEST(MainLoop, SpaceInTheFirstFrameOnlyReachesTheTitle) {
    TestGame t;
    // The frame begins in Restart, not Title, so this press is spent without starting the Story.
    // It is not kept for the next frame, and a second press is needed.
    t.frame(keyPress(Key::Space));
    EXPECT_EQ(t.g().gameState, Title);
    t.frame(keyPress(Key::Space));
    EXPECT_EQ(t.g().gameState, Story);
    EXPECT_EQ(t.g().frameCounter, 0);
}

TEST(MainLoop, PAndTheLostFocusDoNothingOnTheTitleScreenOrWhileLoading) {
    for (const Event& pause : {keyPress(Key::P), kFocusLost}) {
        TestGame t;
        t.frame(pause);
        EXPECT_EQ(t.g().gameState, Title);
        t.frame(pause);
        EXPECT_EQ(t.g().gameState, Title);
        EXPECT_EQ(t.g().frameCounter, 1);

        // The frame takes the pause event while it loads Area 2. It must end in Story: the event
        // is neither acted on during the load nor applied to the state the load chooses.
        t.g().gameState = AreaCleared;
        t.frame(pause);
        EXPECT_EQ(t.g().gameState, Story);
        EXPECT_EQ(t.g().areaNumber, 2);
    }
}

// Quitting: the close request and Escape close the window in any state, and the frame
// still does its state's work.
struct Quit {
    const char* name;
    Event event;
    int state;
};

void PrintTo(const Quit& c, std::ostream* os) {
    CaseFields{os, c.name}("event", c.event)("state", StateName{c.state});
}

class QuitFrame : public ::testing::TestWithParam<Quit> {};

TEST_P(QuitFrame, ClosesTheWindowAndStillRunsTheFrame) {
    TestGame t;
    t.startStory();
    t.frames(10);
    // A paused game carries the state it will return to, so this is set along with the state under
    // test.
    t.g().previousState = Story;
    t.g().gameState = GetParam().state;
    t.frame(GetParam().event);
    EXPECT_FALSE(t.g().windowOpen);
    EXPECT_EQ(t.g().frameCounter, GetParam().state == Paused ? 10 : 11);
    // Each kind of state leaves its own mark of a finished frame: the title picture, the pause
    // banner over one clear, or a scrolled play field.
    switch (GetParam().state) {
    case Title:
        EXPECT_EQ(countDraws(t.m(), DrawOp::Kind::Sprite, Pic::Title), 1);
        break;
    case Paused:
        EXPECT_STREQ(t.g().banner.text.string, "PAUSED");
        EXPECT_EQ(countDraws(t.m(), DrawOp::Kind::Clear), 1);
        break;
    default: // a play-field frame: drawn from the clear to the Banner
        EXPECT_EQ(countDraws(t.m(), DrawOp::Kind::Clear), 1);
        // The -11 matches the 11 frames run since the Story began, the quitting one among them, so
        // the field still scrolled in that frame.
        EXPECT_EQ(t.g().scrollOffset, -11);
        break;
    }
}

std::string quitName(const ::testing::TestParamInfo<Quit>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(MainLoop, QuitFrame,
                         ::testing::Values(Quit{"CloseOnTitle", kClose, Title},
                                           Quit{"EscapeOnTitle", keyPress(Key::Escape), Title},
                                           Quit{"CloseInStory", kClose, Story},
                                           Quit{"EscapeInPlay", keyPress(Key::Escape), Play},
                                           Quit{"CloseWhilePaused", kClose, Paused},
                                           Quit{"EscapeWhilePaused", keyPress(Key::Escape),
                                                Paused}),
                         quitName);

TEST(MainLoop, EscapeInTheFirstFrameStillLoadsArea1) {
    TestGame t;
    t.frame(keyPress(Key::Escape));
    // Closing is just a flag for the frame that sets it: the load goes on to the end, and the
    // music it starts is playing although the window is to close. Stopping it is left to shutDown.
    EXPECT_FALSE(t.g().windowOpen);
    EXPECT_EQ(t.g().gameState, Title);
    EXPECT_EQ(t.g().music.buffer, areaInfo(1).music);
    EXPECT_TRUE(t.g().music.playing);
}

TEST(MainLoop, ShutdownStopsTheMusic) {
    TestGame t;
    t.frame(kClose);
    // The record still holds what the first frame did. It is emptied so that the count of 1 and
    // cues[0] speak of shutDown alone.
    t.m().clearFrameRecord();
    shutDown(t.g(), t.m());
    EXPECT_FALSE(t.g().music.playing);
    ASSERT_EQ(t.m().cueCount, 1);
    EXPECT_EQ(t.m().cues[0].op, SoundOp::MusicStop);
}

TEST(MainLoop, AClearedAreaLoadsTheNextOneWithoutDrawing) {
    TestGame t;
    t.startStory();
    t.g().gameState = AreaCleared;
    // A counter far from 0 makes the restart visible after the load.
    t.g().frameCounter = 7000;
    t.frame();
    EXPECT_EQ(t.g().areaNumber, 2);
    EXPECT_EQ(t.g().gameState, Story);
    EXPECT_EQ(t.g().frameCounter, 0);
    EXPECT_EQ(t.g().music.buffer, areaInfo(2).music);
    // A load between Areas leaves the frame without a picture, unlike the game's first frame,
    // which loads and still draws the title.
    EXPECT_EQ(t.m().drawCount, 0);
}

TEST(MainLoop, ClearingTheFifthAreaLeadsToTheClosingScene) {
    TestGame t;
    t.startStory();
    // The load raises the number before it chooses the next state, so Area 5 becomes 6, and 6
    // leads to the Ending instead of another Story.
    t.g().areaNumber = 5;
    t.g().gameState = AreaCleared;
    t.frame();
    EXPECT_EQ(t.g().areaNumber, 6);
    EXPECT_EQ(t.g().gameState, Ending);
    EXPECT_EQ(t.g().frameCounter, 0);
    EXPECT_STREQ(t.g().areaTitleText.string, areaInfo(6).title);
}

// Here area is the number of the Area already loaded, not the one just cleared.
struct AfterLoad {
    int state;
    int area;
    int next;
};

void PrintTo(const AfterLoad& c, std::ostream* os) {
    CaseFields{os}("state", StateName{c.state})("area", c.area)("next", StateName{c.next});
}

class ChooseStateAfterLoad : public ::testing::TestWithParam<AfterLoad> {};

TEST_P(ChooseStateAfterLoad, PicksTheNextStateAndRestartsTheCounter) {
    // The choice needs nothing but the Game's own fields, so no TestGame is set up and no frame is
    // run.
    auto g = std::make_unique<Game>();
    g->gameState = GetParam().state;
    g->areaNumber = GetParam().area;
    g->frameCounter = 1234;
    chooseStateAfterLoad(*g);
    EXPECT_EQ(g->gameState, GetParam().next);
    EXPECT_EQ(g->frameCounter, 0);
}

// Area 6 decides before the state does: Restart leads to Title for Areas 1 and 3 but to Ending for
// 6. Below 6 the state decides, so AreaCleared gives Story for 5, the last Area before the closing
// scene.
INSTANTIATE_TEST_SUITE_P(
    MainLoop, ChooseStateAfterLoad,
    ::testing::Values(AfterLoad{Restart, 1, Title}, AfterLoad{Restart, 3, Title},
                      AfterLoad{AreaCleared, 2, Story}, AfterLoad{AreaCleared, 5, Story},
                      AfterLoad{AreaCleared, 6, Ending}, AfterLoad{Restart, 6, Ending}));

} // namespace
} // namespace bw::test::main_loop_test
