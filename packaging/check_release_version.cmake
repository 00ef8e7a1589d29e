# Checks that the newest entry of debian/changelog and of NEWS.md is the
# version that project() names.
#
#   cmake -DSOURCE=source-folder -DVERSION=1.2.0 -P check_release_version.cmake
set(failures "")
file(STRINGS "${SOURCE}/debian/changelog" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^tarvo-tools \\(([0-9]+:)?([^)]+)\\) ")
  string(APPEND failures "debian/changelog begins with \"${first_line}\", not \"tarvo-tools (VERSION) \"\n")
elseif(NOT CMAKE_MATCH_2 STREQUAL VERSION)
  string(APPEND failures "debian/changelog says ${CMAKE_MATCH_2}, project() says ${VERSION}\n")
endif()
file(STRINGS "${SOURCE}/NEWS.md" heading ENCODING UTF-8 REGEX "^## " LIMIT_COUNT 1)
if(NOT heading MATCHES "^## ([^ ]+) ")
  string(APPEND failures "NEWS.md has no heading \"## VERSION — YYYY-MM-DD HH:MM UTC\"\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND failures "NEWS.md's newest entry is ${CMAKE_MATCH_1}, project() says ${VERSION}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "debian/changelog and NEWS.md begin with version ${VERSION}")
