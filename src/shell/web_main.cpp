// The game in a browser's page: the page (packaging/web/index.html) has written the data pack
// into the game's file system, in /data, before it starts the game. It opens the page's
// canvas, starts up, and runs the frames from the browser's animation frames at 60 a second
// on the page's clock, whatever the display's refresh rate (media/animation_frames.h): each
// animation frame runs the frames due by then, a few at most after a stall; a hidden page runs
// none, and once it is shown again none catch up. Escape ends the game as on the desktop
// (the music stops, the frames stop), and the page is told (Module.bramblewardClosed) so that
// it says so.
//
// Its one argument, --frame-log (the page passes it when opened with ?framelog), keeps the
// frame log's line of the latest frame, "FRAME STATE AREA X Y SHOTS" (shell/frame_log.h), in
// window.bramblewardFrameLog, for tests to wait on.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "game/game.h"
#include "media/animation_frames.h"
#include "media/data_folder.h"
#include "media/platform.h"
#include "shell/frame_log.h"
#include "shell/frame_step.h"

namespace {

// What the page is told, in its own JavaScript.
EM_JS(void, pageFrameLog, (const char* line), { window.bramblewardFrameLog = UTF8ToString(line); });
EM_JS(void, pageGameClosed, (), {
    if (Module.bramblewardClosed) Module.bramblewardClosed();
});
EM_JS(void, pageNoWebGL, (), {
    if (Module.bramblewardNoWebGL) Module.bramblewardNoWebGL();
});

// Everything the running game keeps between the page's callbacks.
struct PageGame {
    bw::RunSwitches switches;
    bw::MediaPtr media;
    std::unique_ptr<bw::Game> game;
    std::optional<bw::GameRun> run;
    bw::AnimationFramePacer pacer;
    bool frameLog = false;
    bool hidden = false; // the page is hidden: no frames run
    char line[bw::kFrameLogLineSize] = "";
};

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    PageGame& page = *static_cast<PageGame*>(data);
    page.hidden = e->hidden;
    // Shown again, the count of the frames starts afresh: none catch up.
    if (!e->hidden) page.pacer.restart();
    return EM_FALSE;
}

void publishFrameLog(PageGame& page) {
    bw::frameLogLine(page.line, sizeof page.line, page.run->frames, *page.game);
    pageFrameLog(page.line);
}

// The game has ended: shutdown stops the music, the canvas closes, and the page is told.
void endGame(PageGame* page) {
    bw::shutDown(*page->game, *page->media);
    bw::mediaCloseWindow(*page->media);
    // Released in the reverse order of creation: the game's records, then the media.
    page->run.reset();
    page->game.reset();
    page->media.reset();
    delete page;
    pageGameClosed();
}

EM_BOOL animationFrame(double timeMs, void* data) {
    PageGame& page = *static_cast<PageGame*>(data);
    if (page.hidden) {
        page.pacer.restart();
        return EM_TRUE;
    }
    const int due = page.pacer.framesDue(static_cast<bw::ClockNs>(timeMs * 1e6));
    for (int i = 0; i < due; ++i) {
        if (!page.game->windowOpen || !bw::stepFrame(*page.run)) break;
        if (page.frameLog) publishFrameLog(page);
    }
    if (page.game->windowOpen) return EM_TRUE;
    endGame(&page);
    return EM_FALSE;
}

} // namespace

int main(int argc, char** argv) {
    auto* page = new PageGame;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame-log") == 0) {
            page->frameLog = true;
        } else {
            std::fprintf(stderr, "brambleward: ignoring the argument \"%s\"\n", argv[i]);
        }
    }
    if (const std::string looked = bw::enterDataFolder(bw::executablePath()); !looked.empty()) {
        std::fprintf(stderr, "brambleward: %s\n", looked.c_str());
        bw::showWarningMessage(looked.c_str());
        bw::mediaQuietLibraryReports();
    }
    page->switches = bw::readRunSwitches();

    std::string error;
    page->media = bw::openMedia(error);
    if (!page->media) {
        std::fprintf(stderr, "brambleward: cannot open a window: %s\n", error.c_str());
        bw::showFatalMessage(("cannot open a window: " + error).c_str());
        delete page;
        pageNoWebGL();
        return 1;
    }
    // The game state is large (every record of the game); it lives on the heap.
    page->game = std::make_unique<bw::Game>();
    page->run.emplace(*page->game, *page->media, page->switches, nullptr);
    bw::startUp(*page->game, *page->media);

    EmscriptenVisibilityChangeEvent status{};
    page->hidden =
        emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
    emscripten_set_visibilitychange_callback(page, EM_FALSE, onVisibility);
    emscripten_request_animation_frame_loop(animationFrame, page);
    return 0;
}
