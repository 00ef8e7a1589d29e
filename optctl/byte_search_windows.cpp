// Finding a run of bytes on Windows, whose C library has no memmem: the standard Boyer-Moore-Horspool searcher.
#include "byte_search.h"

#include <algorithm>
#include <functional>

std::ptrdiff_t find_bytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> wanted)
{
    const auto found =
        std::search(bytes.begin(), bytes.end(), std::boyer_moore_horspool_searcher(wanted.begin(), wanted.end()));
    return found == bytes.end() && !wanted.empty() ? -1 : found - bytes.begin();
}
