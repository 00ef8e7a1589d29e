// Little-endian 16-bit words, the byte order of every file the editor writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The word whose low byte stands at offset. Bytes outside the buffer read as
// zero, so a short buffer can never be read past its end.
constexpr std::uint16_t le16_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    if (offset >= bytes.size())
        return 0;
    const unsigned low = bytes[offset];
    const unsigned high = bytes.size() - offset >= 2 ? bytes[offset + 1] : 0u;
    return static_cast<std::uint16_t>(low | high << 8);
}

// Stores word at offset, low byte first. Gives false, and writes nothing, when
// the two bytes do not both fit in the buffer.
constexpr bool put_le16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t word)
{
    if (offset > bytes.size() || bytes.size() - offset < 2)
        return false;
    bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
    return true;
}
