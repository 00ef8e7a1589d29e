// A single-key file: the one binding a single_key_save file holds, recorded macros included, and how its numbers are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A single-key file is text, one decimal number per line, written by the
// editor in DOS text mode:
//
//   key1, key2, key3   the key sequence, 0 for keys not used
//   kind               0 function or character, 1 macro, 2 SKRIB, 3 recorded macro
//   value              kind 0: function code or character; kind 2: pool index
//   steps              kinds 1 and 3 only: step words, ended by 0
//
// A number stands for its low 16 bits, so a code above 32767 may be written
// either way: 57357 and -8179 are the same word.

// Reads numbers the way the editor's text mode delivers them: byte 26 ends
// the file. The carriage returns that text mode drops before line ends need
// no step of their own, since a carriage return is white space to the number
// reader like a line end.
// Without a file, the numbers are read from the bytes in memory instead.
struct single_key_reader {
    std::FILE* file;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    int pending = -1;    // a character read ahead and handed back, or -1
    bool ended = false;  // the end of the file or a byte 26 has been met
    // The first bytes taken, which tell a key set table given as a
    // single-key file without reading it again.
    unsigned char first_bytes[2] = {};
    int first_count = 0;
};

// Skips white space and reads one decimal number with an optional sign, of
// any length, into word as its exact low 16 bits. Gives 1, or 0 when the file
// ends or the text there is no number; the caller reads no further then.
int read_single_key_number(single_key_reader& reader, std::uint16_t& word);
