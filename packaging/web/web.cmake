# The browser build (included by the top CMakeLists.txt when emcmake configures it:
# scripts/web/build): the game for a page, and the programs that run under node, the trace
# tool and the headless tests. These read and write the machine's files straight (NODERAWFS),
# compile their WebAssembly at once (node's own fetch cannot load a .wasm file), grow their
# memory as the native programs do, see node's environment and end with their exit status.
# Every program's stack is a native main thread's, 8 MiB: emscripten gives 5 MiB up to 3.1.26
# (Debian 12's 3.1.6) and 64 KiB since (Debian 13's 3.1.69), too little for the tests that
# copy whole games and for the game's own start-up; the setting changed its name with it.
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.27)
  set(_stack_setting TOTAL_STACK)
else()
  set(_stack_setting STACK_SIZE)
endif()
set(BRAMBLEWARD_NODE_ENVIRONMENT "${CMAKE_CURRENT_LIST_DIR}/node_environment.js")
set(BRAMBLEWARD_NODE_LINK_OPTIONS
    -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -s${_stack_setting}=8388608
    "SHELL:--pre-js ${BRAMBLEWARD_NODE_ENVIRONMENT}")
function(bw_node_program target)
  target_link_options(${target} PRIVATE ${BRAMBLEWARD_NODE_LINK_OPTIONS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${BRAMBLEWARD_NODE_ENVIRONMENT}")
endfunction()

bw_node_program(brambleward-trace)

# The test program links the unit tests whole ($<LINK_LIBRARY:WHOLE_ARCHIVE,...>), which
# CMake knows for the Linux linker but not for emcc's, the same wasm-ld options.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The game for the page (packaging/web/index.html): the logic on the browser's platform
# (src/media/web/), with the browser's own loop (src/shell/web_main.cpp) around the desktop's
# frame step. Its WebAssembly is made for a page only; the page writes the data pack into its
# file system before the game starts (FORCE_FILESYSTEM, FS exported for the page); its memory
# grows as the native game's does; its runtime stays after main() returns, the frames running
# from the browser's animation frames. WebGL 2 where the browser has it, else WebGL 1.
include(${CMAKE_SOURCE_DIR}/src/media/web/platform.cmake)
# FreeType for the font: the browser build's, from the libraries' prefix.
find_package(Freetype REQUIRED)
# stb_image decodes the pictures: Debian's libstb-dev, its own folder only (never the machine's
# /usr/include, whose headers are not emscripten's).
set(BRAMBLEWARD_STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers (libstb-dev)")
if(NOT EXISTS "${BRAMBLEWARD_STB_INCLUDE_DIR}/stb_image.h")
  message(FATAL_ERROR "stb_image.h is not in ${BRAMBLEWARD_STB_INCLUDE_DIR} (libstb-dev)")
endif()
add_executable(brambleward
  ${CMAKE_SOURCE_DIR}/src/shell/web_main.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/frame_step.cpp
  ${CMAKE_SOURCE_DIR}/src/media/pacing.cpp
  ${CMAKE_SOURCE_DIR}/src/media/web/web_window.cpp
  ${CMAKE_SOURCE_DIR}/src/media/web/web_drawing.cpp
  ${CMAKE_SOURCE_DIR}/src/media/web/web_process.cpp
  ${BRAMBLEWARD_WEB_FONT_SOURCES}
  ${BRAMBLEWARD_WEB_SOUND_SOURCES})
target_include_directories(brambleward SYSTEM PRIVATE ${BRAMBLEWARD_STB_INCLUDE_DIR})
target_link_libraries(brambleward PRIVATE brambleward_core ${BRAMBLEWARD_WEB_FONT_LIBRARIES}
  ${BRAMBLEWARD_WEB_SOUND_LIBRARIES})
target_link_options(brambleward PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -s${_stack_setting}=8388608
  -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS']"
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  ${BRAMBLEWARD_WEB_SOUND_LINK_OPTIONS})
set_property(TARGET brambleward APPEND PROPERTY LINK_DEPENDS ${BRAMBLEWARD_WEB_SOUND_LINK_DEPENDS})
add_dependencies(brambleward datapack)

# The site (build-web/site/): the page, the game, the data pack under its own names with the
# list of its files the page fetches (data.json), the favicon (Ivette, the game's icon, as
# the desktop's window shows her) and the licences; and the zip of it for a game-hosting site,
# index.html at its top (scripts/web/build makes both: the target brambleward-site).
set(BRAMBLEWARD_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(BRAMBLEWARD_WEB_ZIP "${CMAKE_BINARY_DIR}/brambleward-${PROJECT_VERSION}-web.zip")
list(GET CMAKE_FIND_ROOT_PATH 0 _web_libraries)
add_custom_target(brambleward-site
  COMMAND "${CMAKE_COMMAND}" -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
          -DSITE=${BRAMBLEWARD_SITE_DIR} -DZIP=${BRAMBLEWARD_WEB_ZIP}
          -DDATA=${BRAMBLEWARD_DATA_DIR} -DICONS=${BRAMBLEWARD_PREBUILT_ICONS}
          -DLIBRARIES=${_web_libraries}
          -P ${CMAKE_CURRENT_LIST_DIR}/site.cmake
  DEPENDS brambleward datapack ${CMAKE_CURRENT_LIST_DIR}/index.html
  COMMENT "Making the site and its zip"
  VERBATIM)
