// Writes a stand-in for the editor's executable: filler bytes and, near the end, an option block to try optctl on.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "little_endian.h"
#include "option_block.h"

namespace {

// Long enough that the block lies inside the last 50000 bytes and some bytes
// lie outside them, as in a real executable.
constexpr std::size_t stand_in_size = 64 * 1024;
constexpr std::size_t marker_offset = 60000;

// The values the editor is shipped with: 4 KiB buckets, 8 of them, and the
// SKRIB sizes; words 5 and 6 are the editor's own.
constexpr std::array<std::uint16_t, option_word_count> shipped_words = {4096, 8192, 500, 1000, 400, 310, 1};

constexpr const char* note = "MZ This file stands in for the Tarvo editor's executable. It is never run; "
                             "it only carries the option block that optctl edits.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_stand_in OUTPUT\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> bytes(stand_in_size, 0);
    std::memcpy(bytes.data(), note, std::strlen(note));
    std::memcpy(bytes.data() + marker_offset, option_marker.data(), option_marker.size());
    for (std::size_t word = 0; word < option_word_count; ++word)
        put_le16(bytes, marker_offset + option_marker.size() + 2 * word, shipped_words[word]);

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
