// brambleward-snapshots: a test tool, not the player's game. It opens the real window through
// the SFML media layer and runs the game's own frames with the keys of the autoplay player, as
// fast as the machine allows (no frame limiter), so that the real drawing of every Area can be
// looked at: the title, Area 1's story at its longest line, each Area in play and in its boss
// fight, and the closing scene with its last lines and credits.
//
// Instead of playing through the whole game, each Area starts from a fresh game that is sent
// to it the way the game moves on after a cleared Area (areaNumber is set to the Area before
// and the state to AreaCleared: the next frame loads the Area). From there every frame runs in
// full but for the drawing: only the frames that are photographed are drawn and presented
// (each is one frame more, run with drawing on, after the moment was reached).
//
// At each such frame the tool presents the picture, prints "SHOT <name>" on standard output
// and waits for one line on standard input before it goes on (the script takes the screenshot
// meanwhile). It ends after "DONE", or with "FAIL <reason>" and status 1 when the game did not
// reach the situation it wanted (a game over, or too many frames). Run it in the data folder.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "autoplay.h"
#include "media/platform.h"
#include "media/window_testing.h"
#include "game/game.h"

namespace {

// More frames than any of the waits below needs: the boss is in by frame 6600 of its Area.
constexpr int kFrameLimit = 9000;

struct Snapshots {
    bw::Media& media;
    std::unique_ptr<bw::Game> game = std::make_unique<bw::Game>();
    long long frames = 0; // every frame run, for the report at the end

    void drainEvents() {
        bw::Event event;
        while (bw::mediaPollEvent(media, event)) {
        }
    }

    // One frame of the game with the autoplay player's keys (none on the title screen).
    void frame(bool autoplay) {
        bw::FrameInput input{};
        if (autoplay) {
            const bw::test::AutoplayChoice choice = bw::test::autoplayChoose(*game);
            input.event = choice.event;
            input.held = choice.held;
        }
        bw::runFrame(*game, media, input);
        ++frames;
        if (frames % 64 == 0) drainEvents();
    }

    // Runs one more frame, drawn, shows it and waits until the script has taken its
    // screenshot.
    bool shot(const std::string& name, bool autoplay = false) {
        bw::mediaSetDrawing(media, true);
        frame(autoplay);
        bw::mediaPresent(media);
        bw::mediaSetDrawing(media, false);
        drainEvents();
        std::printf("SHOT %s area=%d state=%d frame=%d score=%d lives=%d enemies=%d boss=%d "
                    "boss_x=%.3f boss_y=%.3f boss_hp=%d\n",
                    name.c_str(), game->areaNumber, game->gameState, game->frameCounter,
                    game->score, game->lives, aliveEnemies(), game->boss.alive ? 1 : 0,
                    static_cast<double>(game->boss.x), static_cast<double>(game->boss.y),
                    game->boss.hitPoints);
        std::fflush(stdout);
        char line[64];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    }

    int aliveEnemies() const {
        int alive = 0;
        for (int j = 0; j < game->enemyCount; ++j)
            alive += game->enemies[j].alive ? 1 : 0;
        return alive;
    }

    // A fresh game (start-up and its first frame, which loads Area 1 behind the title), sent
    // on to `area` as a cleared Area before it would be.
    void freshGameAt(int area) {
        bw::startUp(*game, media);
        frame(false);
        if (area > 1) {
            game->areaNumber = area - 1;
            game->gameState = bw::AreaCleared;
            frame(false);
        }
    }

    // Runs autoplay frames in Area `area` until `ready` holds; false (with a FAIL line) when the
    // Area was lost or left, or the wait ran out.
    template <class Ready> bool playUntil(const char* what, int area, Ready ready) {
        for (int i = 0; i < kFrameLimit; ++i) {
            if (ready()) return true;
            if (game->gameState == bw::GameOver || game->gameState == bw::Restart) {
                std::printf("FAIL %s: the game was lost in Area %d at frame %d\n", what,
                            game->areaNumber, game->frameCounter);
                return false;
            }
            if (game->areaNumber != area) {
                std::printf("FAIL %s: Area %d was over before (now in Area %d)\n", what, area,
                            game->areaNumber);
                return false;
            }
            frame(true);
        }
        std::printf("FAIL %s: not reached within %d frames (state %d, frame %d)\n", what,
                    kFrameLimit, game->gameState, game->frameCounter);
        return false;
    }

    bool run() {
        // The title screen: the second frame (the first also loads Area 1).
        freshGameAt(1);
        frame(false);
        if (!shot("title")) return false;
        // Space starts Area 1's story; its longest centred line comes at frame 820.
        bw::FrameInput space{};
        space.event = {bw::EventKind::KeyPress, bw::Key::Space};
        bw::runFrame(*game, media, space);
        ++frames;
        if (!runTo("story", 826) || !shot("area1-story")) return false;

        for (int area = 1; area <= 5; ++area) {
            freshGameAt(area);
            const std::string name = "area" + std::to_string(area);
            // In play, well after the story, with enemies on the field.
            if (!playUntil("play", area, [&] {
                    return game->gameState == bw::Play && game->frameCounter >= 2000 &&
                           aliveEnemies() >= 2;
                })) {
                return false;
            }
            if (!shot(name + "-play", true)) return false;
            // The boss fight with (nearly) the whole boss inside the window: it enters at x 640
            // and crawls left; hits push it back while it is left of 400. A strong weapon may
            // bring it down before it gets there: then it is taken with a quarter of its hit points
            // left.
            if (!playUntil("boss", area, [&] {
                    const bw::Actor& boss = game->boss;
                    return game->gameState == bw::BossFight && boss.alive && !boss.falling &&
                           (boss.x <= 400 || boss.hitPoints <= area * 250);
                })) {
                return false;
            }
            if (!shot(name + "-boss", true)) return false;
        }

        // The closing scene: sent on from Area 5, it loads in place of a sixth Area. At frame
        // 60 the heroes drift over the field and the first line runs in. No key is held: the
        // player's character is not shown here.
        freshGameAt(6);
        if (game->gameState != bw::Ending) {
            std::printf("FAIL ending: state %d after Area 5\n", game->gameState);
            return false;
        }
        while (game->frameCounter < 60)
            frame(false);
        if (!shot("ending")) return false;
        // Its last lines, a few frames after each comes: the last line of the story, the
        // credits, the thanks and, held to the end, "Thanks for Playing! <3".
        const std::pair<const char*, int> lastLines[] = {{"ending-safe", 1786},
                                                         {"ending-credits", 2106},
                                                         {"ending-thanks", 2366},
                                                         {"ending-thanks-for-playing", 2640}};
        for (const auto& [name, at] : lastLines) {
            if (!runTo(name, at) || !shot(name)) return false;
        }
        return true;
    }

    // Runs frames without keys until the frame counter reaches `at`; false (with a FAIL line)
    // when the state changes on the way.
    bool runTo(const char* what, int at) {
        const int state = game->gameState;
        while (game->frameCounter < at) {
            frame(false);
            if (game->gameState != state) {
                std::printf("FAIL %s: the state changed to %d at frame %d\n", what, game->gameState,
                            game->frameCounter);
                return false;
            }
        }
        return true;
    }
};

} // namespace

int main() {
    std::string error;
    bw::MediaPtr media = bw::openMedia(error);
    if (!media) {
        std::printf("FAIL cannot open a window: %s\n", error.c_str());
        return 1;
    }
    bw::mediaSetDrawing(*media, false); // drawn only for the screenshots
    Snapshots snapshots{*media};
    const bool done = snapshots.run();
    std::printf("%s frames=%lld\n", done ? "DONE" : "STOPPED", snapshots.frames);
    std::fflush(stdout);
    bw::shutDown(*snapshots.game, *media);
    bw::mediaCloseWindow(*media);
    snapshots.game.reset();
    media.reset();
    return done ? 0 : 1;
}
