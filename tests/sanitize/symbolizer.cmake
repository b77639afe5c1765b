# The checked build's tests name the symbolizer that turns a sanitizer report's addresses into
# functions, files and lines: llvm-symbolizer of the same version as the clang that compiled
# the build (an older one may not read the debug information a newer clang writes). Left to
# itself, Debian's sanitizer runtime looks for llvm-symbolizer-N of its own version and, where
# that is missing, warns in every report and gives bare addresses.
#
# Included by tests/CMakeLists.txt; BRAMBLEWARD_SYMBOLIZER may also be given by hand.
if(BRAMBLEWARD_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT BRAMBLEWARD_SYMBOLIZER)
  string(REGEX MATCH "^[0-9]+" _clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  # Where the compiler itself would look for it, then where Debian keeps each version's tools.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=llvm-symbolizer
                  OUTPUT_VARIABLE _compiler_says OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(_candidates)
  if(IS_ABSOLUTE "${_compiler_says}")
    list(APPEND _candidates "${_compiler_says}")
  endif()
  list(APPEND _candidates /usr/lib/llvm-${_clang_major}/bin/llvm-symbolizer)
  foreach(_name IN ITEMS llvm-symbolizer-${_clang_major} llvm-symbolizer)
    find_program(_found_${_name} ${_name})
    if(_found_${_name})
      list(APPEND _candidates "${_found_${_name}}")
    endif()
    unset(_found_${_name} CACHE)
  endforeach()
  foreach(_candidate IN LISTS _candidates)
    if(NOT EXISTS "${_candidate}")
      continue()
    endif()
    execute_process(COMMAND "${_candidate}" --version
                    OUTPUT_VARIABLE _version ERROR_QUIET RESULT_VARIABLE _status)
    if(_status EQUAL 0 AND _version MATCHES "LLVM version ${_clang_major}\\.")
      set(BRAMBLEWARD_SYMBOLIZER "${_candidate}" CACHE FILEPATH
          "llvm-symbolizer of the checked build's clang, named to its tests")
      break()
    endif()
  endforeach()
  if(NOT BRAMBLEWARD_SYMBOLIZER)
    message(FATAL_ERROR
      "The checked build's reports need llvm-symbolizer of clang ${_clang_major}: "
      "on Debian, install the package llvm (or llvm-${_clang_major}), or name one with "
      "-DBRAMBLEWARD_SYMBOLIZER=PATH")
  endif()
endif()
if(BRAMBLEWARD_SANITIZE AND BRAMBLEWARD_SYMBOLIZER)
  message(STATUS "Sanitizer reports symbolized by ${BRAMBLEWARD_SYMBOLIZER}")
endif()

# Gives the tests named the symbolizer, in the checked build.
function(bw_checked_build_tests)
  if(BRAMBLEWARD_SANITIZE AND BRAMBLEWARD_SYMBOLIZER)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT
                 ASAN_SYMBOLIZER_PATH=${BRAMBLEWARD_SYMBOLIZER})
  endif()
endfunction()
