// Fixtures for the optctl tests: the bytes of an editor executable with option blocks where a test puts them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using option_words = std::array<std::uint16_t, 7>;

// Values as the menu would store them, with two editor words that must survive.
inline constexpr option_words sample_words = {2048, 5120, 500, 1000, 400, 0xBEEF, 0x1234};

// size bytes of filler that holds no marker, varied so that a byte written
// out of place shows.
std::string filler_bytes(std::size_t size);

// Writes the marker at marker_at and the seven words behind it, cut off at the end of bytes.
void place_block(std::string& bytes, std::size_t marker_at, const option_words& words = sample_words);

// Filler of size bytes with one block whose marker starts at marker_at.
std::string executable_bytes(std::size_t size, std::size_t marker_at, const option_words& words = sample_words);

// The seven words behind the marker at marker_at.
option_words words_at(const std::string& bytes, std::size_t marker_at);
