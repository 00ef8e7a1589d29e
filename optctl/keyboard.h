// The console's keyboard: one key press at a time from the controlling terminal, or from standard input without one.
#pragma once

#include <string>

#include "key_decoding.h"

// Waits for one key press, output flushed first. From a terminal the keys are
// read raw (no echo, no line buffering, carriage return kept, signals on);
// without a controlling terminal they are the bytes of standard input, where
// byte 27 is Escape at once and the end of the input counts as Escape.
key_code read_key();

// Reads one whole line from standard input, output flushed first, with the
// terminal in its normal mode; the line end is not part of it. False at the
// end of the input with no line at all.
bool read_line(std::string& line);

// Gives the terminal back the settings it had before the first key was read.
// Call before the program ends; the signals that end or stop the program do
// the same by themselves.
void restore_keyboard();
