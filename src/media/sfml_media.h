// The window side of the SFML media layer: what main() needs beyond media.h to open the
// window, read the keyboard, present a frame and close again. No SFML type appears here,
// so main() and everything else stay free of SFML headers.
#pragma once

#include <memory>
#include <string>

#include "media/media.h"

namespace bw {

struct MediaDeleter {
    void operator()(Media* media) const;
};
using MediaPtr = std::unique_ptr<Media, MediaDeleter>;

// Opens the window "Brambleward" (640 x 480, or larger for a desktop with a scale factor,
// smaller on a screen smaller than that; see window_fit.h) and creates the media objects in
// the game's start-up order: the window and its 640 x 480 canvas, the picture slots and the
// reusable sprite, the text slots, the two fonts (both from "Eurostib.TTF"), the six sound buffers,
// the fire and pickup sounds and the music. Missing data files leave empty objects; the game runs
// on. Without an audio device the sound objects are left out and the game plays silently. Returns
// null, with a one-line reason in `error`, when there is no display to open a window on (checked
// before anything is created, as SFML aborts the process in that case).
MediaPtr openSfmlMedia(std::string& error);

// Takes the next window event from the queue, mapped to the game's events; false when the
// queue is empty. The loss of the focus is reported only when the focus has really gone
// (not while another program grabs the keyboard for a moment), or when the window is hidden
// (minimised, or rolled up by the window manager) while it had the focus.
bool mediaPollEvent(Media& media, Event& event);
// The keys held down right now: X and the four arrows (none without the focus).
HeldKeys mediaHeldKeys(Media& media);
// Shows the frame drawn since the last present, scaled into the window. While nobody can see
// the window, nothing is drawn or shown (the frame's drawing calls return at once), and the
// frames keep their pace.
void mediaPresent(Media& media);
// Whether the window can be seen, and frames are drawn and shown: false while it is hidden.
// It changes only as events are taken.
bool mediaWindowSeen(Media& media);
// Holds the desktop's screen saver off while `hold` is true and the window can be seen;
// otherwise lets it run. Called every frame; only a change reaches the X server.
void mediaHoldScreenSaver(Media& media, bool hold);
// Switches SFML's own frame-rate limit on (60) or off (0). The game keeps its pace with its
// own limiter; this is for measuring the two against each other.
void mediaSetLibraryFrameLimit(Media& media, unsigned int framesPerSecond);
// Resizes the window, as a window manager or the player would; for measuring the present at
// other sizes of the window.
void mediaSetWindowSize(Media& media, unsigned int width, unsigned int height);
// Closes the window; closing a closed window does nothing.
void mediaCloseWindow(Media& media);
// Whether the frame's drawing calls draw (they do unless told otherwise): a test tool that
// runs many frames to show a few draws only those.
void mediaSetDrawing(Media& media, bool drawing);
// The window's X id, for the tests' frame log.
unsigned long mediaWindowId(Media& media);

} // namespace bw
