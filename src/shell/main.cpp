// The game: open the window, start up, run the main loop at 60 frames per second, shut
// down. It reads its data files from the working directory. Its only arguments are --help
// and --version (shell/command_line.h), answered before anything is opened.
//
// Three environment variables exist for measuring the game, and change nothing without
// them:
//   BRAMBLEWARD_PACING_LOG=<file>  writes, for every frame, the time its present returned and
//                                  the time its wait for the deadline ended (steady clock,
//                                  ns), one frame a line; with SFML's limiter the wait lies
//                                  inside the present and the two are the same;
//   BRAMBLEWARD_LIMITER=sfml       paces with SFML's own frame-rate limit instead of ours;
//   BRAMBLEWARD_QUIT_AFTER=<n>     closes the game after n frames, as Escape would.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "media/sfml_media.h"
#include "shell/command_line.h"
#include "shell/events.h"
#include "shell/game.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the main loop at 60 frames per second: after the present, wait until the frame's
// deadline; each deadline lies exactly 1/60 s after the previous one, so the small
// overshoots of the waits do not add up. A frame that runs past its deadline is not made up
// for: the next deadline counts from now and the game runs slower for that frame, as the
// game's speed is tied to its frame rate.
//
// The limit of 60 is kept by this limiter rather than by SFML's setFramerateLimit, which
// restarts its clock after every sleep, so that every sleep's overshoot is added to the
// period and the game runs measurably slow (about 59.3 frames per second).
class FrameLimiter {
  public:
    static constexpr Clock::duration kPeriod =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    // The sleep ends this long before the deadline; the rest is a short yielding wait, as a
    // sleep may overshoot by a good fraction of a millisecond.
    static constexpr Clock::duration kSpinMargin = std::chrono::microseconds(1500);

    void start() { deadline_ = Clock::now() + kPeriod; }

    void waitForDeadline() {
        Clock::time_point now = Clock::now();
        if (now >= deadline_) {
            deadline_ = now + kPeriod; // late: nothing caught up
            return;
        }
        if (deadline_ - now > kSpinMargin) std::this_thread::sleep_until(deadline_ - kSpinMargin);
        while (Clock::now() < deadline_)
            std::this_thread::yield();
        deadline_ += kPeriod;
    }

  private:
    Clock::time_point deadline_{};
};

// Writes one present time per line. The file is buffered so that a frame only copies a
// number into memory.
class PacingLog {
  public:
    explicit PacingLog(const char* path) {
        if (!path || !*path) return;
        file_ = std::fopen(path, "w");
        if (!file_) {
            std::fprintf(stderr, "brambleward: cannot write the pacing log \"%s\"\n", path);
            return;
        }
        std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    }
    ~PacingLog() {
        if (file_) std::fclose(file_);
    }
    PacingLog(const PacingLog&) = delete;
    PacingLog& operator=(const PacingLog&) = delete;

    static long long nowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    }
    bool enabled() const { return file_ != nullptr; }
    void frame(long long presentedNs, long long pacedNs) {
        if (file_) std::fprintf(file_, "%lld %lld\n", presentedNs, pacedNs);
    }

  private:
    static constexpr std::size_t kBufferSize = 1 << 16;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBufferSize);
    std::FILE* file_ = nullptr;
};

// BRAMBLEWARD_QUIT_AFTER as a frame count; 0 when unset or not a positive number.
long quitAfterFrames() {
    const char* value = std::getenv("BRAMBLEWARD_QUIT_AFTER");
    if (!value || !*value) return 0;
    char* end = nullptr;
    const long frames = std::strtol(value, &end, 10);
    if (*end != '\0' || frames <= 0) {
        std::fprintf(stderr,
                     "brambleward: ignoring BRAMBLEWARD_QUIT_AFTER=\"%s\": not a frame count\n",
                     value);
        return 0;
    }
    return frames;
}

bool useLibraryLimiter() {
    const char* value = std::getenv("BRAMBLEWARD_LIMITER");
    return value && std::strcmp(value, "sfml") == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const int status = bw::commandLineExitStatus(argc, argv); status >= 0) return status;

    std::string error;
    bw::MediaPtr media = bw::openSfmlMedia(error);
    if (!media) {
        std::fprintf(stderr, "brambleward: cannot open a window: %s\n", error.c_str());
        return 1;
    }

    const long quitAfter = quitAfterFrames();
    const bool libraryLimiter = useLibraryLimiter();
    PacingLog pacingLog(std::getenv("BRAMBLEWARD_PACING_LOG"));
    if (libraryLimiter) bw::mediaSetLibraryFrameLimit(*media, 60);

    // The game state is large (every record of the game); it lives on the heap.
    auto game = std::make_unique<bw::Game>();
    bw::startUp(*game, *media);

    auto poll = [&media](bw::Event& event) { return bw::mediaPollEvent(*media, event); };
    FrameLimiter limiter;
    limiter.start();
    long frames = 0;
    while (game->windowOpen) {
        bw::FrameInput input;
        input.event = bw::takeFrameEvent(poll);
        input.held = bw::mediaHeldKeys(*media);
        bw::runFrame(*game, *media, input);
        bw::mediaPresent(*media);
        const long long presentedNs = pacingLog.enabled() ? PacingLog::nowNs() : 0;
        if (quitAfter > 0 && ++frames >= quitAfter) game->windowOpen = false;
        if (!libraryLimiter) limiter.waitForDeadline();
        if (pacingLog.enabled()) {
            pacingLog.frame(presentedNs, libraryLimiter ? presentedNs : PacingLog::nowNs());
        }
    }

    bw::shutDown(*game, *media); // stops the music
    bw::mediaCloseWindow(*media);
    // Release in the reverse order of creation: the game's records, then the sounds, buffers,
    // fonts, pictures and the window.
    game.reset();
    media.reset();
    return 0;
}
