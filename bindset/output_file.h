// Writing compile's output so that OUTPUT is either the whole new file, read back and found sound, or as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// What the written bytes are read back for before they take OUTPUT's name:
// gives an empty text when sound, else why not.
using read_back_check = std::string (*)(std::span<const std::uint8_t> read_back, const void* context);

// Writes bytes to a new file beside path (same folder), syncs it, reads it
// back and hands that to check, then renames it over path and syncs the
// folder. An existing path keeps its permission bits; a symbolic link stays
// a link and the file it leads to is replaced; a folder, FIFO or device is
// refused before anything is written. On any failure, and on SIGINT, SIGTERM
// or SIGHUP during the write, path is as it was and no new file is left.
// Gives an empty text when written, else the one-line reason (without the
// program's and the file's name), such as "No space left on device".
std::string write_output_file(const char* path, std::span<const std::uint8_t> bytes, read_back_check check,
                              const void* context);
