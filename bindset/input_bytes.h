// Reading one input of bindset whole: a file, a pipe or standard input, at most max_source_bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the file named name ("-": standard input) into bytes. Gives an empty
// text when read, else why not ("No such file or directory", "larger than
// 8 MiB"); a table or single-key file is held to 1 MiB by its decode. A file
// is opened for reading only and its time stamps stay as they were; a FIFO
// with no writer reads as empty.
std::string read_input_bytes(const char* name, std::vector<std::uint8_t>& bytes);
