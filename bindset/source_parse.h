// Reading a source text into a key_source, with every error and warning at its line and column.
#pragma once

#include <string_view>

#include "diagnostics.h"
#include "key_source.h"

// Parses text, the whole input. form is the form the command line expects
// (-s: single_key); a first line naming the other form is an error. Fills
// source as far as it can and every error and warning into found, in line
// order. Gives true when found holds no error: source then describes a file
// that encode_source writes and that reads back as the source says.
bool parse_source(std::string_view text, source_form form, key_source& source, diagnostics& found);
