// The words of a source line, and the numbers, texts and characters they hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

struct source_word {
    std::string_view text;  // as written: quotes and escapes included
    int line = 0;
    int column = 0;   // 1-based byte of the line where the word begins
    bool bad = false;  // an error in it was told already; nothing more is said about it
};

using word_span = std::span<const source_word>;

// Appends the words of line (without its line end) to words. Blanks and tabs
// part them, except inside quotes. Tells an unterminated quote and every byte
// that is not printable ASCII; the word holding one is bad.
void split_source_line(std::string_view line, int line_number, std::vector<source_word>& words,
                       diagnostics& found);

// The parts of a key sequence word, cut at each '+' outside quotes: "@k+'+'"
// gives "@k" and "'+'", "@k++" gives "@k", "" and "".
std::vector<source_word> split_key_parts(const source_word& word);

bool is_text(const source_word& word);      // begins with a double quote
bool is_character(const source_word& word);  // begins with a single quote

// The bytes a quoted word (a text or a character) stands for. Tells a bad
// escape, or bytes after the closing quote, and gives false then.
bool read_quoted(const source_word& word, std::string& bytes, diagnostics& found);

// A word that begins with a digit is meant as a number.
bool is_number_word(const source_word& word);

// Reads a number, 0x and hex digits or decimal digits, 0 to 65535. Tells a
// bad one or one outside the range, and gives false then.
bool read_number(const source_word& word, std::uint16_t& value, diagnostics& found);

// A word for a message: in single quotes unless it is a quoted character
// already, cut short when it is long.
std::string quoted_word(std::string_view text);

// Tells message where a missing word would stand: right after last.
void tell_missing(diagnostics& found, const source_word& last, const std::string& message);

// Words for a message: "a, b or c".
std::string listed_words(std::span<const char* const> words);

// A word as four upper-case hex digits: 0x3B00.
std::string hex_word(std::uint16_t word);
