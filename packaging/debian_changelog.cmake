# Writes the Debian changelog of the package from NEWS.md, compressed with
# gzip -9n (left plain without GZIP). Each "## VERSION — YYYY-MM-DD HH:MM UTC" heading starts an entry;
# its "- " items (continued on lines indented by two blanks) are the entry's
# changes. The newest entry must be the version being packaged.
#
#   cmake -DNEWS=NEWS.md -DOUTPUT=changelog.gz -DPACKAGE=tarvo-tools -DVERSION=1.2.0
#         -DMAINTAINER="Name <address>" [-DGZIP=gzip] [-DEPOCH=1 -DEPOCH_SINCE=1.1.0]
#         -P debian_changelog.cmake
#
# With EPOCH, the entries of EPOCH_SINCE and later versions are "EPOCH:VERSION".

# RFC 2822 date of a day and time in UTC, as dpkg-parsechangelog reads it.
function(changelog_date year month day hour minute result)
  # Sakamoto's rule for the day of the week, 0 for Sunday.
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR m "${month} - 1")
  list(GET month_offsets ${m} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${m} month_name)
  set(${result} "${weekday_name}, ${day} ${month_name} ${year} ${hour}:${minute}:00 +0000" PARENT_SCOPE)
endfunction()

file(READ "${NEWS}" news)
set(changelog "")
set(trailer "")
set(newest "")
set(line_number 0)
# Line by line without CMake lists, which would split at semicolons and
# treat brackets specially.
while(NOT news STREQUAL "")
  string(FIND "${news}" "\n" end)
  if(end EQUAL -1)
    set(line "${news}")
    set(news "")
  else()
    string(SUBSTRING "${news}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${news}" ${next} -1 news)
  endif()
  math(EXPR line_number "${line_number} + 1")
  string(REPLACE "`" "" line "${line}")

  if(line MATCHES "^## ([^ ]+) — ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]) ([0-9][0-9]):([0-9][0-9]) UTC$")
    set(version "${CMAKE_MATCH_1}")
    changelog_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6} date)
    set(package_version "${version}")
    if(DEFINED EPOCH AND version VERSION_GREATER_EQUAL EPOCH_SINCE)
      set(package_version "${EPOCH}:${version}")
    endif()
    string(APPEND changelog "${trailer}${PACKAGE} (${package_version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
    if(newest STREQUAL "")
      set(newest "${version}")
    endif()
  elseif(line MATCHES "^## ")
    message(FATAL_ERROR "${NEWS}:${line_number}: a heading must read \"## VERSION — YYYY-MM-DD HH:MM UTC\"")
  elseif(trailer STREQUAL "" OR line STREQUAL "")
    # Before the first entry, and between the items.
  elseif(line MATCHES "^- (.*)")
    set(changed "  * ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ].*)")
    set(changed "    ${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${NEWS}:${line_number}: only \"- \" items and their indented lines belong to an entry")
  endif()
  if(DEFINED changed)
    string(LENGTH "${changed}" length)
    if(length GREATER 80)
      message(FATAL_ERROR "${NEWS}:${line_number}: the changelog line would be longer than 80 columns")
    endif()
    string(APPEND changelog "${changed}\n")
    unset(changed)
  endif()
endwhile()

if(NOT newest STREQUAL VERSION)
  message(FATAL_ERROR "${NEWS}: the newest entry is \"${newest}\", the project's version ${VERSION}")
endif()
string(APPEND changelog "${trailer}")
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")

if(NOT DEFINED GZIP)
  file(WRITE "${OUTPUT}" "${changelog}")
  return()
endif()
set(plain "${OUTPUT}.plain")
file(WRITE "${plain}" "${changelog}")
execute_process(COMMAND "${GZIP}" -9n -c "${plain}" OUTPUT_FILE "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${plain}")
