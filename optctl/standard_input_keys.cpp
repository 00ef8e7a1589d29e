// Keys and value lines from standard input, for a keyboard that is no terminal or console: a script's or a pipe's bytes.
#include "standard_input_keys.h"

#include <cstdio>

namespace {

// Once standard input ends or fails, nothing more is read from it.
bool standard_input_ended = false;

int next_input_byte()
{
    if (standard_input_ended)
        return EOF;
    const int byte = std::getc(stdin);
    if (byte == EOF)
        standard_input_ended = true;
    return byte;
}

}  // namespace

key_code read_input_key()
{
    const int byte = next_input_byte();
    return byte == EOF ? key_escape : static_cast<key_code>(byte);
}

bool read_input_line(std::string& line)
{
    int byte = 0;
    while ((byte = next_input_byte()) != EOF && byte != '\n')
        line.push_back(static_cast<char>(byte));
    // A line cut short by a read error is no entry.
    if (byte == EOF && std::ferror(stdin))
        return false;
    return byte == '\n' || !line.empty();
}
