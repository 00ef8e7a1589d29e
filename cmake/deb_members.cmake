# Run by cpack after it made the .deb (CPACK_POST_BUILD_SCRIPTS), with CPACK_TARVO_AR
# set to ar: cpack gives the three members of the package's ar archive the modes
# their files have on disk, 0664 under umask 002, so the same build gave
# other bytes under another umask. The members are put back in their order
# by ar in deterministic mode: mode 0644, owner 0 and time 0 for each.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(work ${package}.members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${CPACK_TARVO_AR} t ${package} OUTPUT_VARIABLE members OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" members "${members}")
  if(NOT members MATCHES "^debian-binary;control[.]tar")
    message(FATAL_ERROR "${package}: unexpected members ${members}")
  endif()
  execute_process(COMMAND ${CPACK_TARVO_AR} x ${package} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${package})
  execute_process(COMMAND ${CPACK_TARVO_AR} rcSD ${package} ${members} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endforeach()
