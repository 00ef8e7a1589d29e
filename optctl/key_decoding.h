// Turning the bytes a terminal sends into key presses: escape sequences are one key without a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "key_code.h"

// Only a key_code's character code is ever used here, so its scan code stays 0.
constexpr key_code key_enter = 13;
constexpr key_code key_escape = 27;
constexpr key_code key_without_character = 0;

// No real key sends more; a longer run of sequence bytes is cut off as one key.
constexpr std::size_t longest_key_bytes = 32;

struct key_decoding {
    std::size_t length;  // bytes taken by the key; 0 while more may complete it
    key_code code;
};

// Decodes the first key of bytes. Cursor keys, function keys and Alt+key come
// as escape sequences and give one key_without_character. While
// more_may_follow, an unfinished sequence or a lone Escape byte gives length 0;
// once nothing more can arrive, a lone Escape byte is Escape and an unfinished
// sequence is still one key without a character.
key_decoding decode_key(std::span<const std::uint8_t> bytes, bool more_may_follow);
