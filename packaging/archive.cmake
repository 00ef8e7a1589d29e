# Installs a build folder, stripped, into a staging folder below one top
# folder, and packs that into a .tar.gz or a .zip whose bytes depend on what
# it holds alone, not on the file system, the umask or the time of the build:
#
#   cmake -DBUILD=build-folder -DSTAGING=folder -DTOP=name -DOUTPUT=file.tar.gz|file.zip
#         -DEPOCH=seconds -DTAR=tar -DGZIP=gzip | -DZIP=zip -DTOUCH=touch -P archive.cmake
#
# Every member is stamped with SOURCE_DATE_EPOCH when the environment names
# it, else with EPOCH, which the install sees too: strip writes it into the
# header of a Windows program in place of the time it runs. The members stand
# in sorted order, not in the order the file system lists a folder (ext4 by
# its names' hashes, tmpfs newest first).
#
# The tarball keeps an entry for each folder, owned by root, and no member is
# writable by group or others whatever the umask that made the folders. The
# ZIP holds the files alone, as ZIPs mostly do, written by zip -X, which
# stores no owner and no access or change time, with the time in UTC, so the
# time zone of the build changes no byte.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()
file(REMOVE_RECURSE "${STAGING}")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGING}/${TOP} --strip
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${OUTPUT}")
if(OUTPUT MATCHES "\\.tar\\.gz$")
  execute_process(
    COMMAND ${TAR} --create --file=- --format=gnu --sort=name --owner=root:0 --group=root:0
            --mode=go-w --mtime=@${EPOCH} --directory=${STAGING} ${TOP}
    COMMAND ${GZIP} -9n
    OUTPUT_FILE ${OUTPUT}
    COMMAND_ERROR_IS_FATAL ANY)
elseif(OUTPUT MATCHES "\\.zip$")
  # Each member's DOS time is its file's time, set here and read in UTC.
  file(GLOB_RECURSE members RELATIVE ${STAGING} ${STAGING}/${TOP}/*)
  list(SORT members)
  set(member_list ${OUTPUT}.members)
  string(REPLACE ";" "\n" lines "${members}")
  file(WRITE ${member_list} "${lines}\n")
  execute_process(COMMAND ${TOUCH} --no-dereference --date=@${EPOCH} ${members}
    WORKING_DIRECTORY ${STAGING}
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -9 -q ${OUTPUT} -@
    INPUT_FILE ${member_list}
    WORKING_DIRECTORY ${STAGING}
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${member_list})
else()
  message(FATAL_ERROR "${OUTPUT}: neither a .tar.gz nor a .zip")
endif()
