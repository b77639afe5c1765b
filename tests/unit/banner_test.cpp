// The big message: position and opacity by mode and age, its life of 180 frames, and the
// colour of its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case_print.h"
#include "media/headless_media.h"
#include "objects/banner.h"

namespace bw::test::banner_test {
namespace {

// Drives a Banner by hand, one Show followed by a chosen number of Update calls, and compares its
// fields with exact values. Show sets the text and mode and restarts the age; Update then works
// out position, opacity and colour from the current age and advances it by one. What a test reads
// after Show alone is therefore still the result of the previous Update. The headless media
// supplies a fixed text width, which makes the expected x values exact, and records draws for the
// drawing test.
class BannerTest : public ::testing::Test {
  protected:
    // Shows `text` and runs the Update calls that bring it to `age`, then the one at `age`.
    void showAndUpdateAt(const char* text, int mode, int age) {
        banner.Show(text, mode);
        // The bound is inclusive: reaching age 0 takes one Update, and age 60 takes 61. Afterwards
        // banner.age is age + 1.
        for (int i = 0; i <= age; ++i)
            banner.Update(*media);
    }
    std::unique_ptr<Media> media = std::make_unique<Media>("no-data");
    // GoogleTest builds a new fixture for each test, so no age, text or darkText setting carries
    // over from one test to the next.
    Banner banner{};
};

// The centred x values further down rest on these widths. A line break adds no width and starts a
// new count: "abc\n\nab" has lines of 3, 0 and 2 characters, so 3 * 18 = 54.
TEST_F(BannerTest, TheHeadlessTextWidthIs18PixelsPerCharacterOfTheWidestLine) {
    EXPECT_EQ(headlessTextWidth(""), 0.0f);
    EXPECT_EQ(headlessTextWidth("READY?"), 108.0f);
    EXPECT_EQ(headlessTextWidth("FAILURE\nGAME OVER"), 162.0f);
    EXPECT_EQ(headlessTextWidth("abc\n\nab"), 54.0f);
    EXPECT_EQ(headlessTextWidth(" "), 18.0f);
}

TEST_F(BannerTest, StartsHiddenWithNoText) {
    EXPECT_FALSE(banner.visible);
    EXPECT_EQ(banner.age, 0);
    EXPECT_EQ(banner.mode, 0);
    EXPECT_EQ(banner.alpha, 0);
    EXPECT_FALSE(banner.darkText);
    EXPECT_STREQ(banner.text.string, "");
}

// After the Ticker update at age 30, x is 640 - 4 * 30 = 520 and the opacity 225. Both must
// survive Show, because only the next Update works them out again for the new text and mode.
TEST_F(BannerTest, ShowRestartsTheMessageButLeavesPositionAndColour) {
    showAndUpdateAt("GO!!", Ticker, 30);
    const float x = banner.text.x;
    const Color before = banner.text.color;
    banner.Show("READY?", Centre);
    EXPECT_STREQ(banner.text.string, "READY?");
    EXPECT_EQ(banner.text.font, Font::Banner);
    EXPECT_EQ(banner.age, 0);
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.mode, Centre);
    EXPECT_EQ(banner.text.x, x);
    EXPECT_EQ(banner.text.color.a, before.a);
}

// Where the message stands and how opaque it is, by mode, at the Update of a given age.
// "READY?" is 108 px wide headless, so a centred message stands at x 266.
struct Step {
    // A plain int, so that values outside the named modes, such as -1 and 99, can be tested too.
    int mode;
    int age;
    float x, y;
    int alpha;
    bool visibleAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Step.
void PrintTo(const Step& c, std::ostream* os) {
    CaseFields{os}("mode", c.mode)("age", c.age)("x", c.x)("y", c.y)("alpha", c.alpha)(
        "visibleAfter", c.visibleAfter);
}

class BannerStep : public BannerTest, public ::testing::WithParamInterface<Step> {};

TEST_P(BannerStep, PositionAndOpacity) {
    const Step& s = GetParam();
    showAndUpdateAt("READY?", s.mode, s.age);
    EXPECT_EQ(banner.text.x, s.x);
    EXPECT_EQ(banner.text.y, s.y);
    EXPECT_EQ(banner.alpha, s.alpha);
    EXPECT_EQ(banner.text.color.a, s.alpha);
    // Update uses the age first and increments it afterwards, so the age read here is one past the
    // one that gave the position and opacity.
    EXPECT_EQ(banner.age, s.age + 1);
    EXPECT_EQ(banner.visible, s.visibleAfter);
}

// GoogleTest accepts only letters, digits and underscores in these names, so a minus sign is
// spelled out: mode -1 at age 60 gives "ModeMinus1Age60". Mode and age together must be unique
// within an instantiation.
std::string stepName(const ::testing::TestParamInfo<Step>& info) {
    const int mode = info.param.mode;
    return "Mode" + (mode < 0 ? "Minus" + std::to_string(-mode) : std::to_string(mode)) + "Age" +
           std::to_string(info.param.age);
}

// Opacity is 255 - age. The message is hidden at age 180 with 75 still left, so it disappears
// before it has faded out.
INSTANTIATE_TEST_SUITE_P(
    Centre, BannerStep,
    ::testing::Values(Step{0, 0, 266, 240, 255, true}, Step{0, 60, 266, 240, 195, true},
                      Step{0, 61, 266, 240, 194, true}, Step{0, 160, 266, 240, 95, true},
                      Step{0, 179, 266, 240, 76, true}, Step{0, 180, 266, 240, 75, false}),
    stepName);
// y is 144 + age, one pixel lower per update: 144 + 60 = 204 at age 60.
INSTANTIATE_TEST_SUITE_P(
    Descend, BannerStep,
    ::testing::Values(Step{1, 0, 266, 144, 255, true}, Step{1, 60, 266, 204, 195, true},
                      Step{1, 61, 266, 205, 194, true}, Step{1, 160, 266, 304, 95, true},
                      Step{1, 179, 266, 323, 76, true}, Step{1, 180, 266, 324, 75, false}),
    stepName);
// Opacity drops by 3 per update up to age 60, where 255 - 3 * 60 = 75. From age 61 it is 0 at
// once, not 72, while the message still counts as visible until age 180.
INSTANTIATE_TEST_SUITE_P(
    Flash, BannerStep,
    ::testing::Values(Step{2, 0, 266, 240, 255, true}, Step{2, 1, 266, 240, 252, true},
                      Step{2, 60, 266, 240, 75, true}, Step{2, 61, 266, 240, 0, true},
                      Step{2, 160, 266, 240, 0, true}, Step{2, 179, 266, 240, 0, true},
                      Step{2, 180, 266, 240, 0, false}),
    stepName);
// x is 640 - 4 * age, whatever the text width: 640 - 4 * 179 = -76. The fade is that of the
// centred message.
INSTANTIATE_TEST_SUITE_P(
    Ticker, BannerStep,
    ::testing::Values(Step{3, 0, 640, 240, 255, true}, Step{3, 60, 400, 240, 195, true},
                      Step{3, 61, 396, 240, 194, true}, Step{3, 160, 0, 240, 95, true},
                      Step{3, 179, -76, 240, 76, true}, Step{3, 180, -80, 240, 75, false}),
    stepName);
// Any other mode value is a centred, fading message.
INSTANTIATE_TEST_SUITE_P(
    OtherModes, BannerStep,
    ::testing::Values(Step{4, 0, 266, 240, 255, true}, Step{4, 61, 266, 240, 194, true},
                      Step{-1, 60, 266, 240, 195, true}, Step{-1, 179, 266, 240, 76, true},
                      Step{99, 160, 266, 240, 95, true}, Step{99, 180, 266, 240, 75, false}),
    stepName);

// The age keeps counting after the message is hidden. The opacity wraps as a byte would, -45 + 256
// = 211, so a high alpha does not mean that the message shows; visible decides that.
TEST_F(BannerTest, OpacityIsTakenModulo256OnceTheMessageIsLongGone) {
    showAndUpdateAt("READY?", Centre, 300); // 255 - 300 = -45
    EXPECT_EQ(banner.alpha, 211);
    EXPECT_FALSE(banner.visible);
    EXPECT_EQ(banner.age, 301);
}

// The second Update runs at age 1, hence opacity 255 - 1 = 254. Updating alone never makes the
// banner visible here.
TEST_F(BannerTest, UpdateRunsWhileHiddenAndBeforeTheFirstShow) {
    banner.Update(*media);
    banner.Update(*media);
    EXPECT_EQ(banner.age, 2);
    EXPECT_FALSE(banner.visible);
    EXPECT_EQ(banner.text.x, 320.0f); // an empty text is 0 wide
    EXPECT_EQ(banner.alpha, 254);
}

// Updates 1 to 180 run at ages 0 to 179; the 181st is the first to find age 180, and hides the
// message.
TEST_F(BannerTest, VisibleFor180UpdatesAndHiddenByThe181st) {
    banner.Show("GO!!", Centre);
    for (int i = 1; i <= 180; ++i) {
        banner.Update(*media);
        ASSERT_TRUE(banner.visible) << "after update " << i;
    }
    banner.Update(*media);
    EXPECT_FALSE(banner.visible);
}

// Each Show sets the age back to 0, so every Update here works at age 0 and the 180-frame life
// never runs out.
TEST_F(BannerTest, ShowingEveryFrameHoldsTheMessageStillAtFullOpacity) {
    for (int frame = 0; frame < 400; ++frame) {
        banner.Show("PAUSED", Flash);
        banner.Update(*media);
        ASSERT_TRUE(banner.visible);
        ASSERT_EQ(banner.alpha, 255);
        ASSERT_EQ(banner.text.x, 266.0f); // 6 characters
        ASSERT_EQ(banner.text.y, 240.0f);
        ASSERT_EQ(banner.age, 1);
    }
}

TEST_F(BannerTest, AFlashShownAgainInItsTransparentTimeIsOpaqueAgain) {
    showAndUpdateAt("20K!", Flash, 100);
    EXPECT_EQ(banner.alpha, 0);
    EXPECT_TRUE(banner.visible);
    banner.Show("20K!", Flash);
    banner.Update(*media);
    EXPECT_EQ(banner.alpha, 255);
}

// Show does not centre the new text: x keeps the old value until Update measures the width. Each
// expected x is 320 minus half the width, for example 320 - 72 / 2 = 284.
TEST_F(BannerTest, ANewTextIsCentredByItsOwnWidthAtTheNextUpdate) {
    showAndUpdateAt("READY?", Centre, 5);
    EXPECT_EQ(banner.text.x, 266.0f);
    banner.Show("GO!!", Centre); // 72 px
    EXPECT_EQ(banner.text.x, 266.0f);
    banner.Update(*media);
    EXPECT_EQ(banner.text.x, 284.0f);
    // Several lines: the widest one counts ("GAME OVER", 162 px).
    banner.Show("FAILURE\nGAME OVER", Centre);
    banner.Update(*media);
    EXPECT_EQ(banner.text.x, 239.0f);
    banner.Show("The End", Centre); // 126 px
    banner.Update(*media);
    EXPECT_EQ(banner.text.x, 257.0f);
    banner.Show("20K!!", Flash); // 90 px
    banner.Update(*media);
    EXPECT_EQ(banner.text.x, 275.0f);
}

TEST_F(BannerTest, TextIsWhiteOrWithDarkTextBlackAtTheSameOpacity) {
    showAndUpdateAt("READY?", Centre, 40);
    EXPECT_EQ(banner.text.color.r, 255);
    EXPECT_EQ(banner.text.color.g, 255);
    EXPECT_EQ(banner.text.color.b, 255);
    EXPECT_EQ(banner.text.color.a, 215);

    // Show leaves darkText as it is, so setting it before the helper's Show still takes effect in
    // the updates that follow.
    banner.darkText = true;
    showAndUpdateAt("READY?", Centre, 40);
    EXPECT_EQ(banner.text.color.r, 0);
    EXPECT_EQ(banner.text.color.g, 0);
    EXPECT_EQ(banner.text.color.b, 0);
    EXPECT_EQ(banner.text.color.a, 215);
}

TEST_F(BannerTest, IsDrawnOnlyWhileVisible) {
    banner.Update(*media);
    // The record is cleared just before the draw call, so that drawCount covers that call alone.
    media->clearFrameRecord();
    banner.drawIfVisible(*media);
    EXPECT_EQ(media->drawCount, 0);

    showAndUpdateAt("GO!!", Ticker, 10);
    media->clearFrameRecord();
    banner.drawIfVisible(*media);
    // This has to stop the test on failure, because the lines below read the first recorded draw.
    ASSERT_EQ(media->drawCount, 1);
    EXPECT_EQ(media->draws[0].kind, DrawOp::Kind::Text);
    EXPECT_STREQ(media->draws[0].string, "GO!!");
    EXPECT_EQ(media->draws[0].x, 600.0f);
    EXPECT_EQ(media->draws[0].y, 240.0f);
}

// A space is a message like any other: it is visible and 18 px wide, so x is 320 - 9 = 311. It
// clears the old words without hiding the banner.
TEST_F(BannerTest, ABlankMessageReplacesTheShownOne) {
    showAndUpdateAt("FAILURE\nGAME OVER", Centre, 20);
    banner.Show(" ", Centre);
    banner.Update(*media);
    EXPECT_STREQ(banner.text.string, " ");
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.text.x, 311.0f);
}

} // namespace
} // namespace bw::test::banner_test
