// Line editing over raw terminal bytes: erase, kill, end of file, and the echo each gives.
#include "line_editing.h"

namespace {

constexpr key_code delete_byte = 0x7F;
constexpr key_code backspace_byte = 0x08;
constexpr const char* rub_out = "\b \b";

bool is_named(key_code key, std::uint8_t named)
{
    return named != 0 && key == named;
}

bool continues_character(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// How many bytes a UTF-8 character that starts with lead takes; 0 for a
// byte that starts none.
std::size_t utf8_length(char lead)
{
    const unsigned char byte = static_cast<unsigned char>(lead);
    if (byte < 0x80)
        return 1;
    if (byte >= 0xC2 && byte <= 0xDF)
        return 2;
    if (byte >= 0xE0 && byte <= 0xEF)
        return 3;
    if (byte >= 0xF0 && byte <= 0xF4)
        return 4;
    return 0;
}

// The bytes of the last character of line, so that one rub-out on the
// screen takes one character off the line. In UTF-8 that is a whole
// sequence; a byte that ends none is a character by itself, so that an
// erase never takes more than the screen showed as one.
std::size_t last_character_length(const std::string& line, bool utf8)
{
    if (line.empty())
        return 0;
    if (!utf8)
        return 1;
    std::size_t continuations = 0;
    while (continuations < 3 && continuations < line.size() - 1 &&
           continues_character(line[line.size() - 1 - continuations]))
        ++continuations;
    const std::size_t length = continuations + 1;
    return utf8_length(line[line.size() - length]) == length ? length : 1;
}

void erase_character(std::string& line, bool utf8)
{
    line.resize(line.size() - last_character_length(line, utf8));
}

std::size_t characters_in(std::string line, bool utf8)
{
    std::size_t count = 0;
    for (; !line.empty(); ++count)
        erase_character(line, utf8);
    return count;
}

}  // namespace

line_edit edit_line(std::string& line, key_code key, const line_editing_keys& keys, std::string& echo)
{
    if (key == '\r' || key == '\n') {
        echo += '\n';
        return line_edit::line_ended;
    }
    if (is_named(key, keys.end_of_file))
        return line.empty() ? line_edit::input_ended : line_edit::line_ended;
    if (is_named(key, keys.erase) || key == delete_byte || key == backspace_byte) {
        if (!line.empty()) {
            erase_character(line, keys.utf8);
            echo += rub_out;
        }
        return line_edit::going_on;
    }
    if (is_named(key, keys.kill)) {
        for (std::size_t shown = characters_in(line, keys.utf8); shown > 0; --shown)
            echo += rub_out;
        line.clear();
        return line_edit::going_on;
    }
    if (key < 0x20 || key > 0xFF || line.size() >= longest_value_line)
        return line_edit::going_on;
    line += static_cast<char>(key);
    echo += static_cast<char>(key);
    return line_edit::going_on;
}
