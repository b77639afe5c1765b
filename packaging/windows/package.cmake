# Makes the zip and the installer of the Windows game (cmake -P, run by the target
# windows-packages): stages the game, its DLLs (stripped), its data, the licences and the
# read-me into a folder, zips that folder, and has NSIS make the installer from it.
# Given: BUILD (the Windows build folder), SOURCE (the project), VERSION, LIBRARIES (the
# libraries' prefix), STRIP, MAKENSIS, DLLS (the DLLs, ;-separated), FONT_LICENCE, ICON.
set(name "brambleward-${VERSION}-windows-x64")
set(stage "${BUILD}/package/Brambleward")
file(REMOVE_RECURSE "${BUILD}/package")
file(MAKE_DIRECTORY "${stage}/licences")

file(COPY "${BUILD}/brambleward.exe" ${DLLS} DESTINATION "${stage}")
file(GLOB binaries "${stage}/*.exe" "${stage}/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# The data the game reads, without the build's stamp.
file(COPY "${BUILD}/data/" DESTINATION "${stage}/data"
     PATTERN "datapack.stamp" EXCLUDE PATTERN "Eurostib.LICENSE.txt" EXCLUDE)

# The licences: the game's, the font's, each library's (from its Debian source package), the
# MinGW-w64 runtime's (from Debian's packages of it), and which versions they are.
file(COPY "${SOURCE}/LICENSE" DESTINATION "${stage}/licences/brambleward")
file(COPY "${FONT_LICENCE}" DESTINATION "${stage}/licences/font-roboto-condensed")
file(COPY "${LIBRARIES}/licences/" DESTINATION "${stage}/licences")
file(COPY "${LIBRARIES}/versions.txt" DESTINATION "${stage}/licences")
file(MAKE_DIRECTORY "${stage}/licences/mingw-w64-runtime")
file(COPY_FILE "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
     "${stage}/licences/mingw-w64-runtime/gcc-runtime-copyright")
file(COPY_FILE "/usr/share/common-licenses/GPL-3" "${stage}/licences/mingw-w64-runtime/GPL-3")
file(COPY_FILE "/usr/share/doc/mingw-w64-x86-64-dev/copyright"
     "${stage}/licences/mingw-w64-runtime/winpthreads-copyright")
file(COPY_FILE "/usr/share/common-licenses/LGPL-2" "${stage}/licences/openal-soft/LGPL-2")
# The source of the LGPL library, as its licence asks of whoever ships it.
if(IS_DIRECTORY "${LIBRARIES}/sources")
  file(COPY "${LIBRARIES}/sources/" DESTINATION "${stage}/sources")
endif()

# The read-me's title, underlined by as many "=" as it has characters, whatever the version.
set(README_TITLE "Brambleward ${VERSION} for Windows (64-bit)")
string(LENGTH "${README_TITLE}" title_length)
string(REPEAT "=" ${title_length} README_TITLE_UNDERLINE)
configure_file("${SOURCE}/packaging/windows/README.txt.in" "${stage}/README.txt" @ONLY
               NEWLINE_STYLE CRLF)

# The installer: every staged file installed, and the same files (and only those) removed by
# the uninstaller.
file(GLOB_RECURSE files RELATIVE "${stage}" "${stage}/*")
list(SORT files)

# The zip: the folder Brambleward with everything in it, in the order of the names, every file
# dated by the last commit rather than by the build.
list(TRANSFORM files PREPEND "Brambleward/" OUTPUT_VARIABLE zipped)
include("${SOURCE}/packaging/dated_zip.cmake")
bw_dated_zip("${BUILD}/${name}.zip" "${SOURCE}" "${BUILD}/package" ${zipped})

set(install "")
set(uninstall "")
set(folders "")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" windows_file "${file}")
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  get_filename_component(file_name "${file}" NAME)
  set(out "$INSTDIR")
  if(NOT windows_folder STREQUAL "")
    string(APPEND out "\\${windows_folder}")
  endif()
  string(APPEND install "  SetOutPath \"${out}\"\n  File \"/oname=${file_name}\" \"${stage}/${file}\"\n")
  string(APPEND uninstall "  Delete \"$INSTDIR\\${windows_file}\"\n")
  while(NOT folder STREQUAL "")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING) # the deepest first
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND uninstall "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(WRITE "${BUILD}/package/install-files.nsh" "${install}")
file(WRITE "${BUILD}/package/uninstall-files.nsh" "${uninstall}")
execute_process(
  COMMAND "${MAKENSIS}" -V2 -DVERSION=${VERSION}
          "-DOUTFILE=${BUILD}/${name}-setup.exe" "-DFILES=${BUILD}/package"
          "-DLICENCE=${SOURCE}/LICENSE" "-DICON=${ICON}"
          "${SOURCE}/packaging/windows/installer.nsi"
  COMMAND_ERROR_IS_FATAL ANY)
