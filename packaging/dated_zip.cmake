# A zip whose every file is dated by the project's last commit rather than by the build, so that
# two builds of one commit give the same zip (the Windows zip, the browser's site). For cmake -P
# scripts: include() it, then call bw_dated_zip.
#
#   bw_dated_zip(ZIP SOURCE FOLDER FILE...)
#     ZIP     the zip to make (an earlier one is removed first)
#     SOURCE  the project's checkout, whose last commit dates the files (without git or a
#             history, a fixed date serves)
#     FOLDER  the folder the FILEs are named from, and zipped under those names
function(bw_dated_zip zip source folder)
  file(REMOVE "${zip}")
  set(ENV{TZ} UTC)
  execute_process(COMMAND git -C "${source}" log -1 --date=format-local:%Y-%m-%d\ %H:%M:%S
                          --format=%cd
                  OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(when STREQUAL "")
    set(when "2026-01-01 00:00:00")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip
                          "--mtime=${when} UTC" ${ARGN}
                  WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
