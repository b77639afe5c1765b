// Every text the game shows lies inside its 640 x 480 window where it is drawn: the story lines
// of every Area, the weapon names, the score milestones, "FAILURE\nGAME OVER", "PAUSED", the
// ending, the credits and "Thanks for Playing! <3", the Area titles at their scale and the
// score, however long. The game's own code shows them (the story and ending timetables, the
// strawberry pickup, the milestones, the game-over and pause frames, the head-up display) on a
// media layer of this program that lays every text out as the SFML layer draws it: through
// sf::Text with the data pack's font, at the character size and scale and in the place the game
// gives it. A message is followed through its whole animation. Lines that run in from the right
// edge (ticker mode) scroll across the window by design: only their height is checked.
//
// sf::Text needs an OpenGL context for its glyphs, and SFML takes one from an X display:
// with_display.sh runs this program on a private virtual display. BRAMBLEWARD_TEXT_FIT_FONT
// names another font file to lay the texts out with instead of the pack's (to compare fonts).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "media/sfml/sfml_versions.h"
#include "play/play.h"
#include "present/present.h"
#include "game/game.h"

namespace bw {

// A drawn text as the SFML layer would place it: its ink box in window coordinates.
struct LaidOut {
    std::string string;
    float left, top, width, height;
};

// The media layer of this program: pictures are empty and sounds silent; texts are measured
// and laid out with the font, and every drawn text is kept.
struct Media {
    sf::Font font;
    std::optional<sf::Text> text; // the default character size, 30, is the game's
    std::vector<LaidOut> drawn;
};

Size mediaLoadPicture(Media&, Pic) {
    return {};
}
void mediaClear(Media&, Color) {}
void mediaDrawSprite(Media&, const Sprite&) {}
void mediaPlay(Media&, Effect) {}
void mediaMusic(Media&, SoundOp, const Music&) {}

float mediaTextWidth(Media& media, Font font, const char* string) {
    if (font == Font::None || !string) return 0;
    media.text->setString(string);
    media.text->setPosition({0, 0});
    media.text->setScale({1, 1});
    return sfml::boxOf(media.text->getLocalBounds()).width;
}

void mediaDrawText(Media& media, const Text& text) {
    if (text.font == Font::None || !text.string) return;
    media.text->setString(text.string);
    media.text->setPosition({text.x, text.y});
    media.text->setScale({text.scale, text.scale});
    const sfml::Box box = sfml::boxOf(media.text->getGlobalBounds());
    media.drawn.push_back({text.string, box.left, box.top, box.width, box.height});
}

} // namespace bw

namespace {

constexpr float kWindowWidth = 640;
constexpr float kWindowHeight = 480;

std::string fontFile() {
    const char* other = std::getenv("BRAMBLEWARD_TEXT_FIT_FONT");
    if (other && *other) return other;
    return std::string(BRAMBLEWARD_PACK_DIR) + "/Eurostib.TTF";
}

std::string inQuotes(const std::string& s) {
    std::string out = "\"";
    for (const char c : s)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// The widest text laid out by the whole run, for the summary at its end.
struct Widest {
    float width = 0;
    std::string string;
};
Widest widestCentred;
Widest widestTicker;

// What is wrong with a drawn text: empty when it lies inside the window (for a line that
// scrolls in from the right edge, inside the window's height).
std::string misplaced(const bw::LaidOut& t, bool scrolls) {
    const bw::LaidOut& b = t;
    const bool across = b.left >= 0 && b.left + b.width <= kWindowWidth;
    const bool down = b.top >= 0 && b.top + b.height <= kWindowHeight;
    if (down && (across || scrolls)) return "";
    char where[160];
    std::snprintf(where, sizeof where,
                  "%.0f px wide, %.0f px high, at x %.1f .. %.1f, y %.1f .. %.1f",
                  static_cast<double>(b.width), static_cast<double>(b.height),
                  static_cast<double>(b.left), static_cast<double>(b.left + b.width),
                  static_cast<double>(b.top), static_cast<double>(b.top + b.height));
    return inQuotes(t.string) + " is " + where + ": outside the 640 x 480 window";
}

class TextFit : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        media = new bw::Media;
        fontLoaded = bw::sfml::openFont(media->font, fontFile());
        media->text.emplace(bw::sfml::textOf(media->font));
    }
    static void TearDownTestSuite() {
        std::printf("laid out with %s:\n  widest centred text: %.0f px, %s\n  widest ticker "
                    "line: %.0f px, %s\n",
                    fontFile().c_str(), static_cast<double>(widestCentred.width),
                    inQuotes(widestCentred.string).c_str(), static_cast<double>(widestTicker.width),
                    inQuotes(widestTicker.string).c_str());
        delete media;
        media = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(fontLoaded) << "cannot load the font " << fontFile();
        bw::startUp(game(), *media);
        media->drawn.clear();
    }

    bw::Game& game() { return *game_; }

    // Fails for the texts drawn since the last look that lie outside the window, naming the
    // first frame of each that does.
    void expectDrawnInside(const std::string& where, bool scrolls = false) {
        std::set<std::string> failed;
        for (const bw::LaidOut& t : media->drawn) {
            const std::string problem = misplaced(t, scrolls);
            if (!problem.empty() && failed.insert(t.string).second) {
                ADD_FAILURE() << where << ": " << problem;
            }
            Widest& widest = scrolls ? widestTicker : widestCentred;
            if (t.width > widest.width) widest = {t.width, t.string};
        }
        media->drawn.clear();
    }

    // Whether the game has shown a message that has not been taken yet.
    bool messageShown() { return game().banner.visible && game().banner.age == 0; }

    // Takes the message the game has just shown, if any, and follows a copy of it through
    // its whole animation, drawn frame by frame as the game draws it. Each message is looked
    // at once for each way it is shown. Says whether there was a new message.
    bool takeShownMessage(const std::string& where) {
        if (!messageShown()) return false;
        bw::Banner& banner = game().banner;
        banner.visible = false; // taken
        if (!followed.insert({banner.text.string, banner.mode}).second) return true;
        bw::Banner copy = banner;
        copy.visible = true;
        media->drawn.clear();
        while (copy.visible) {
            copy.Update(*media);
            copy.drawIfVisible(*media);
        }
        EXPECT_FALSE(media->drawn.empty()) << inQuotes(banner.text.string) << " was never drawn";
        expectDrawnInside(where, banner.mode == bw::Ticker);
        return true;
    }

    static inline bw::Media* media = nullptr;
    static inline bool fontLoaded = false;
    std::unique_ptr<bw::Game> game_ = std::make_unique<bw::Game>();
    std::set<std::pair<std::string, int>> followed;
};

TEST_F(TextFit, StoryLinesOfEveryArea) {
    for (int area = 1; area <= 5; ++area) {
        const bw::StoryTimetable table = bw::storyTimetable(area);
        ASSERT_GT(table.count, 0) << "Area " << area;
        game().areaNumber = area;
        int shown = 0;
        for (int frame = 0; frame <= table.playFrame; ++frame) {
            game().frameCounter = frame;
            bw::storyStep(game());
            shown += takeShownMessage("Area " + std::to_string(area) + " story, frame " +
                                      std::to_string(frame))
                         ? 1
                         : 0;
        }
        EXPECT_EQ(shown, table.count) << "Area " << area;
    }
}

TEST_F(TextFit, EndingCreditsAndThanks) {
    int shown = 0;
    for (int frame = 0; frame <= bw::kEndingResetFrame; ++frame) {
        game().frameCounter = frame;
        bw::endingStep(game());
        if (takeShownMessage("the ending, frame " + std::to_string(frame))) ++shown;
    }
    // Its lines, then the thanks every frame of the hold.
    EXPECT_GE(shown, bw::kEndingLineCount + 1);
    EXPECT_EQ(followed.count({bw::kThanksForPlaying, bw::Centre}), 1u);
}

TEST_F(TextFit, WeaponNamesAtEachPickup) {
    game().gameState = bw::Play;
    game().player.x = 100;
    game().player.y = 100;
    // Nine pickups raise the weapon to its top level; the tenth shows the top name again.
    for (int pickup = 1; pickup <= 10; ++pickup) {
        game().strawberryPresent = true;
        game().strawberryX = 100;
        game().strawberryY = 100;
        bw::updateStrawberry(game(), *media);
        EXPECT_TRUE(takeShownMessage("strawberry pickup " + std::to_string(pickup)))
            << "pickup " << pickup << " showed no weapon name";
    }
    EXPECT_EQ(game().weaponLevel, 9);
}

TEST_F(TextFit, ScoreMilestones) {
    // A milestone flashes while the score is less than 700 above it: steps of 700 meet each.
    int shown = 0;
    for (long long score = 0; score <= INT_MAX; score += 700) {
        game().score = static_cast<int>(score);
        bw::showScoreMilestones(game());
        if (messageShown() && takeShownMessage("the milestone at score " + std::to_string(score))) {
            ++shown;
        }
    }
    EXPECT_GT(shown, 0);
}

TEST_F(TextFit, GameOverAndThePause) {
    game().areaNumber = 1;
    bw::loadArea(game(), *media);
    bw::prepareHud(game());
    game().gameState = bw::Play;
    game().lives = 0;
    bw::checkAreaEnd(game(), *media);
    EXPECT_TRUE(takeShownMessage("the game over"));

    game().gameState = bw::Paused;
    game().previousState = bw::Play;
    media->drawn.clear();
    bw::pauseFrame(game(), *media); // draws "PAUSED" over the field with the score and title
    bool paused = false;
    for (const bw::LaidOut& t : media->drawn)
        paused = paused || t.string == game().banner.text.string;
    EXPECT_TRUE(paused) << "the pause frame drew no message";
    expectDrawnInside("the pause frame");
}

TEST_F(TextFit, AreaTitlesAtTheirScaleAndTheLongestScores) {
    // Areas 1 to 5 and the closing scene, each with the scores of every length up to the
    // longest the score text can show.
    const int scores[] = {0, 999999, 1000000, INT_MAX, INT_MIN};
    for (int area = 1; area <= 6; ++area) {
        game().areaNumber = area;
        bw::loadArea(game(), *media);
        bw::prepareHud(game());
        for (const int score : scores) {
            game().score = score;
            bw::formatScore(game());
            bw::drawHudTexts(game(), *media);
            ASSERT_EQ(media->drawn.size(), 2u) << "the title and the score";
            expectDrawnInside("the head-up display of Area " + std::to_string(area) + " at score " +
                              std::to_string(score));
        }
    }
}

// The check itself: a centred line too wide for the window is found, at its width, while the
// same line running in from the right edge is not.
TEST_F(TextFit, ACentredLineTooWideIsFound) {
    const char* const tooWide = "Collect Strawberries to power-up weapons, all of them, every one.";
    bw::Banner banner;
    banner.Show(tooWide, bw::Centre);
    banner.Update(*media);
    banner.drawIfVisible(*media);
    ASSERT_EQ(media->drawn.size(), 1u);
    EXPECT_GT(media->drawn[0].width, kWindowWidth);
    EXPECT_NE(misplaced(media->drawn[0], false), "");
    EXPECT_EQ(misplaced(media->drawn[0], true), "");
    media->drawn.clear();
}

} // namespace
