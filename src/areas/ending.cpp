// The closing scene after the fifth Area: the four heroes drift across the field while
// the ending is told, then the credits and a thank-you, and the game resets to the title.
#include <iterator>

#include "areas/areas.h"
#include "areas/timetables.h"
#include "game/game.h"

namespace bw {

// Plays the closing scene as a timetable driven by game.frameCounter. endingStep moves the heroes
// on each call, then looks for the table entry whose frame equals the counter and hands its text
// to the banner. The heroes are the first four enemy records, which loadClosingScene must have
// dressed and placed beforehand. Once the counter passes kEndingHoldFrom the thank-you takes over,
// until resetGame ends the scene.
const StoryLine kEndingLines[] = {
    {.frame = 20, .text = "The barrier scroll was activated,...", .mode = Ticker},
    {.frame = 180, .text = "creating a massive blanket of energy.", .mode = Ticker},
    {.frame = 340, .text = "The mages of the Firefly Clan...", .mode = Ticker},
    {.frame = 500, .text = "worked together to lift the blanket...", .mode = Ticker},
    {.frame = 660, .text = "overtop the entire atomie land.", .mode = Ticker},
    {.frame = 820, .text = "Ivette returned home, ...", .mode = Ticker},
    {.frame = 980, .text = "to the Ladybug Clan's village.", .mode = Ticker},
    {.frame = 1140, .text = "Anisse is training with her daggers...", .mode = Ticker},
    {.frame = 1300, .text = "at the Snow Fortress.", .mode = Ticker},
    {.frame = 1460, .text = "Othero left the clan village...", .mode = Ticker},
    {.frame = 1620, .text = "to seek adventure elsewhere.", .mode = Ticker},
    {.frame = 1780, .text = "After this brambleward, all the atomies are safe.", .mode = Centre},
    {.frame = 1940, .text = "The End", .mode = Centre},
    {.frame = 2100,
     .text = "Programming, Graphics, Sound:\n\nthe Brambleward team",
     .mode = Centre},
    {.frame = 2360,
     .text = "Many Special Thanks To:\n"
             "* the SFML project (www.sfml-dev.org)\n"
             "* Christian Robertson and Google (Roboto)\n"
             "* the Debian project",
     .mode = Centre},
};
const int kEndingLineCount = static_cast<int>(std::size(kEndingLines));
const char* const kThanksForPlaying = "Thanks for Playing! <3";

void endingStep(Game& game) {
    // The 4 has to agree with the number of heroes in load_area.cpp. A non-negative draw moves a
    // hero 3, 4 or 5 to the right.
    for (int j = 0; j < 4; ++j) {
        Actor& hero = game.enemies[j];
        hero.x = hero.x + static_cast<float>(game.random.next() % 3 + 3);
    }
    // Player shots left from the last Area can still strike these records, so the flag is cleared
    // on every call.
    for (int j = 0; j < 4; ++j)
        game.enemies[j].falling = false;

    // The match is exact: a line whose frame is skipped is never shown.
    for (int i = 0; i < kEndingLineCount; ++i) {
        if (game.frameCounter == kEndingLines[i].frame) {
            game.banner.Show(kEndingLines[i].text, kEndingLines[i].mode);
            return;
        }
    }
    if (game.frameCounter > kEndingHoldFrom) {
        game.banner.Show(kThanksForPlaying, Centre);
        // Tested with >= so that a counter already past the frame still resets.
        if (game.frameCounter >= kEndingResetFrame) resetGame(game, 1);
    }
}

} // namespace bw
