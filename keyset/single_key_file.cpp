// Reading a single-key file's numbers as the editor's text mode delivers them.
#include "single_key_file.h"

#include "blank_character.h"

namespace {

constexpr int end_of_file_byte = 26;

int text_getc(single_key_reader& reader)
{
    if (reader.pending >= 0) {
        const int c = reader.pending;
        reader.pending = -1;
        return c;
    }
    if (reader.ended)
        return EOF;
    const int c = reader.file != nullptr ? std::getc(reader.file) : reader.at < reader.size ? reader.bytes[reader.at++] : EOF;
    if (c != EOF && reader.first_count < 2)
        reader.first_bytes[reader.first_count++] = static_cast<unsigned char>(c);
    if (c == EOF || c == end_of_file_byte) {
        reader.ended = true;
        return EOF;
    }
    return c;
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

int read_single_key_number(single_key_reader& reader, std::uint16_t& word)
{
    int c = text_getc(reader);
    while (is_blank_character(c))
        c = text_getc(reader);
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = text_getc(reader);
    if (!is_digit(c))
        return 0;
    // Unsigned arithmetic wraps modulo 65536, which keeps exactly the low 16
    // bits of a number of any length.
    std::uint16_t magnitude = 0;
    while (is_digit(c)) {
        magnitude = static_cast<std::uint16_t>(magnitude * 10u + static_cast<unsigned>(c - '0'));
        c = text_getc(reader);
    }
    if (c != EOF)
        reader.pending = c;
    word = negative ? static_cast<std::uint16_t>(0u - magnitude) : magnitude;
    return 1;
}
