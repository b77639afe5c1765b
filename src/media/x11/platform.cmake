# What the SFML layer needs on an X desktop on Linux (included by ../CMakeLists.txt).
find_package(X11 REQUIRED) # Xlib, and the screen-saver extension's client library (libXss)
if(NOT X11_Xss_FOUND)
  message(FATAL_ERROR "the X screen-saver extension's library is missing (libxss-dev)")
endif()
# The monitors of a screen made of several (RandR 1.5), to open the window on one of them.
if(NOT X11_Xrandr_FOUND)
  message(FATAL_ERROR "the X RandR extension's library is missing (libxrandr-dev)")
endif()
# The picture put through memory shared with the X server (MIT-SHM), for a software OpenGL.
if(NOT X11_XShm_FOUND)
  message(FATAL_ERROR "the X shared-memory extension's library is missing (libxext-dev)")
endif()
# Under SFML 2, whose sound is OpenAL's, only to ask whether there is an audio device at all
# (sfml/audio_probe.cpp); SFML 3 answers that itself.
if(BRAMBLEWARD_SFML_MAJOR EQUAL 2)
  find_package(OpenAL REQUIRED)
endif()
# only to check the display before SFML opens: GLX comes with the GL library (libGL), which
# SFML links too; the GLX component would ask for GLVND's libOpenGL as well
find_package(OpenGL REQUIRED)
# The desktop's screen saver, asked through the session bus (x11/bus_screen_saver.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET GLOBAL dbus-1)
# Its connection is made on a thread of its own, so that a bus that never answers holds
# nothing of the game's.
find_package(Threads REQUIRED)
# The X desktop (x11/) and what any POSIX system shares (posix/).
set(BRAMBLEWARD_PLATFORM_SOURCES
  x11/x_desktop.cpp x11/x_display.cpp x11/xlib_overrides.cpp x11/x_window_place.cpp
  x11/bus_screen_saver.cpp x11/x_picture_copy.cpp
  posix/clock.cpp posix/waiting_input.cpp posix/held_stderr.cpp posix/game_process.cpp
  posix/audio_environment.cpp posix/question_apart.cpp)
set(BRAMBLEWARD_PLATFORM_LIBRARIES
  X11::X11 X11::Xext X11::Xss X11::Xrandr PkgConfig::DBUS Threads::Threads OpenGL::GL
  ${CMAKE_DL_LIBS})
