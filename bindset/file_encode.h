// Writing the bytes of the file a key_source describes: a key set table, or a single-key file as single_key_save writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "key_source.h"

// The file's bytes. A table's pool is laid out canonically (each step list
// with its 0, each SKRIB name with its zero byte padded to a word, in binding
// order) unless the source has its own pool. source is one that parse_source
// accepted or that a decode gave.
std::vector<std::uint8_t> encode_source(const key_source& source);
