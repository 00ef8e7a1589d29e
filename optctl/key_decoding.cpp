// Escape-sequence decoding, a pure function over bytes so that it can be tested without a terminal.
#include "key_decoding.h"

namespace {

constexpr std::uint8_t escape_byte = 27;

bool is_parameter_byte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool is_final_byte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// After the introducer (ESC [ or ESC O) come parameter and intermediate bytes
// and one final byte. A byte that can stand in no sequence ends it early and
// is left to be the next key.
key_decoding decode_sequence_body(std::span<const std::uint8_t> bytes, std::size_t from, bool more_may_follow)
{
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (is_final_byte(bytes[i]))
            return {i + 1, key_without_character};
        if (!is_parameter_byte(bytes[i]))
            return {i, key_without_character};
    }
    if (more_may_follow)
        return {0, key_without_character};
    return {bytes.size(), key_without_character};
}

}  // namespace

key_decoding decode_key(std::span<const std::uint8_t> bytes, bool more_may_follow)
{
    if (bytes.empty())
        return {0, key_without_character};
    if (bytes[0] != escape_byte)
        return {1, bytes[0]};
    if (bytes.size() >= longest_key_bytes)
        more_may_follow = false;
    if (bytes.size() == 1)
        return more_may_follow ? key_decoding{0, key_without_character} : key_decoding{1, key_escape};

    switch (bytes[1]) {
    case '[':
        // The Linux console sends its F1 to F5 as ESC [ [ and one letter.
        if (bytes.size() >= 3 && bytes[2] == '[') {
            if (bytes.size() >= 4)
                return {4, key_without_character};
            return {more_may_follow ? std::size_t{0} : bytes.size(), key_without_character};
        }
        return decode_sequence_body(bytes, 2, more_may_follow);
    case 'O':
        return decode_sequence_body(bytes, 2, more_may_follow);
    case escape_byte: {
        // Alt with a key that itself sends a sequence: the whole is one key.
        const key_decoding inner = decode_key(bytes.subspan(1), more_may_follow);
        if (inner.length == 0)
            return inner;
        return {1 + inner.length, key_without_character};
    }
    default:
        return {2, key_without_character};  // Alt and one character
    }
}
