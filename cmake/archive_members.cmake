# Run by cpack after it made a .tar.gz or a .zip (CPACK_POST_BUILD_SCRIPTS),
# with CPACK_TARVO_TAR and CPACK_TARVO_GZIP set to GNU tar and gzip, and
# CPACK_TARVO_CMAKE to cmake. cpack adds the members in the order the file
# system lists the folder it installed into, which differs between ext4 and
# tmpfs; the archive is written anew from that folder with its members in
# sorted order, owned by root, stamped with SOURCE_DATE_EPOCH (which the
# project's cpack configuration sets).
#
# The tarball keeps an entry for each folder. The ZIP, written by cmake's
# own archiver, holds the files alone, as ZIPs mostly do; its DOS times are
# written in UTC, so the time zone of the build changes no byte.
# SOURCE_DATE_EPOCH as cmake's archiver reads a time.
string(TIMESTAMP member_time "%Y-%m-%d %H:%M:%S UTC" UTC)
get_filename_component(top_folder ${CPACK_TEMPORARY_DIRECTORY} NAME)
get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$")
    file(REMOVE ${package})
    execute_process(
      COMMAND ${CPACK_TARVO_TAR} --create --file=- --format=gnu --sort=name --owner=root:0 --group=root:0
              --mtime=@$ENV{SOURCE_DATE_EPOCH} --directory=${staging} ${top_folder}
      COMMAND ${CPACK_TARVO_GZIP} -9n
      OUTPUT_FILE ${package}
      COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    file(GLOB_RECURSE members RELATIVE ${staging} ${CPACK_TEMPORARY_DIRECTORY}/*)
    set(member_list ${package}.members)
    string(REPLACE ";" "\n" lines "${members}")
    file(WRITE ${member_list} "${lines}\n")
    file(REMOVE ${package})
    execute_process(
      COMMAND ${CPACK_TARVO_CMAKE} -E env TZ=UTC SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}
              ${CPACK_TARVO_CMAKE} -E tar cf ${package} --format=zip "--mtime=${member_time}"
              --files-from=${member_list}
      WORKING_DIRECTORY ${staging}
      COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${member_list})
  endif()
endforeach()
