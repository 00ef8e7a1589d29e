// Finding a run of bytes with the C library's memmem, which is both fast and safe on every input.
#include "byte_search.h"

#include <string.h>

std::ptrdiff_t find_bytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> wanted)
{
    const void* found = memmem(bytes.data(), bytes.size(), wanted.data(), wanted.size());
    return found == nullptr ? -1 : static_cast<const std::uint8_t*>(found) - bytes.data();
}
