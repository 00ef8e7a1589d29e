// A value line typed at the raw terminal, edited as the terminal's own line mode would edit it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "key_decoding.h"

// The terminal's own editing characters, taken from its settings; 0 where
// one is switched off. Both DEL and BS erase, whichever the terminal names.
// What one character is the terminal says as well: a UTF-8 sequence where it
// takes its input as UTF-8, else a single byte (Latin-1 and its kin).
struct line_editing_keys {
    std::uint8_t erase;
    std::uint8_t kill;
    std::uint8_t end_of_file;
    bool utf8;
};

enum class line_edit { going_on, line_ended, input_ended };

// As much as a terminal's own line mode holds; further bytes are dropped.
constexpr std::size_t longest_value_line = 4095;

// Takes one key into line and appends to echo what the screen shows for it.
// A carriage return or a line feed ends the line; the end-of-file character
// ends a line that holds something, and on an empty line is the end of the
// input. Keys without a character (cursor keys and the like), a lone Escape
// and other control characters are passed over.
line_edit edit_line(std::string& line, key_code key, const line_editing_keys& keys, std::string& echo);
