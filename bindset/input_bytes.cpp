// Reading bindset's inputs whole, within a bound.
#include "input_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "byte_exact_output.h"
#include "key_source.h"
#include "untouched_open.h"

// Reads a file or standard input in pieces of 64 KiB and returns the reason for a failure, or an
// empty string for success. On a failed read bytes may hold part of the input, so callers must
// test the result first.
std::string read_input_bytes(const char* name, std::vector<std::uint8_t>& bytes)
{
    const bool standard_input = std::strcmp(name, "-") == 0;
    std::FILE* file = stdin;
    if (standard_input) {
        write_bytes_as_they_are(stdin);
    } else {
        // Cleared first, so that an errno left by an earlier call is not told as the reason for
        // this open.
        errno = 0;
        file = open_table_untouched(name);
        if (file == nullptr)
            return errno != 0 ? std::strerror(errno) : "cannot be opened";
    }
    bytes.clear();
    // One byte past the bound tells an input that is too large from one that fills it.
    std::uint8_t piece[65536];
    bool too_large = false;
    while (!too_large) {
        const std::size_t got = std::fread(piece, 1, sizeof piece, file);
        bytes.insert(bytes.end(), piece, piece + got);
        too_large = bytes.size() > max_source_bytes;
        if (got < sizeof piece)
            break;
    }
    // Taken before fclose, which can change errno and ends the use of file.
    const int read_errno = std::ferror(file) != 0 ? errno : 0;
    const bool read_failed = std::ferror(file) != 0;
    if (!standard_input)
        std::fclose(file);
    if (too_large)
        return "larger than 8 MiB, more than the source of any table holds";
    if (read_failed)
        return read_errno != 0 ? std::strerror(read_errno) : "the read failed";
    return {};
}
