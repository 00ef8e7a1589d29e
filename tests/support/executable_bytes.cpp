// Builds executable images with option blocks for the tests.
#include "executable_bytes.h"

#include "option_block.h"

// Fills a string with repeatable filler, lays an option block over it at a chosen offset and reads
// the seven words back from the same layout: the marker, then each word low byte first. Writing is
// clipped at the end of the bytes, while reading past it throws std::out_of_range.
std::string filler_bytes(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>((state >> 16) & 0x7F);
        if (byte == 'C')  // no marker can start by chance
            byte = 'c';
    }
    return bytes;
}

void place_block(std::string& bytes, std::size_t marker_at, const option_words& words)
{
    std::string block(option_marker.begin(), option_marker.end());
    for (const std::uint16_t word : words) {
        block.push_back(static_cast<char>(word & 0xFF));
        block.push_back(static_cast<char>(word >> 8));
    }
    for (std::size_t i = 0; i < block.size() && marker_at + i < bytes.size(); ++i)
        bytes[marker_at + i] = block[i];
}

std::string executable_bytes(std::size_t size, std::size_t marker_at, const option_words& words)
{
    std::string bytes = filler_bytes(size);
    place_block(bytes, marker_at, words);
    return bytes;
}

option_words words_at(const std::string& bytes, std::size_t marker_at)
{
    option_words words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t at = marker_at + option_marker.size() + 2 * i;
        // The casts to unsigned char keep a byte such as 0xEF from sign-extending over the high
        // half: 0xEF and then 0xBE give 0xBEEF.
        words[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                              static_cast<unsigned char>(bytes.at(at + 1)) << 8);
    }
    return words;
}
