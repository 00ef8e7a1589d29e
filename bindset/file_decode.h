// Reading the bytes of a key set table or a single-key file into a key_source, exactly, through the table core's loader.
#pragma once

#include <cstdint>
#include <span>

#include "diagnostics.h"
#include "key_source.h"

// A table as bindlist loads it: the header, every row, the pool (laid out as
// compile lays it out, or else kept whole as the source's own pool) and the
// bytes after it. A table cut short inside its counts gives one warning, and
// the missing bytes read as zero. Errors (another format, counts that do not
// fit, over max_input_bytes) go into found, at line 0. Gives true when decoded.
bool decode_table(std::span<const std::uint8_t> bytes, key_source& source, diagnostics& found);

// A single-key file as bindlist -s reads its numbers: the five leading
// numbers and, for kinds 1 and 3, the steps up to a 0, the end, or text that
// is no number. Gives false, with an error, when the five cannot be read.
bool decode_single_key(std::span<const std::uint8_t> bytes, key_source& source, diagnostics& found);
