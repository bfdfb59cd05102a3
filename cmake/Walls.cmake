# Walls between libraries that the compiler alone cannot keep: a check run at every build
# (again whenever a source of the library changes) that fails it when a source includes what
# the library must not reach.
#
# tarvik_forbid_includes(<target> <why> <pattern>...)
#   <pattern>: a regular expression matched against what each #include names, such as
#   "^QtWidgets/" or "^data/query\\.h$".
function(tarvik_forbid_includes target why)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_files "")
  foreach(_s ${_sources})
    if(NOT IS_ABSOLUTE ${_s})
      set(_s ${_dir}/${_s})
    endif()
    if(_s MATCHES "\\.(cpp|h)$" AND NOT _s MATCHES "/${target}_autogen/")
      list(APPEND _files ${_s})
    endif()
  endforeach()
  string(REPLACE ";" "|" _patterns "${ARGN}")
  string(REPLACE ";" "|" _list "${_files}")
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_walls.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${_list}" "-DPATTERNS=${_patterns}" "-DWHY=${why}" -DSTAMP=${_stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${_files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking what ${target} includes" VERBATIM)
  add_custom_target(${target}_walls DEPENDS ${_stamp})
  add_dependencies(${target} ${target}_walls)
endfunction()
