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

// Bytes after the first of a UTF-8 character: erasing removes them with it,
// so that one rub-out on the screen takes one character off the line.
bool continues_character(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void erase_character(std::string& line)
{
    while (!line.empty() && continues_character(line.back()))
        line.pop_back();
    if (!line.empty())
        line.pop_back();
}

std::size_t characters_in(const std::string& line)
{
    std::size_t count = 0;
    for (const char byte : line)
        count += continues_character(byte) ? 0 : 1;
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
            erase_character(line);
            echo += rub_out;
        }
        return line_edit::going_on;
    }
    if (is_named(key, keys.kill)) {
        for (std::size_t shown = characters_in(line); shown > 0; --shown)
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
