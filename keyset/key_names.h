// The names of the 203 keys that a binding can use, and how key sequences and keystroke words are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "key_code.h"

struct key_name {
    const char* name;
    key_code code;
};

inline constexpr int key_name_count = 203;

// The named keys, family by family, then an end row with code 0 and an empty name.
extern const key_name key_names[key_name_count + 1];

// The row whose code is code, or -1. Code 0 is never found.
int find_key_code(key_code code);

// The area a caller gives key_sequence_name. The longest name made from
// key_names has 65 characters, three names and two separators.
inline constexpr std::size_t key_sequence_name_size = 80;

// Writes the printable name of a sequence of up to three keys, joined by "+",
// as a zero-terminated text. A key with no row is shown by its character.
void key_sequence_name(std::span<char, key_sequence_name_size> area, key_code key1, key_code key2, key_code key3);

// Non-zero when a keystroke word adds its low byte to a keystroke run; only
// 0x0300 (Ctrl+2) gives 0.
int keystroke_char(std::uint16_t word);
