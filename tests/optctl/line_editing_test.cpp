// The value line editor, key by key: what lands in the line and what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_editing.h"

namespace {

// As a pseudo-terminal starts: DEL erases, Ctrl+U kills, Ctrl+D ends the input;
// characters in UTF-8, or with stty -iutf8 one byte each.
constexpr line_editing_keys usual_keys{0x7F, 0x15, 0x04, true};
constexpr line_editing_keys single_byte_keys{0x7F, 0x15, 0x04, false};

struct typed {
    std::string line;
    std::string echo;
    line_edit last;
};

typed type_keys(const std::vector<key_code>& keys, const line_editing_keys& editing = usual_keys)
{
    typed result{"", "", line_edit::going_on};
    for (const key_code key : keys) {
        result.last = edit_line(result.line, key, editing, result.echo);
        if (result.last != line_edit::going_on)
            break;
    }
    return result;
}

std::vector<key_code> keys_of(const std::string& bytes)
{
    std::vector<key_code> keys;
    for (const char byte : bytes)
        keys.push_back(static_cast<unsigned char>(byte));
    return keys;
}

TEST(LineEditing, KeysGiveTheLineAndTheEchoOfTheTerminalsLineMode)
{
    struct edit_case {
        const char* name;
        std::vector<key_code> keys;
        line_editing_keys editing;
        std::string line;
        std::string echo;
        line_edit last;
    };
    const std::vector<edit_case> cases = {
        {"digits and a carriage return", keys_of("12\r"), usual_keys, "12", "12\n", line_edit::line_ended},
        {"a line feed ends it as well", keys_of("7\n"), usual_keys, "7", "7\n", line_edit::line_ended},
        {"end of file after text ends the line unseen", keys_of("8\x04"), usual_keys, "8", "8", line_edit::line_ended},
        {"end of file on an empty line ends the input", keys_of("\x04"), usual_keys, "", "", line_edit::input_ended},
        {"a two-byte character is erased whole", keys_of("4\xC3\xA9\x7F"), usual_keys, "4", "4\xC3\xA9\b \b",
         line_edit::going_on},
        {"kill rubs out one place per character", keys_of("\xC3\xA9" "1\x15"), usual_keys, "", "\xC3\xA9" "1\b \b\b \b",
         line_edit::going_on},
        {"a three-byte character is erased whole", keys_of("12\xE2\x80\x9B\x7F"), usual_keys, "12",
         "12\xE2\x80\x9B\b \b", line_edit::going_on},
        {"a four-byte character is erased whole", keys_of("12\xF0\x9F\x98\x80\x7F"), usual_keys, "12",
         "12\xF0\x9F\x98\x80\b \b", line_edit::going_on},
        {"characters led by the first and last lead byte of each length are erased whole",
         keys_of("1\xC2\xA0\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF\x7F\x7F\x7F\x7F\x7F"), usual_keys, "1",
         "1\xC2\xA0\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF\b \b\b \b\b \b\b \b\b \b", line_edit::going_on},
        {"in UTF-8 a byte that leads no character is one by itself, and so is each after it",
         keys_of("1\xC1\x80\xF5\x80\x80\x80\x7F\x7F\x7F\x7F\x7F\x7F"), usual_keys, "1",
         "1\xC1\x80\xF5\x80\x80\x80\b \b\b \b\b \b\b \b\b \b\b \b", line_edit::going_on},
        {"in UTF-8 a byte that ends no character is one by itself", keys_of("12\xA9\x7F"), usual_keys, "12",
         "12\xA9\b \b", line_edit::going_on},
        {"in UTF-8 a line of continuation bytes alone is erased a byte at a time to its start",
         keys_of("\x80\x80\x7F\x7F"), usual_keys, "", "\x80\x80\b \b\b \b", line_edit::going_on},
        {"in UTF-8 a fifth continuation byte is one by itself", keys_of("\xF0\x9F\x98\x80\x80\x7F"), usual_keys,
         "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\x80\b \b", line_edit::going_on},
        {"without UTF-8 a Latin-1 byte is one character", keys_of("12\xA9\x7F"), single_byte_keys, "12",
         "12\xA9\b \b", line_edit::going_on},
        {"without UTF-8 the bytes of a UTF-8 pair are two characters", keys_of("12\xC3\xA9\x7F"), single_byte_keys,
         "12\xC3", "12\xC3\xA9\b \b", line_edit::going_on},
        {"without UTF-8 kill rubs out one place per byte", keys_of("\xC3\xA9" "1\x15"), single_byte_keys, "",
         "\xC3\xA9" "1\b \b\b \b\b \b", line_edit::going_on},
        {"an erase character of the terminal's choosing", keys_of("12#"), {'#', 0x15, 0x04, true}, "1", "12\b \b",
         line_edit::going_on},
        {"BS erases when the terminal names DEL", keys_of("12\b"), usual_keys, "1", "12\b \b", line_edit::going_on},
        {"DEL erases when the terminal names BS", keys_of("12\x7f"), {0x08, 0x15, 0x04, true}, "1", "12\b \b",
         line_edit::going_on},
        {"switched-off editing characters are plain controls", keys_of("5\x15\x04"), {0x7F, 0, 0, true}, "5", "5",
         line_edit::going_on},
        {"keys without a character, Escape and controls are passed over", {0, 27, 1, 9, 0x1C, '3'}, usual_keys, "3", "3",
         line_edit::going_on},
    };
    for (const edit_case& c : cases) {
        const typed result = type_keys(c.keys, c.editing);
        EXPECT_EQ(result.line, c.line) << c.name;
        EXPECT_EQ(result.echo, c.echo) << c.name;
        EXPECT_EQ(result.last, c.last) << c.name;
    }
}

// 4095 bytes, as a terminal's own line mode holds.
TEST(LineEditing, ALineHoldsNoMoreThanATerminalLineAndStillEnds)
{
    const typed result = type_keys(keys_of(std::string(4105, '9') + "\r"));
    EXPECT_EQ(result.line, std::string(4095, '9'));
    EXPECT_EQ(result.echo, std::string(4095, '9') + "\n");
    EXPECT_EQ(result.last, line_edit::line_ended);
}

}  // namespace
