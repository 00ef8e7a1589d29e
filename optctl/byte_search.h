// Finding a run of bytes in a buffer with the fastest search the platform offers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The place of the first occurrence of wanted in bytes, or -1. Every byte of
// bytes may be looked at, none beyond.
std::ptrdiff_t find_bytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> wanted);
