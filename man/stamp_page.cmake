# Writes an installed manual page: the source page with the tools' version in
# its footer, compressed as Debian wants pages (gzip -9n: the best
# compression, and no file name or time stamp, so that a build is repeatable).
#
#   cmake -DSOURCE=page -DOUTPUT=page.gz -DVERSION=1.2.0 -DGZIP=gzip -P stamp_page.cmake
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(READ "${SOURCE}" page)
string(REGEX REPLACE "\n\\.Os [^\n]*" "\n.Os \"Tarvo tools\" ${VERSION}" stamped "${page}")
if(stamped STREQUAL page)
  message(FATAL_ERROR "${SOURCE} has no .Os line to carry the version")
endif()
set(plain "${OUTPUT}.plain")
file(WRITE "${plain}" "${stamped}")
execute_process(COMMAND "${GZIP}" -9n -c "${plain}" OUTPUT_FILE "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${plain}")
