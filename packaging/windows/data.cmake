# The data pack of the Windows and browser builds (included by the top CMakeLists.txt in place
# of tools/datagen, whose generator is a Linux program): the pack the Linux build made
# (BRAMBLEWARD_PREBUILT_DATA, scripts/windows/build and scripts/web/build pass build/data),
# copied into the build folder's data/, beside the game, where the game looks for it.
set(BRAMBLEWARD_PREBUILT_DATA "" CACHE PATH "The data pack made by the Linux build (build/data)")
set(BRAMBLEWARD_PREBUILT_ICONS "" CACHE PATH "The icons made by the Linux build (build/icons)")
if(NOT IS_DIRECTORY "${BRAMBLEWARD_PREBUILT_DATA}/images")
  message(FATAL_ERROR "This build needs the data pack of the Linux build: "
                      "-DBRAMBLEWARD_PREBUILT_DATA=<build>/data (scripts/windows/build and "
                      "scripts/web/build pass it)")
endif()
set(BRAMBLEWARD_DATA_DIR "${CMAKE_BINARY_DIR}/data")
set(BRAMBLEWARD_DATA_STAMP "${BRAMBLEWARD_DATA_DIR}/datapack.stamp")
file(GLOB_RECURSE _prebuilt_data CONFIGURE_DEPENDS "${BRAMBLEWARD_PREBUILT_DATA}/*")
add_custom_command(
  OUTPUT "${BRAMBLEWARD_DATA_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${BRAMBLEWARD_DATA_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${BRAMBLEWARD_PREBUILT_DATA}" "${BRAMBLEWARD_DATA_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${BRAMBLEWARD_DATA_STAMP}"
  DEPENDS ${_prebuilt_data}
  COMMENT "Copying the data pack of the Linux build into ${BRAMBLEWARD_DATA_DIR}"
  VERBATIM)
add_custom_target(datapack ALL DEPENDS "${BRAMBLEWARD_DATA_STAMP}")
