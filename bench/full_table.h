// The largest table the editor writes: 500 macro bindings whose steps fill the pool to its last word.
#pragma once

#include <cstdint>

#include "key_set_writer.h"

// A macro of ten words that takes every path of the step walk: a function, a
// run of keystrokes (words no table names, so both lookups go the whole way),
// a key, another function, a single keystroke, the end.
inline constexpr std::uint16_t long_macro[] = {10003, 'h', 'e', 'l', 'l', 'o', 0x1C0D, 10042, 'x', 0};
inline constexpr int macro_words = sizeof long_macro / sizeof long_macro[0];

// The table at capacity, as the editor would write it.
key_set_image full_table();
