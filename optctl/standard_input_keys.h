// Keys and value lines from standard input, for a keyboard that is no terminal or console: a script's or a pipe's bytes.
#pragma once

#include <string>

#include "key_decoding.h"

// The next byte as a key: byte 27 is Escape at once, and the end of the
// input or a read error counts as Escape, from then on for good.
key_code read_input_key();

// The bytes up to the next line feed, which is not part of the line. False
// at the end of the input with no line at all, when a read error cut the
// line short, or when the line holds more than longest_value_line bytes: it
// is read to its end and refused whole.
bool read_input_line(std::string& line);
