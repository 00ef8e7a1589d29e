// Writing a key_source as its source text, the text that decompile prints.
#pragma once

#include <string>

#include "key_source.h"

// The whole source text: the first line, header, pool, the bindings in their
// order, tail; every line ended by LF. parse_source of it gives back source.
std::string print_source(const key_source& source);

// The lines of one binding of source as print_source writes them (a bind
// line and its then lines), each ended by LF.
std::string print_binding(const key_source& source, const source_binding& binding);
