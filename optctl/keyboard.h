// The console's keyboard: key presses and value lines from the terminal or console, or from standard input without one.
#pragma once

#include <string>

#include "key_decoding.h"

// Takes the keyboard for the run. With a controlling terminal (POSIX) or a
// console (Windows), whatever standard input is, its settings are saved and
// it is put into raw mode (no echo, no line buffering, carriage return kept,
// Ctrl+C still ending the program) until restore_keyboard; the signals,
// console events and other ends of the program give it back by themselves.
// Without one, keys and lines are the bytes of standard input. False, with one line
// on standard error naming the cause, when there is a terminal or console
// that cannot be set up (nothing read from it could then be trusted to be a
// key).
bool open_keyboard();

// Waits for one key press, output flushed first. From standard input byte 27
// is Escape at once; the end of the input, a read error or a terminal or
// console that went away counts as Escape.
key_code read_key();

// Reads one line, output flushed first; the line end is not part of it. At
// the terminal or console the line is edited and echoed by the program, as
// the platform's own line editing would, from the same key presses as the
// keys, so keys typed ahead or pasted give what typing them one at a time
// gives. Otherwise (no terminal or console, or standard input redirected
// away from it) the line comes from standard input. False at the end of
// the input (or on a read error) with no line at all.
bool read_line(std::string& line);

// Gives the terminal or console back the settings it had when the keyboard
// was opened.
void restore_keyboard();
