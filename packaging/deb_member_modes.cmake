# Run by cpack after it has made the package (CPACK_POST_BUILD_SCRIPTS). cpack writes the
# mode of each member of the .deb (an ar archive: debian-binary, control.tar.gz,
# data.tar.gz) from the files it made them in, that is from the umask of whoever runs it.
# This sets every member's mode to 100644, as dpkg-deb writes it, so that the same sources
# make the same package whatever the umask. An ar archive is "!<arch>\n" and then, for each
# member, a 60-byte header (the mode is its 8 characters from byte 40, the size its 10 from
# byte 48) followed by the member, padded to an even length.
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT _deb MATCHES "\\.deb$")
        continue()
    endif()
    file(READ "${_deb}" _magic LIMIT 8)
    if(NOT _magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${_deb} is not an ar archive")
    endif()
    file(SIZE "${_deb}" _total)
    set(_mode_file "${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode")
    file(WRITE "${_mode_file}" "100644  ")
    set(_offset 8)
    while(_offset LESS _total)
        math(EXPR _size_at "${_offset} + 48")
        file(READ "${_deb}" _size OFFSET ${_size_at} LIMIT 10)
        string(STRIP "${_size}" _size)
        if(NOT _size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${_deb}: no member size at byte ${_size_at}")
        endif()
        math(EXPR _mode_at "${_offset} + 40")
        execute_process(COMMAND dd "of=${_deb}" bs=1 seek=${_mode_at} conv=notrunc status=none
                        INPUT_FILE "${_mode_file}" RESULT_VARIABLE _status)
        if(NOT _status EQUAL 0)
            message(FATAL_ERROR "could not set the mode of a member of ${_deb}")
        endif()
        math(EXPR _offset "${_offset} + 60 + ${_size} + ${_size} % 2")
    endwhile()
    file(REMOVE "${_mode_file}")
endforeach()
