// The held keys as the window's key events make them: a key counts in every frame it is down,
// and in the frame after it was pressed even if it is up again by then (a quick tap moves a
// step, and only one); the X server's auto-repeat (a release and a press at once) breaks
// nothing; the focus lost releases every key, the focus back holds what the keyboard holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "case_print.h"
#include "key_letters.h"
#include "media/held_keys.h"
#include "play_setup.h"
#include "recorded_play.h"

namespace bw::test::held_keys_test {
namespace {

struct TrackCase {
    const char* name;
    // What happens, in order, words apart: +K a press of key K, -K its release (K one of the
    // letters X U D L R, or P, S(pace), E(scape), anything else a key the game ignores); "lost"
    // the keys stop reaching the window; "back:KEYS" the keyboard read afresh, KEYS held
    // ("back:-" none); "|" a frame takes its held keys.
    const char* steps;
    // The held keys each frame took, in letters, words apart.
    const char* frames;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    CaseFields{os, c.name}("steps", c.steps)("frames", c.frames);
}

const TrackCase kCases[] = {
    {"NothingPressed", "| |", "- -"},
    {"TapBetweenTwoFramesCountsOnce", "| +R -R | |", "- R -"},
    {"HeldCountsEveryFrameUntilReleased", "+R | | | -R | |", "R R R - -"},
    {"ReleasedAfterTheFrameItWasPressedIn", "+R | -R |", "R -"},
    {"TwoTapsInOneFrameCountOnce", "+R -R +R -R | |", "R -"},
    {"TapsInTurnEachCountOnce", "+R -R | +R -R | | +R -R |", "R R - R"},
    // X repeats a held key as a release and a press at once.
    {"AutoRepeatKeepsTheKeyHeld", "+R | -R +R | -R +R -R +R | -R |", "R R R -"},
    {"KeysApartFromEachOther", "+U +L | -U | +X | -L -X |", "UL L XL -"},
    {"TapWhileAnotherKeyIsHeld", "+D | +R -R | |", "D DR D"},
    {"OnlyXAndTheArrowsAreHeld", "+P +S +E +Q | -P |", "- -"},
    {"ReleaseOfAKeyNeverPressed", "-R | +R | -R -R |", "- R -"},
    {"FocusLostReleasesEveryKey", "+R +X | lost | -R -X |", "XR - -"},
    {"FocusLostDropsATapNotYetTaken", "+R -R lost |", "-"},
    {"FocusBackHoldsWhatTheKeyboardHolds", "lost | back:XR | | -R |", "- XR XR X"},
    {"FocusBackWithNothingHeld", "+R | lost back:- |", "R -"},
    {"FocusBackThenATap", "back:X | +L -L | |", "X XL X"},
};

class HeldKeyTracking : public testing::TestWithParam<TrackCase> {};

TEST_P(HeldKeyTracking, FramesTakeWhatTheEventsHeld) {
    const TrackCase& c = GetParam();
    HeldKeyTracker tracker;
    std::string taken;
    std::istringstream steps(c.steps);
    std::string step;
    while (steps >> step) {
        if (step == "|") {
            taken += (taken.empty() ? "" : " ") + heldLetters(tracker.takeFrame());
        } else if (step == "lost") {
            tracker.releaseAll();
        } else if (step.rfind("back:", 0) == 0) {
            tracker.holdFromKeyboard(held(step.c_str() + 5));
        } else if (step.size() == 2 && step[0] == '+') {
            tracker.press(keyOfLetter(step[1]));
        } else if (step.size() == 2 && step[0] == '-') {
            tracker.release(keyOfLetter(step[1]));
        } else {
            FAIL() << "no such step: " << step;
        }
    }
    EXPECT_EQ(taken, c.frames);
}

INSTANTIATE_TEST_SUITE_P(HeldKeys, HeldKeyTracking, testing::ValuesIn(kCases), CaseName());

} // namespace
} // namespace bw::test::held_keys_test
