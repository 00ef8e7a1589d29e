# Run by cpack after it made a .tar.gz or a .zip (CPACK_POST_BUILD_SCRIPTS),
# with CPACK_TARVO_TAR, CPACK_TARVO_GZIP, CPACK_TARVO_ZIP and CPACK_TARVO_TOUCH
# set to GNU tar, gzip, zip and touch, and CPACK_TARVO_CMAKE to cmake. cpack adds the members in the order the file
# system lists the folder it installed into, which differs between ext4 and
# tmpfs; the archive is written anew from that folder with its members in
# sorted order, owned by root, stamped with SOURCE_DATE_EPOCH (which the
# project's cpack configuration sets).
#
# The tarball keeps an entry for each folder, and no member is writable by
# group or others whatever the umask that made the folders. The ZIP holds the
# files alone, as ZIPs mostly do, with the time in UTC, so the time zone of
# the build changes no byte.
get_filename_component(top_folder ${CPACK_TEMPORARY_DIRECTORY} NAME)
get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$")
    file(REMOVE ${package})
    execute_process(
      COMMAND ${CPACK_TARVO_TAR} --create --file=- --format=gnu --sort=name --owner=root:0 --group=root:0
              --mode=go-w --mtime=@$ENV{SOURCE_DATE_EPOCH} --directory=${staging} ${top_folder}
      COMMAND ${CPACK_TARVO_GZIP} -9n
      OUTPUT_FILE ${package}
      COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    # zip -X stores no owner and no access or change time, which cmake's
    # archiver takes from the disk; each member's DOS time is its file's
    # time, set to SOURCE_DATE_EPOCH and read in UTC.
    file(GLOB_RECURSE members RELATIVE ${staging} ${CPACK_TEMPORARY_DIRECTORY}/*)
    set(member_list ${package}.members)
    string(REPLACE ";" "\n" lines "${members}")
    file(WRITE ${member_list} "${lines}\n")
    file(REMOVE ${package})
    execute_process(COMMAND ${CPACK_TARVO_TOUCH} --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${members}
      WORKING_DIRECTORY ${staging}
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
      COMMAND ${CPACK_TARVO_CMAKE} -E env TZ=UTC ${CPACK_TARVO_ZIP} -X -D -9 -q ${package} -@
      INPUT_FILE ${member_list}
      WORKING_DIRECTORY ${staging}
      COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${member_list})
  endif()
endforeach()
