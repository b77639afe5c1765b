# What the SFML layer needs on Windows (included by ../CMakeLists.txt).
set(BRAMBLEWARD_PLATFORM_SOURCES
  windows/win_desktop.cpp windows/win_window_place.cpp windows/clock.cpp
  windows/waiting_input.cpp windows/held_stderr.cpp windows/game_process.cpp
  windows/audio_environment.cpp windows/question_apart.cpp windows/win_picture_copy.cpp)
# OpenAL (SFML 2's sound) to ask whether there is an audio device; the Windows libraries
# the desktop code calls (the subclassed window: comctl32; the waitable timer's fallback:
# winmm).
find_package(OpenAL REQUIRED)
find_package(OpenGL REQUIRED)
set(BRAMBLEWARD_PLATFORM_LIBRARIES OpenGL::GL comctl32 winmm)
