// Outside text (names and bytes taken from files and the command line) as it is written: exactly as it is, or at a terminal in its visible form.
#pragma once

#include <cstddef>
#include <cstdio>

#include "visible_form.h"

// Whether outside text written to stream is made visible: only standard
// output and standard error, and only when they are a terminal. Each is asked
// once, the first time it is needed, and the answer kept for the run, as is
// whether the terminal decodes UTF-8.
bool writes_visibly(std::FILE* stream);

// One piece of outside text on its way to a stream, given byte by byte.
struct outside_text {
    std::FILE* stream;
    bool visible;
    visible_encoder encoder;
};

outside_text start_outside_text(std::FILE* stream);
// Each gives the number of bytes it handed to the stream.
int put_outside_byte(outside_text& text, unsigned char byte);
int put_outside_bytes(outside_text& text, const char* bytes, std::size_t size);
int end_outside_text(outside_text& text);

// A whole piece of outside text, of size bytes or up to its zero byte.
int put_outside_text(std::FILE* stream, const char* bytes, std::size_t size);
int put_outside_text(std::FILE* stream, const char* text);
