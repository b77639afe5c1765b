// The closing scene after the fifth Area: the four heroes drift across the field while
// the ending is told, then the credits and a thank-you, and the game resets to the title.
#include "areas/areas.h"
#include "areas/timetables.h"
#include "shell/game.h"

namespace bw {

const StoryLine kEndingLines[] = {
    {20, "The barrier scroll was activated,...", Ticker},
    {180, "creating a massive blanket of energy.", Ticker},
    {340, "The mages of the Firefly Clan...", Ticker},
    {500, "worked together to lift the blanket...", Ticker},
    {660, "overtop the entire atomie land.", Ticker},
    {820, "Ivette returned home, ...", Ticker},
    {980, "to the Ladybug Clan's village.", Ticker},
    {1140, "Anisse is training with her daggers...", Ticker},
    {1300, "at the Snow Fortress.", Ticker},
    {1460, "Othero left the clan village...", Ticker},
    {1620, "to seek adventure elsewhere.", Ticker},
    {1780, "After this brambleward, all the atomies are safe.", Centre},
    {1940, "The End", Centre},
    {2100, "Programming, Graphics, Sound:\n\nthe Brambleward team", Centre},
    {2360,
     "Many Special Thanks To:\n"
     "* the SFML project (www.sfml-dev.org)\n"
     "* Christian Robertson and Google (Roboto)\n"
     "* the Debian project",
     Centre},
};
const int kEndingLineCount = sizeof(kEndingLines) / sizeof(kEndingLines[0]);
const char* const kThanksForPlaying = "Thanks for Playing! <3";

void endingStep(Game& game) {
    for (int j = 0; j < 4; ++j) {
        Actor& hero = game.enemies[j];
        hero.x = hero.x + static_cast<float>(game.random.next() % 3 + 3);
    }
    for (int j = 0; j < 4; ++j)
        game.enemies[j].falling = false;

    for (int i = 0; i < kEndingLineCount; ++i) {
        if (game.frameCounter == kEndingLines[i].frame) {
            game.banner.Show(kEndingLines[i].text, kEndingLines[i].mode);
            return;
        }
    }
    if (game.frameCounter > kEndingHoldFrom) {
        game.banner.Show(kThanksForPlaying, Centre);
        if (game.frameCounter >= kEndingResetFrame) {
            game.player.falling = false;
            game.score = 0;
            game.frameCounter = 0;
            game.lives = 3;
            game.areaNumber = 1;
            game.boss.alive = false;
            game.weaponLevel = 0;
            game.banner.Show(" ", Centre);
            game.gameState = Restart;
        }
    }
}

} // namespace bw
