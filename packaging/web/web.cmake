# The browser build (included by the top CMakeLists.txt when emcmake configures it:
# scripts/web/build). For now its programs run under node: the trace tool and the headless
# tests. They read and write the machine's files straight (NODERAWFS), compile their
# WebAssembly at once (node's own fetch cannot load a .wasm file), grow their memory as the
# native programs do, and end with their exit status.
set(BRAMBLEWARD_NODE_LINK_OPTIONS
    -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1)
function(bw_node_program target)
  target_link_options(${target} PRIVATE ${BRAMBLEWARD_NODE_LINK_OPTIONS})
endfunction()

bw_node_program(brambleward-trace)
