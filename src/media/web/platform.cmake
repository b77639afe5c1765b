# The browser's platform (emscripten, no SFML): it answers platform.h and media.h itself. The
# game's target (packaging/web/web.cmake) compiles these sources and links with these options.
set(BRAMBLEWARD_WEB_FONT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../font_glyphs.cpp)
# The font's sources need FreeType (the browser build's, scripts/web/libraries.sh).
set(BRAMBLEWARD_WEB_FONT_LIBRARIES Freetype::Freetype)
set(BRAMBLEWARD_WEB_SOUND_SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_sound.cpp)
set(BRAMBLEWARD_WEB_SOUND_LINK_OPTIONS "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/web_sound.js")
# A change to the sound's JavaScript links the game again.
set(BRAMBLEWARD_WEB_SOUND_LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/web_sound.js)
