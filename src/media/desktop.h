// The desktop around the game's window, as the SFML layer sees it on every platform: the
// display checked before the window opens (DisplayCheck), the guard over the window's
// creation (CreationGuard), its first place (WindowPlacement), and the watch over it while the
// game runs (WindowWatch: focus, hidden, icon, screen saver). Each platform answers in its own
// folder beside the SFML layer, and only its own code is compiled: linux/ on an X desktop,
// windows/ on Windows. The shared code (media_sfml.cpp, window_picture.cpp) knows only the
// names below.
#pragma once

#if defined(_WIN32)
#include "media/windows/win_desktop.h"
#else
#include "media/linux/x_desktop.h"
#include "media/linux/x_display.h"
#include "media/linux/xlib_overrides.h"
#endif

namespace bw {

#if defined(_WIN32)
using DisplayCheck = WinDisplayCheck;
using CreationGuard = WinCreationGuard;
using WindowPlacement = WinWindowPlacement;
using WindowWatch = WinWindowWatch;
#else
using DisplayCheck = XDisplayCheck;
using CreationGuard = XCreationGuard;
using WindowPlacement = XWindowPlacement;
using WindowWatch = XWindowWatch;
#endif

} // namespace bw
