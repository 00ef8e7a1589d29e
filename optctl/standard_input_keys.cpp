// Keys and value lines from standard input, for a keyboard that is no terminal or console: a script's or a pipe's bytes.
#include "standard_input_keys.h"

#include <cstdio>

#include "line_editing.h"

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
    // What is kept stays within the terminal's own limit, however long the
    // line runs: the rest is read and dropped, and the line then refused.
    bool too_long = false;
    int byte = 0;
    while ((byte = next_input_byte()) != EOF && byte != '\n') {
        if (line.size() < longest_value_line)
            line.push_back(static_cast<char>(byte));
        else
            too_long = true;
    }
    // A line cut short by a read error is no entry.
    if (too_long || (byte == EOF && std::ferror(stdin)))
        return false;
    return byte == '\n' || !line.empty();
}
