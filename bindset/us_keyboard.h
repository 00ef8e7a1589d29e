// The words a US PC keyboard reports for its printable characters: the key's scan code and the character.
#pragma once

#include <cstdint>

// The word for a printable ASCII character (0x20 to 0x7E), or 0 for any
// other byte: 'b' is 0x3062, 'B' 0x3042, '+' 0x0D2B, ' ' 0x3920.
std::uint16_t us_keyboard_word(unsigned char character);

// The printable character whose US keyboard word this is, or -1.
int us_keyboard_character(std::uint16_t word);
