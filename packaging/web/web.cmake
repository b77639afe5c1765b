# The browser build (included by the top CMakeLists.txt when emcmake configures it:
# scripts/web/build). For now its programs run under node: the trace tool and the headless
# tests. They read and write the machine's files straight (NODERAWFS), compile their
# WebAssembly at once (node's own fetch cannot load a .wasm file), grow their memory as the
# native programs do, see node's environment and end with their exit status.
# Their stack is a native main thread's, 8 MiB: emscripten gives 5 MiB up to 3.1.26 (Debian
# 12's 3.1.6) and 64 KiB since (Debian 13's 3.1.69), too little for the tests that copy whole
# games; the setting changed its name with it.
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
