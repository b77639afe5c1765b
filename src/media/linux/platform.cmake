# What the SFML layer needs on an X desktop (included by ../CMakeLists.txt).
find_package(X11 REQUIRED) # Xlib, and the screen-saver extension's client library (libXss)
if(NOT X11_Xss_FOUND)
  message(FATAL_ERROR "the X screen-saver extension's library is missing (libxss-dev)")
endif()
# The monitors of a screen made of several (RandR 1.5), to open the window on one of them.
if(NOT X11_Xrandr_FOUND)
  message(FATAL_ERROR "the X RandR extension's library is missing (libxrandr-dev)")
endif()
# Under SFML 2, whose sound is OpenAL's, only to ask whether there is an audio device at all
# (audio_probe.cpp); SFML 3 answers that itself.
if(BRAMBLEWARD_SFML_MAJOR EQUAL 2)
  find_package(OpenAL REQUIRED)
endif()
# only to check the display before SFML opens: GLX comes with the GL library (libGL), which
# SFML links too; the GLX component would ask for GLVND's libOpenGL as well
find_package(OpenGL REQUIRED)
# The desktop's screen saver, asked through the session bus (linux/bus_screen_saver.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET GLOBAL dbus-1)
set(BRAMBLEWARD_PLATFORM_SOURCES
  linux/x_desktop.cpp linux/x_display.cpp linux/xlib_overrides.cpp linux/x_window_place.cpp
  linux/frame_clock.cpp linux/waiting_input.cpp linux/held_stderr.cpp linux/game_process.cpp
  linux/bus_screen_saver.cpp linux/audio_environment.cpp)
set(BRAMBLEWARD_PLATFORM_LIBRARIES
  X11::X11 X11::Xss X11::Xrandr PkgConfig::DBUS OpenGL::GL ${CMAKE_DL_LIBS})
