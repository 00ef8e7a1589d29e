// A line for standard error gathered before it is written, so that it reaches a terminal or a log in one write, whole beside other programs' lines.
#pragma once

#include <cstddef>

// Holds what is added until it is written; a line longer than its room goes
// out in as many writes as it needs, and is still whole.
struct error_line {
    char bytes[1024];
    std::size_t size = 0;
};

// The program's own text.
void add_error_text(error_line& line, const char* text);

// A name or bytes from outside, in the form put_outside_text gives them on
// standard error: at a terminal, visible.
void add_error_outside_text(error_line& line, const char* text);

// Writes what the line holds to standard error.
void write_error_line(error_line& line);
