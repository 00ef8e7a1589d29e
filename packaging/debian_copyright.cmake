# Writes the package's machine-readable copyright file from LICENSE: its
# first line is the copyright notice, the rest the licence's text.
#
#   cmake -DLICENSE=LICENSE -DOUTPUT=copyright -DPACKAGE=tarvo-tools -P debian_copyright.cmake
file(READ "${LICENSE}" licence)
if(NOT licence MATCHES "^Copyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "${LICENSE} does not begin with a line \"Copyright (c) ...\" and an empty line")
endif()
set(holders "${CMAKE_MATCH_1}")
set(text "${CMAKE_MATCH_2}")
# In a field's continuation lines an empty line is written " .".
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
file(WRITE "${OUTPUT}"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PACKAGE}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holders}\n"
  "License: ISC\n"
  "\n"
  "License: ISC\n"
  " ${text}\n")
