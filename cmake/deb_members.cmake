# Run by cpack after it made the .deb (CPACK_POST_BUILD_SCRIPTS), with
# CPACK_TARVO_AR, CPACK_TARVO_TAR and CPACK_TARVO_GZIP set to ar, GNU tar and
# gzip. Two things of cpack's package depend on the machine rather than on
# what it holds:
#
# - its Installed-Size adds up the sizes that the file system gives each
#   folder, 4096 bytes on ext4 and a few dozen on tmpfs; it is counted
#   anew as dpkg-gencontrol counts it, from the contents alone: each file's
#   size rounded up to a KiB, and a KiB for each folder, the package's root
#   and its control folder among them;
# - the three members of its ar archive carry the modes their files have on
#   disk, 0664 under umask 002: they are put back in their order by ar in
#   deterministic mode, mode 0644, owner 0 and time 0 for each.
#
# The control archive is written anew with its members in sorted order,
# owned by root, stamped with SOURCE_DATE_EPOCH (which the project's cpack
# configuration sets), and compressed with gzip -9n.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(work ${package}.members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/data ${work}/control)
  execute_process(COMMAND ${CPACK_TARVO_AR} t ${package} OUTPUT_VARIABLE members OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" members "${members}")
  if(NOT members MATCHES "^debian-binary;control[.]tar[.]gz;data[.]tar")
    message(FATAL_ERROR "${package}: unexpected members ${members}")
  endif()
  execute_process(COMMAND ${CPACK_TARVO_AR} x ${package} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  list(GET members 2 data_member)
  file(ARCHIVE_EXTRACT INPUT ${work}/${data_member} DESTINATION ${work}/data)
  file(ARCHIVE_EXTRACT INPUT ${work}/control.tar.gz DESTINATION ${work}/control)

  # The root and the control folder.
  set(kibibytes 2)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${work}/data/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${entry} OR IS_SYMLINK ${entry})
      math(EXPR kibibytes "${kibibytes} + 1")
    else()
      file(SIZE ${entry} bytes)
      math(EXPR kibibytes "${kibibytes} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${work}/control/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kibibytes}\n" new_control "${control}")
  if(new_control STREQUAL control AND NOT control MATCHES "\nInstalled-Size: ${kibibytes}\n")
    message(FATAL_ERROR "${package}: no Installed-Size in its control file")
  endif()
  file(WRITE ${work}/control/control "${new_control}")
  file(GLOB control_files RELATIVE ${work}/control ${work}/control/*)
  list(TRANSFORM control_files PREPEND ./)
  execute_process(
    COMMAND ${CPACK_TARVO_TAR} --create --file=- --format=gnu --sort=name --owner=root:0 --group=root:0
            --mode=u=rw,go=r --mtime=@$ENV{SOURCE_DATE_EPOCH} --directory=${work}/control ${control_files}
    COMMAND ${CPACK_TARVO_GZIP} -9n
    OUTPUT_FILE ${work}/control.tar.gz
    COMMAND_ERROR_IS_FATAL ANY)

  file(REMOVE ${package})
  execute_process(COMMAND ${CPACK_TARVO_AR} rcSD ${package} ${members} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endforeach()
