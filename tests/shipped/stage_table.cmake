# Checks that the table of CI's stages in docs/building.md names every stage
# that .ci/run knows, in the order of a whole run, and no other.
#
#   cmake -DSOURCE=source-folder -DBASH=bash -P stage_table.cmake
execute_process(COMMAND "${BASH}" "${SOURCE}/.ci/run" --list OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR ".ci/run --list failed: ${status}")
endif()
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" run_stages "${listed}")

file(READ "${SOURCE}/docs/building.md" building)
string(FIND "${building}" "\n## Continuous integration\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "docs/building.md has no section \"Continuous integration\"")
endif()
string(SUBSTRING "${building}" ${at} -1 section)
string(REGEX MATCHALL "\n\\| `[a-z_]+` \\|" rows "${section}")
set(table_stages "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\n\\| `([a-z_]+)` \\|$" "\\1" stage "${row}")
  list(APPEND table_stages ${stage})
endforeach()
if(NOT table_stages STREQUAL run_stages)
  message(FATAL_ERROR "docs/building.md's stage table lists\n  ${table_stages}\n.ci/run knows\n  ${run_stages}")
endif()
list(LENGTH run_stages count)
message(STATUS "docs/building.md lists the ${count} stages of .ci/run, in its order")
