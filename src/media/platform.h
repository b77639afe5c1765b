// Everything a platform supplies to the game, in one place. A new platform implements what
// this header declares, in a folder of its own that CMake picks (src/media/CMakeLists.txt):
//
//   x11/ + posix/   an X desktop on Linux: x11/ for the display, the window's watch and the
//                   session bus, posix/ for what any POSIX system shares (the clock, the
//                   script's wait, standard error, the process, the sound server's names);
//   windows/        a Windows desktop;
//   web/            a browser's page (emscripten, without SFML: packaging/web/web.cmake),
//                   answering part 1 and media.h itself, and what part 3 a page needs.
//
// Three parts:
//   1. The game's window (openMedia ... mediaCloseWindow): what main() and the frame step
//      call. On the desktop the SFML layer (sfml/) answers it for every desktop platform; a
//      platform without SFML answers it itself, with the rest of media.h.
//   2. The desktop under the SFML window (DesktopDisplay, WindowWatch): what the SFML layer
//      asks of an X or Windows desktop. Only a desktop the SFML layer runs on implements it.
//   3. The process, the clock, the script's wait, standard error and the sound's environment:
//      every platform.
// Calls that only tests and benchmarks need are in window_testing.h, apart from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "media/media.h"
#include "media/window_fit.h"

namespace bw {

// --- 1. The game's window ----------------------------------------------------------------

struct MediaDeleter {
    void operator()(Media* media) const;
};
using MediaPtr = std::unique_ptr<Media, MediaDeleter>;

// Opens the window "Brambleward" (640 x 480, or larger for a desktop with a scale factor,
// smaller on a screen smaller than that; see window_fit.h) and creates the media objects in
// the game's start-up order: the window and its 640 x 480 canvas, the picture slots and the
// reusable sprite, the text slots, the two fonts (both from "Eurostib.TTF"), the six sound
// buffers, the fire and pickup sounds and the music. Missing data files leave empty objects;
// the game runs on. Without an audio device the sound objects are left out and the game plays
// silently. Returns null, with a one-line reason in `error`, when there is no display to open
// a window on (checked before anything is created).
MediaPtr openMedia(std::string& error);

// Takes the next window event from the queue, mapped to the game's events; false when the
// queue is empty. The loss of the focus is reported only when the focus has really gone
// (not while another program grabs the keyboard for a moment), or when the window is hidden
// (minimised, or rolled up by the window manager) while it had the focus.
bool mediaPollEvent(Media& media, Event& event);
// The frame's held keys, X and the four arrows, from the window's key events taken so far:
// those down now and those pressed since the last frame, even if released again (none
// without the focus). A steady frame asks the display nothing for them.
HeldKeys mediaHeldKeys(Media& media);
// Shows the frame drawn since the last present, scaled into the window. While nobody can see
// the window, nothing is drawn or shown (the frame's drawing calls return at once), and the
// frames keep their pace.
void mediaPresent(Media& media);
// Whether the window can be seen, and frames are drawn and shown: false while it is hidden.
// It changes only as events are taken.
bool mediaWindowSeen(Media& media);
// Holds the desktop's screen saver off while `hold` is true and the window can be seen;
// otherwise lets it run. Called every frame; only a change reaches the desktop.
void mediaHoldScreenSaver(Media& media, bool hold);
// Closes the window; closing a closed window does nothing.
void mediaCloseWindow(Media& media);
// From now on, the media library's own reports stay off standard error: where none of the
// game's data was found, the game has said so in one line, and a report for each file it
// cannot load would say it again twenty times.
void mediaQuietLibraryReports();

// --- 2. The desktop under the SFML window --------------------------------------------------

// The desktop's handle of a window: an X window id, or a Windows window handle as a number.
using WindowId = unsigned long;

// The desktop the game's window opens on, asked before SFML is asked for a window (SFML aborts,
// crashes or opens a window it cannot draw into where no OpenGL window can be had), and held
// until the window is open.
class DesktopDisplay {
  public:
    virtual ~DesktopDisplay() = default;

    // The screen's colour depth in bits (16, 24, 30 ...): the depth to ask SFML for.
    virtual unsigned depth() const = 0;
    // The part of the screen the window opens on, in the desktop's pixels: the monitor holding
    // the pointer, else the primary one (on Windows, that monitor's work area).
    virtual PixelRect screenArea() const = 0;
    // The desktop's scale factor, a whole number of at least 1 (on X from GDK_SCALE or
    // Xft.dpi, on Windows the monitor's). A scale it finds unusable is said in a line on
    // standard error, and 1 or the next source serves.
    virtual int scale() const = 0;
    // Runs `create`, in which SFML creates the game's window (and its first OpenGL context),
    // so that the window appears at `place` from the start, where the desktop lets the
    // program place it, and so that a refusal the checks did not foresee ends the game with
    // one line.
    virtual void createWindow(PixelRect place, const std::function<void()>& create) = 0;
    // Settles the window just opened at `opening`: the window manager keeps it no smaller than
    // smallestWindowSize, and where the desktop placed it itself, it goes to the middle of
    // screenArea().
    virtual void settleWindow(WindowId window, PixelSize opening) = 0;
};

// Connects to the desktop and checks that an OpenGL window of the screen's depth can be had on
// it. Null, with a one-line reason in `error`, where none can. From then on, the desktop going
// away (an X server that ends) ends the game with one line and status 1.
std::unique_ptr<DesktopDisplay> openDesktopDisplay(std::string& error);

// The game's window among the desktop's other windows, watched while the game runs.
class WindowWatch {
  public:
    virtual ~WindowWatch() = default;

    // Takes what the desktop has reported since the last call, without waiting on it.
    virtual void update() = 0;
    // Whether nobody can see the window: minimised, or rolled up or hidden by the window
    // manager.
    virtual bool hidden() const = 0;
    // Whether key presses go to the window now (the window has the keyboard focus, or the
    // focus follows the pointer and the pointer is over it); while another program grabs the
    // keyboard for a moment, the focus stays where it was.
    virtual bool keyboardReaches() const = 0;
    // Gives the window its icon as task bars and window switchers read it, from `pixels`,
    // width x height RGBA, beyond what SFML does.
    virtual void setIcon(int width, int height, const unsigned char* pixels) = 0;
    // Holds the screen saver and the screen's power saving off, or lets them run again. Only a
    // change reaches the desktop; the hold ends with the watch in any case.
    virtual void holdScreenSaver(bool hold) = 0;
    // True once, the first time it is asked after another program has destroyed the window
    // (on X, a kill tool or a misbehaving window manager; on Windows no other process can):
    // the game then ends as on its close request, having said so in one line.
    virtual bool takeDestroyed() { return false; }
};

// Starts watching the game's window. Without a way to watch it, every answer is the harmless
// one: keys reach the window, it is seen, the screen saver runs.
std::unique_ptr<WindowWatch> watchWindow(WindowId window);

// The scaled picture put into the game's window by the desktop itself, beside OpenGL: the way
// for a software OpenGL, whose own scale pass costs several times a copy (sfml/window_picture.h).
// The rest of the window, around the picture, is filled black at each put.
class PictureCopy {
  public:
    virtual ~PictureCopy() = default;

    // Makes the picture width x height pixels (the earlier one let go); false when the
    // desktop refuses it.
    virtual bool resize(int width, int height) = 0;
    // The picture's pixels, 0xXXRRGGBB each, row y at pixels() + y * stride(); to be written
    // only after waitForDesktop.
    virtual std::uint32_t* pixels() const = 0;
    virtual std::ptrdiff_t stride() const = 0;
    // Waits until the desktop has taken the picture last put, so that it may be written again.
    virtual void waitForDesktop() = 0;
    // Puts the picture at `rect` in the window (of `window`'s size), the rest black; may
    // return before the desktop has taken it.
    virtual void put(PixelRect rect, PixelSize window) = 0;
};

// The way for the game's window, where the desktop has one that suits it; null otherwise, and
// OpenGL's way serves.
std::unique_ptr<PictureCopy> openPictureCopy(WindowId window);

// --- 3. The process, the clock, the script's wait, standard error, the sound ---------------

// Before anything else: on Windows, a game started from a console speaks to that console.
// Nothing on Linux.
void prepareGameProcess();
// The game's own executable, as the system knows it (where its data folder is looked for:
// data_folder.h); empty where the system does not tell.
std::filesystem::path executablePath();
// Tells the player why the game cannot start, `line` without the program's name, where no
// console shows standard error (on Windows a message box when standard error goes nowhere).
// The line itself is written to standard error by the caller, on every platform.
void showFatalMessage(const char* line);
// The same for a line of what the game does without (it runs on): its data not found.
void showWarningMessage(const char* line);

// Times in nanoseconds.
using ClockNs = std::int64_t;
// Now on the monotonic clock.
ClockNs monotonicNs();
// The CPU time the whole process (every thread) has used so far, user and system.
ClockNs processCpuNs();
// Readies the calling thread to sleep to its deadlines within microseconds (the timer slack,
// the high-resolution timer); called once, from the thread that runs the frames.
void prepareFrameSleep();
// Sleeps until `deadline` on the monotonic clock, costing no CPU meanwhile.
void sleepUntil(ClockNs deadline);

// A stream over a file or a pipe that, while it waits for more bytes, keeps doing something
// else: the game reads its input script through one (BRAMBLEWARD_INPUT_SCRIPT) and keeps
// taking its window's events meanwhile, so that the desktop and the programs talking to it
// never wait on a game that waits for its next line.
class WaitingInput : public std::streambuf {
  public:
    // Opens `path` for reading (a pipe: without waiting for its writer). Check isOpen().
    explicit WaitingInput(const char* path, std::function<void()> whileWaiting);
    ~WaitingInput() override;
    WaitingInput(const WaitingInput&) = delete;
    WaitingInput& operator=(const WaitingInput&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void setWhileWaiting(std::function<void()> whileWaiting) {
        whileWaiting_ = std::move(whileWaiting);
    }

  protected:
    int_type underflow() override;

  private:
    int fd_ = -1;
    bool received_ = false; // whether anything has been read yet
    std::function<void()> whileWaiting_;
    char buffer_[4096];
};

// Standard error, sent to a file of its own while it lives (the sound libraries write their
// reports straight to it), and then put back; release() gives what was written meanwhile.
// Without a file to hold it in, nothing is held and standard error stays as it is.
class HeldStandardError {
  public:
    HeldStandardError();
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    ~HeldStandardError() { restore(); }

    // Puts standard error back and returns what was written to it meanwhile.
    std::string release();

  private:
    void restore();

    int file_ = -1;
    int saved_ = -1;
};

// A yes-or-no question asked in a copy of this process made for it (POSIX), so that whatever
// answering it sets up for good stays in the copy: OpenAL settles on its first use which sound
// servers it can play through, once for the whole process, and never plays through one that
// was not up then. The copy does nothing but answer, and ends. On Windows, where nothing of
// the kind is settled, the question is asked in this process.
class QuestionApart {
  public:
    using Question = bool (*)();
    QuestionApart() = default;
    QuestionApart(const QuestionApart&) = delete;
    QuestionApart& operator=(const QuestionApart&) = delete;
    ~QuestionApart(); // a question still being answered is ended

    // The answer once there is one, asking first unless the question is being answered; never
    // waits. A question unanswered after `patience` is ended, and its answer is no.
    std::optional<bool> poll(Question question, ClockNs patience);
    // Asks and waits for the answer, at most `patience` (then no).
    bool ask(Question question, ClockNs patience);
    // Whether a question is being answered.
    bool asking() const { return process_ > 0; }

  private:
    int process_ = -1;
    ClockNs started_ = 0;
};

// Makes the game's sound known to the desktop for what it is, before the first sound object
// opens the audio device: the sound server's mixers show it as "Brambleward" with the
// installed icon, as a game's sound (a value the player has set stays). Under SFML 2 it also
// lets OpenAL's stream follow the default output device where the player has no OpenAL
// configuration of their own, and keeps OpenAL's log off standard error unless the player
// asks for it (the game says itself what it finds about the device).
void prepareAudioEnvironment();

} // namespace bw
