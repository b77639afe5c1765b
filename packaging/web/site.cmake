# Makes the browser build's site and its zip (cmake -P, from the target brambleward-site in
# web.cmake): BUILD (the build folder), SOURCE (the source folder), SITE (the folder to make),
# ZIP (the zip to make), DATA (the data pack), ICONS (the Linux build's icons), LIBRARIES (the
# prefix of the browser build's libraries, with their licences).
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")
file(COPY "${SOURCE}/packaging/web/index.html" "${BUILD}/brambleward.js"
     "${BUILD}/brambleward.wasm" DESTINATION "${SITE}")

# The data pack, under the names the game reads, and the list the page fetches them by: each
# file's name and size, in the order of their names, and the game's WebAssembly's size (the
# progress bar counts all of them).
file(GLOB_RECURSE _files RELATIVE "${DATA}" "${DATA}/*")
list(REMOVE_ITEM _files datapack.stamp)
list(SORT _files)
set(_list "")
foreach(_file IN LISTS _files)
  get_filename_component(_folder "data/${_file}" DIRECTORY)
  file(COPY "${DATA}/${_file}" DESTINATION "${SITE}/${_folder}")
  file(SIZE "${DATA}/${_file}" _size)
  if(_list)
    string(APPEND _list ",\n")
  endif()
  string(APPEND _list "  {\"name\": \"data/${_file}\", \"size\": ${_size}}")
endforeach()
file(SIZE "${SITE}/brambleward.wasm" _wasm_size)
file(WRITE "${SITE}/data.json"
     "{\n\"wasm\": ${_wasm_size},\n\"files\": [\n${_list}\n]\n}\n")

# The favicon: the game's icon.
set(_icon "${ICONS}/hicolor/32x32/apps/brambleward.png")
if(NOT EXISTS "${_icon}")
  message(FATAL_ERROR "The game's icon is missing: ${_icon} (the Linux build makes it)")
endif()
configure_file("${_icon}" "${SITE}/favicon.png" COPYONLY)

# The licences: the game's; FreeType's, compiled into the game (the FreeType License, as
# Debian's copyright file states it); stb_image's, compiled in too; and emscripten's, whose C
# and C++ runtime libraries the game links (Debian's copyright file for the package). The
# font's is in the data pack beside the font.
set(_licences "${SITE}/licences")
file(MAKE_DIRECTORY "${_licences}")
configure_file("${SOURCE}/LICENSE" "${_licences}/Brambleward.txt" COPYONLY)
foreach(_pair "freetype/docs-FTL.TXT;FreeType-FTL.txt"
              "freetype/debian-copyright;FreeType-copyright.txt")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  if(NOT EXISTS "${LIBRARIES}/licences/${_from}")
    message(FATAL_ERROR "FreeType's licence is missing: ${LIBRARIES}/licences/${_from}")
  endif()
  configure_file("${LIBRARIES}/licences/${_from}" "${_licences}/${_to}" COPYONLY)
endforeach()
foreach(_pair "/usr/share/doc/emscripten/copyright;emscripten-copyright.txt"
              "/usr/share/doc/libstb-dev/copyright;stb-copyright.txt")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  if(EXISTS "${_from}")
    configure_file("${_from}" "${_licences}/${_to}" COPYONLY)
  else()
    message(WARNING "${_from} is missing; the site goes without it")
  endif()
endforeach()

# The zip: the site's files at its top, in the order of their names, every file dated by the
# last commit rather than by the build (as the Windows zip is).
file(GLOB_RECURSE _site RELATIVE "${SITE}" "${SITE}/*")
list(SORT _site)
include("${SOURCE}/packaging/dated_zip.cmake")
bw_dated_zip("${ZIP}" "${SOURCE}" "${SITE}" ${_site})
