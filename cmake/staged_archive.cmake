# The tarball and the ZIP: a target that has packaging/archive.cmake install
# the build, after it was built, into a staging folder of its own, below one
# top folder, stripped, and pack that folder.
#   tarvo_staged_archive(TARGET ARCHIVE_FILE_NAME TOP_FOLDER)
find_program(TAR_PROGRAM tar REQUIRED)
find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(TOUCH_PROGRAM touch REQUIRED)
find_program(ZIP_PROGRAM zip)

function(tarvo_staged_archive target archive top)
  set(staging ${CMAKE_BINARY_DIR}/staging)
  if(archive MATCHES "\\.zip$")
    if(NOT ZIP_PROGRAM)
      message(FATAL_ERROR "zip, which packs ${archive}, is not installed")
    endif()
    set(packer -DZIP=${ZIP_PROGRAM} -DTOUCH=${TOUCH_PROGRAM})
  else()
    set(packer -DTAR=${TAR_PROGRAM} -DGZIP=${GZIP_PROGRAM})
  endif()
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSTAGING=${staging} -DTOP=${top}
            -DOUTPUT=${CMAKE_BINARY_DIR}/${archive} -DEPOCH=${TARVO_RELEASE_EPOCH} ${packer}
            -P ${PROJECT_SOURCE_DIR}/packaging/archive.cmake
    COMMENT "${archive} from the build installed into ${staging}"
    VERBATIM)
  add_dependencies(${target} bindlist bindset optctl manual_pages)
endfunction()

# The top folders of the tarball and the ZIP, each the archive's name less
# its extension; packaging/ names the other artifacts.
set(TARVO_TARBALL_TOP tarvo-tools-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-linux)
set(TARVO_ZIP_TOP tarvo-tools-${PROJECT_VERSION}-windows-x86_64)
