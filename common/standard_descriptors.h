// Keeping the user's files off standard input, output and error on POSIX, where a file opened takes the lowest free number.
#pragma once

// Started with standard input, output or error closed, the next file opened
// would take its number, and a report, a menu or an error line would be
// written into the user's file. Each closed one is held by something that
// fails as a closed one would (EBADF): /dev/null opened the wrong way round,
// or where there is none, the wrong end of a pipe. Called first of all.
void hold_closed_standard_descriptors();

// A file the tools read or write never sits on 0, 1 or 2, even when they
// could not all be held: gives descriptor itself when it is above them, else
// a duplicate above them (closing descriptor), or -1 with descriptor closed
// when there is no number left above them.
int above_standard_descriptors(int descriptor);
