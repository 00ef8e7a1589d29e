# The time stamp every artifact carries, so that two builds of one commit
# give the same bytes: SOURCE_DATE_EPOCH when the environment names it, else
# the release time of the newest entry in NEWS.md. NEWS.md travels with the
# source archive, where no git history does, and its time changes exactly
# when a release does.

# Seconds since 1970-01-01 00:00 UTC of a day and time in UTC, by the
# proleptic Gregorian calendar (days from the civil date, eras of 400 years).
function(tarvo_unix_time year month day hour minute result)
  # Leading zeros would make math() read the numbers as octal.
  foreach(part year month day hour minute)
    string(REGEX REPLACE "^0+([0-9])" "\\1" ${part} "${${part}}")
  endforeach()
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  if(month GREATER 2)
    math(EXPR shifted_month "${month} - 3")
  else()
    math(EXPR shifted_month "${month} + 9")
  endif()
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400 + ${hour} * 3600 + ${minute} * 60")
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()

function(tarvo_release_date news result)
  file(STRINGS "${news}" headings ENCODING UTF-8 REGEX "^## [^ ]+ — [0-9]+-[0-9]+-[0-9]+ [0-9]+:[0-9]+ UTC$" LIMIT_COUNT 1)
  if(NOT headings MATCHES "^## [^ ]+ — ([0-9]+)-([0-9]+)-([0-9]+) ([0-9]+):([0-9]+) UTC$")
    message(FATAL_ERROR "${news} holds no heading \"## VERSION — YYYY-MM-DD HH:MM UTC\"")
  endif()
  tarvo_unix_time(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} seconds)
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()
