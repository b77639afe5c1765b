// Figures for the SFML media layer, run on a display (./bench starts Xvfb, where OpenGL is
// Mesa's software renderer) with the data folder as the working directory:
//   - opening the window (with its OpenGL context, fonts and sounds) and the game's start-up;
//   - Area loads: the first load of each Area's pictures (files read, textures uploaded) and
//     repeat loads when every texture is already there;
//   - one drawn frame in the heaviest state: runFrame, then the present, then glFinish so
//     that the software renderer's work is counted in full; no frame limit, no vsync.
//   - the same frame without the player shots, for comparison;
//   - the same frame in larger windows, the 640 x 480 picture scaled into them: 1280 x 960 (2x,
//     nearest sampling), 1440 x 1080 (2.25x, sharp bilinear, as maximised on a 1920 x 1080
//     screen), 1920 x 1080 (the same picture between bars), 1920 x 1440 and 2560 x 1440 (3x)
//     and 3840 x 2160 (4.5x, sharp bilinear, 2880 x 2160 between bars), each with the CPU
//     time of a frame (all threads: the software renderer's too) and, beside it, the minimal
//     quad's at the same place: the least a present there can cost OpenGL. The screen should
//     hold them (./bench's is 3840 x 2160).
// Prints one figure a line, "name value...", times in milliseconds.
//
// Usage: brambleward_draw_bench [FRAMES]   (drawn frames to time, 600 by default)
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "heavy_state.h"
#include "media/platform.h"
#include "media/window_fit.h"
#include "media/window_testing.h"

// Last: Xlib's macros (None, Bool ...) would clash with names above.
#include <GL/glx.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nearest-rank percentile of sorted samples.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

// "name median p25 p75 p99 max min count"
void printSummary(const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s %.4f %.4f %.4f %.4f %.4f %.4f %zu\n", name, percentile(samples, 50),
                percentile(samples, 25), percentile(samples, 75), percentile(samples, 99),
                samples.empty() ? 0.0 : samples.back(), samples.empty() ? 0.0 : samples.front(),
                samples.size());
}

void drainEvents(bw::Media& media) {
    bw::Event event;
    while (bw::mediaPollEvent(media, event)) {
    }
}

// Loads Area `area` the way the game does after an Area is cleared; returns the time taken.
double timeAreaLoad(bw::Game& game, bw::Media& media, int area) {
    game.gameState = bw::AreaCleared;
    game.areaNumber = area - 1;
    const auto start = Clock::now();
    bw::runFrame(game, media, {});
    return msSince(start);
}

int liveShots(const bw::Game& game) {
    return static_cast<int>(std::count_if(game.playerShots.begin(), game.playerShots.end(),
                                          [](const bw::Projectile& p) { return p.live; }));
}

double cpuMs(bw::ClockNs ns, std::size_t frames) {
    return frames == 0 ? 0.0 : static_cast<double>(ns) / 1e6 / static_cast<double>(frames);
}

const char* filterName(bw::PictureFilter filter) {
    switch (filter) {
    case bw::PictureFilter::Nearest:
        return "nearest";
    case bw::PictureFilter::SharpBilinear:
        return "sharp_bilinear";
    case bw::PictureFilter::Smooth:
        return "smooth";
    }
    return "?";
}

// The least a present of the 640 x 480 picture at its place in a larger window can cost: one
// 640 x 480 texture drawn there with nearest sampling by OpenGL's fixed pipeline, nothing
// cleared, the buffers swapped and the drawing finished. A minimal OpenGL program of its own
// in the game's window: its own connection to the X server and its own context, made current
// only for its frames, so that SFML's contexts and their state stay as SFML left them.
class MinimalQuad {
  public:
    explicit MinimalQuad(unsigned long window) : window_(window) {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        XVisualInfo wanted{};
        wanted.visualid = XVisualIDFromVisual(attributes.visual);
        int count = 0;
        XVisualInfo* visual = XGetVisualInfo(display_, VisualIDMask, &wanted, &count);
        if (visual) {
            context_ = glXCreateContext(display_, visual, nullptr, True);
            XFree(visual);
        }
        if (!context_) return;
        Current saved;
        glXMakeCurrent(display_, window_, context_);
        std::vector<unsigned char> pixels(std::size_t{bw::kPictureWidth} * bw::kPictureHeight * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 7 % 251); // anything but one colour
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bw::kPictureWidth, bw::kPictureHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
    }
    ~MinimalQuad() {
        if (context_) glXDestroyContext(display_, context_);
        if (display_) XCloseDisplay(display_);
    }
    MinimalQuad(const MinimalQuad&) = delete;
    MinimalQuad& operator=(const MinimalQuad&) = delete;

    bool works() const { return context_ != nullptr; }

    void present(unsigned width, unsigned height, const bw::PixelRect& r) {
        if (!context_) return;
        Current saved;
        glXMakeCurrent(display_, window_, context_);
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, height, 0, -1, 1);
        const auto x0 = static_cast<float>(r.x);
        const auto y0 = static_cast<float>(r.y);
        const auto x1 = static_cast<float>(r.x + r.width);
        const auto y1 = static_cast<float>(r.y + r.height);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(x0, y0);
        glTexCoord2f(1, 0);
        glVertex2f(x1, y0);
        glTexCoord2f(1, 1);
        glVertex2f(x1, y1);
        glTexCoord2f(0, 1);
        glVertex2f(x0, y1);
        glEnd();
        glXSwapBuffers(display_, window_);
        glFinish();
    }

  private:
    // The context current when it was made, made current again when it goes.
    struct Current {
        Display* display = glXGetCurrentDisplay();
        GLXDrawable draw = glXGetCurrentDrawable();
        GLXDrawable read = glXGetCurrentReadDrawable();
        GLXContext context = glXGetCurrentContext();
        ~Current() {
            if (display) glXMakeContextCurrent(display, draw, read, context);
        }
    };

    Display* display_ = nullptr;
    Window window_ = 0;
    GLXContext context_ = nullptr;
    GLuint texture_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 600;

    auto start = Clock::now();
    std::string error;
    bw::MediaPtr media = bw::openMedia(error);
    if (!media) {
        std::fprintf(stderr, "brambleward_draw_bench: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    std::printf("open_window_ms %.3f\n", msSince(start));
    std::printf("renderer %s | %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    auto game = std::make_unique<bw::Game>();
    start = Clock::now();
    bw::startUp(*game, *media);
    std::printf("start_up_ms %.3f\n", msSince(start));

    // The very first draw and present make the software renderer set up its drawing code,
    // which would otherwise be counted against Area 1's load: the title picture is drawn
    // and presented once on its own, as the game's first frame does before loading Area 1.
    start = Clock::now();
    bw::mediaDrawSprite(*media, game->titleSprite);
    bw::mediaPresent(*media);
    std::printf("first_present_ms %.3f\n", msSince(start));

    // First loads: every picture of an Area is read and uploaded the first time it is needed.
    for (int area = 1; area <= 5; ++area)
        std::printf("first_load_area %d %.3f\n", area, timeAreaLoad(*game, *media, area));

    // Repeat loads: every texture is there; the records only take their pictures again.
    std::vector<double> repeat;
    for (int round = 0; round < 20; ++round)
        for (int area = 1; area <= 5; ++area)
            repeat.push_back(timeAreaLoad(*game, *media, area));
    printSummary("repeat_load_ms", repeat);

    // The heaviest state, in Area 4 (six enemies), firing. The state is put back every 100
    // frames, outside the timing, before any shot reaches a target.
    timeAreaLoad(*game, *media, 4);
    bw::FrameInput input{};
    input.held.fire = true;
    std::vector<double> frame;
    std::vector<double> logic;
    std::vector<double> present;
    int fewestShots = bw::kPlayerShots;
    const int warmUp = 30;
    for (int i = -warmUp; i < frames; ++i) {
        if ((i + warmUp) % 100 == 0) bw::bench::makeHeaviestState(*game);
        drainEvents(*media);
        fewestShots = std::min(fewestShots, liveShots(*game));
        const auto t0 = Clock::now();
        bw::runFrame(*game, *media, input);
        const auto t1 = Clock::now();
        bw::mediaPresent(*media);
        glFinish();
        const auto t2 = Clock::now();
        if (i < 0) continue;
        frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        present.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("heaviest_state live_shots>=%d enemies=%d boss=%d state=%d\n", fewestShots,
                game->enemyCount, game->boss.alive ? 1 : 0, game->gameState);
    printSummary("frame_ms", frame);
    printSummary("frame_run_ms", logic);
    printSummary("frame_present_ms", present);

    // The same field without a single player shot: what the 640 shot sprites cost at most, and
    // so the most that batching them into one draw could save.
    input.held.fire = false;
    std::vector<double> bare;
    for (int i = -warmUp; i < frames / 2; ++i) {
        if ((i + warmUp) % 100 == 0) {
            bw::bench::makeHeaviestState(*game);
            for (auto& shot : game->playerShots)
                shot.live = false;
        }
        drainEvents(*media);
        const auto t0 = Clock::now();
        bw::runFrame(*game, *media, input);
        bw::mediaPresent(*media);
        glFinish();
        if (i >= 0) bare.push_back(msSince(t0));
    }
    printSummary("frame_no_shots_ms", bare);

    // Larger windows: the frame is drawn at 640 x 480 as before, and its present scales it.
    // Beside each, the least a present of the picture at that place can cost: the minimal
    // quad (see MinimalQuad).
    input.held.fire = true;
    MinimalQuad quad(bw::mediaWindowId(*media));
    if (!quad.works())
        std::fprintf(stderr, "brambleward_draw_bench: no OpenGL context for the minimal quad\n");
    struct WindowSize {
        unsigned width;
        unsigned height;
    };
    for (const WindowSize size :
         {WindowSize{1280, 960}, WindowSize{1440, 1080}, WindowSize{1920, 1080},
          WindowSize{1920, 1440}, WindowSize{2560, 1440}, WindowSize{3840, 2160}}) {
        bw::mediaSetWindowSize(*media, size.width, size.height);
        const bw::PicturePlacement placed =
            bw::placePicture({static_cast<int>(size.width), static_cast<int>(size.height)});
        const bw::PixelRect& r = placed.rect;
        std::printf("window %ux%u picture %dx%d+%d+%d scale %.4g %s\n", size.width, size.height,
                    r.width, r.height, r.x, r.y, static_cast<double>(r.width) / bw::kPictureWidth,
                    filterName(placed.filter));
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        std::vector<double> scaled;
        bw::ClockNs cpu = 0;
        for (int i = -warmUp; i < frames / 2; ++i) {
            if ((i + warmUp) % 100 == 0) bw::bench::makeHeaviestState(*game);
            drainEvents(*media);
            const auto t0 = Clock::now();
            const bw::ClockNs cpu0 = bw::processCpuNs();
            bw::runFrame(*game, *media, input);
            bw::mediaPresent(*media);
            glFinish();
            if (i >= 0) {
                scaled.push_back(msSince(t0));
                cpu += bw::processCpuNs() - cpu0;
            }
        }
        printSummary(("frame_" + name + "_ms").c_str(), scaled);
        std::printf("frame_cpu_%s_ms %.4f\n", name.c_str(), cpuMs(cpu, scaled.size()));

        std::vector<double> quadFrames;
        cpu = 0;
        for (int i = -warmUp; i < frames / 2; ++i) {
            drainEvents(*media);
            const auto t0 = Clock::now();
            const bw::ClockNs cpu0 = bw::processCpuNs();
            quad.present(size.width, size.height, r);
            if (i >= 0) {
                quadFrames.push_back(msSince(t0));
                cpu += bw::processCpuNs() - cpu0;
            }
        }
        printSummary(("quad_" + name + "_ms").c_str(), quadFrames);
        std::printf("quad_cpu_%s_ms %.4f\n", name.c_str(), cpuMs(cpu, quadFrames.size()));
    }

    bw::shutDown(*game, *media);
    bw::mediaCloseWindow(*media);
    game.reset();
    media.reset();
    return 0;
}
