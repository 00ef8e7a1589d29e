// decode_key: plain bytes, a lone Escape, and escape sequences of cursor keys, function keys and Alt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_decoding.h"

namespace {

struct decoding_case {
    const char* name;
    std::string bytes;
    bool more_may_follow;
    std::size_t length;
    key_code code;
};

key_decoding decode(const std::string& bytes, bool more_may_follow)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return decode_key(std::span<const std::uint8_t>(data, bytes.size()), more_may_follow);
}

TEST(DecodeKey, TellsKeysFromSequences)
{
    const std::vector<decoding_case> cases = {
        {"nothing yet", "", true, 0, 0},
        {"a letter", "ab", true, 1, 'a'},
        {"carriage return is Enter", "\r", true, 1, key_enter},
        {"a byte above 127", "\xe9", true, 1, 0xE9},
        {"a zero byte", std::string(1, '\0'), true, 1, 0},
        {"Escape may start a sequence", "\x1b", true, 0, 0},
        {"Escape with nothing behind it", "\x1b", false, 1, key_escape},
        {"cursor up", "\x1b[A", true, 3, 0},
        {"cursor up, then a letter", "\x1b[Aa", true, 3, 0},
        {"keypad cursor up", "\x1bOA", true, 3, 0},
        {"F1", "\x1bOP", true, 3, 0},
        {"F5", "\x1b[15~", true, 5, 0},
        {"Shift+F5", "\x1b[15;2~", true, 7, 0},
        {"Ctrl+cursor right", "\x1b[1;5C", true, 6, 0},
        {"Shift+F1 as some terminals send it", "\x1bO2P", true, 4, 0},
        {"Linux console F1", "\x1b[[A", true, 4, 0},
        {"Linux console F1, half", "\x1b[[", true, 0, 0},
        {"Alt+a", "\x1b" "a", true, 2, 0},
        {"Alt+Enter", "\x1b\r", true, 2, 0},
        {"Alt+cursor up", "\x1b\x1b[A", true, 4, 0},
        {"Alt+Escape", "\x1b\x1b", false, 2, 0},
        {"Alt+Escape may still grow", "\x1b\x1b", true, 0, 0},
        {"half a sequence waits", "\x1b[1", true, 0, 0},
        {"half a sequence, then silence", "\x1b[1;", false, 4, 0},
        {"introducer alone, then silence", "\x1b[", false, 2, 0},
        {"a control byte ends a sequence and stays", "\x1b[1\r", true, 3, 0},
        {"a space is a parameter byte", "\x1b[ ~", true, 4, 0},
        {"~ is the last final byte; DEL after the introducer ends the sequence and stays", "\x1b[1\x7f", true, 3, 0},
        {"@ is a final byte, as in rxvt's Ctrl+Shift keys", "\x1b[2@", true, 4, 0},
        {"a sequence as long as any key may be", "\x1b[" + std::string(30, '1'), true, 32, 0},
    };
    for (const decoding_case& c : cases) {
        const key_decoding key = decode(c.bytes, c.more_may_follow);
        EXPECT_EQ(key.length, c.length) << c.name;
        EXPECT_EQ(key.code, c.code) << c.name;
    }
}

}  // namespace
