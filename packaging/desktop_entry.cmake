# Run by `cmake --install` (and by CPack): writes the desktop entry for the prefix being
# installed to, as its Path= must name the installed data folder, and installs it.
# Set before this runs: BRAMBLEWARD_DESKTOP_TEMPLATE, BRAMBLEWARD_DESKTOP_NAME (the
# entry's file name), BRAMBLEWARD_DESKTOP_WORK (a folder of the build tree),
# BRAMBLEWARD_DATA_DESTINATION and BRAMBLEWARD_APPLICATIONS_DESTINATION (install folders,
# relative to the prefix unless absolute).

foreach(_name IN ITEMS DATA APPLICATIONS)
    set(_folder "${BRAMBLEWARD_${_name}_DESTINATION}")
    if(NOT IS_ABSOLUTE "${_folder}")
        set(_folder "${CMAKE_INSTALL_PREFIX}/${_folder}")
    endif()
    set(_${_name} "${_folder}")
endforeach()

# Desktop entry strings escape the backslash.
string(REPLACE "\\" "\\\\" BRAMBLEWARD_DESKTOP_PATH "${_DATA}")

# Installs to different prefixes may run side by side, so each prefix has its own copy.
string(MD5 _key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(_entry "${BRAMBLEWARD_DESKTOP_WORK}/${_key}/${BRAMBLEWARD_DESKTOP_NAME}")
configure_file("${BRAMBLEWARD_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
file(INSTALL "${_entry}" DESTINATION "${_APPLICATIONS}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${BRAMBLEWARD_DESKTOP_WORK}/${_key}")
