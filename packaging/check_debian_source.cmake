# Checks that the Debian source package in debian/ says what the build says:
# debian/changelog is the changelog written from NEWS.md (so its newest entry
# is the project's version), debian/copyright the one written from LICENSE,
# and the maintainer and the description those of the CPack package.
#
#   cmake -DSOURCE=source-folder -DWORK=scratch-folder -DVERSION=1.2.0 -DMAINTAINER="Name <address>"
#         -DEPOCH=1 -DEPOCH_SINCE=1.1.0 -DDESCRIPTION=description-file -P check_debian_source.cmake
#
# The description file holds the Description field as debian/control writes it.
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DNEWS=${SOURCE}/NEWS.md -DOUTPUT=${WORK}/changelog -DPACKAGE=tarvo-tools
  -DVERSION=${VERSION} -DMAINTAINER=${MAINTAINER} -DEPOCH=${EPOCH} -DEPOCH_SINCE=${EPOCH_SINCE}
  -P ${SOURCE}/packaging/debian_changelog.cmake COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -DLICENSE=${SOURCE}/LICENSE -DOUTPUT=${WORK}/copyright -DPACKAGE=tarvo-tools
  -P ${SOURCE}/packaging/debian_copyright.cmake COMMAND_ERROR_IS_FATAL ANY)

set(failures "")
file(STRINGS "${SOURCE}/debian/changelog" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^tarvo-tools \\(([0-9]+:)?([^)]+)\\) ")
  string(APPEND failures "debian/changelog begins with \"${first_line}\", not \"tarvo-tools (VERSION) \"\n")
elseif(NOT CMAKE_MATCH_2 STREQUAL VERSION)
  string(APPEND failures "debian/changelog says ${CMAKE_MATCH_2}, project() says ${VERSION}\n")
endif()
foreach(file changelog copyright)
  file(READ "${SOURCE}/debian/${file}" committed)
  file(READ "${WORK}/${file}" written)
  if(NOT committed STREQUAL written)
    string(APPEND failures "debian/${file} differs from the one the build writes (compare ${WORK}/${file})\n")
  endif()
endforeach()
file(STRINGS "${SOURCE}/debian/control" maintainer REGEX "^Maintainer: ")
if(NOT maintainer STREQUAL "Maintainer: ${MAINTAINER}")
  string(APPEND failures "debian/control has \"${maintainer}\", the CPack package \"${MAINTAINER}\"\n")
endif()
# The Description field runs from its first line to the end of the package's
# paragraph, the last of debian/control.
file(READ "${SOURCE}/debian/control" control)
file(READ "${DESCRIPTION}" description)
string(FIND "${control}" "\nDescription: " at)
if(at EQUAL -1)
  string(APPEND failures "debian/control has no Description field\n")
else()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${control}" ${at} -1 committed_description)
  if(NOT committed_description STREQUAL description)
    string(APPEND failures "debian/control describes the package otherwise than the CPack package (${DESCRIPTION})\n")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "debian/ holds version ${VERSION}, the changelog from NEWS.md, the copyright from LICENSE, the CPack package's maintainer and description")
