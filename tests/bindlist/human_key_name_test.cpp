// Key sequences as a person says them: every named key a name of its own, modifiers joined by "+", keys by ", ".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "human_key_name.h"
#include "key_names.h"

namespace {

std::string human_sequence(std::uint16_t key1, std::uint16_t key2, std::uint16_t key3)
{
    document_buffer page;
    const std::uint16_t codes[3] = {key1, key2, key3};
    append_human_sequence(page, codes);
    std::string text(page.bytes == nullptr ? "" : std::string(page.bytes, page.size));
    free_document(page);
    return text;
}

std::uint16_t code_of(const char* name)
{
    for (int row = 0; row < key_name_count; ++row)
        if (std::string(key_names[row].name) == name)
            return key_names[row].code;
    ADD_FAILURE() << name;
    return 0;
}

TEST(HumanKeyName, SequencesAsAPersonSaysThem)
{
    struct human_case {
        std::vector<std::uint16_t> codes;
        std::string said;
    };
    const std::vector<human_case> cases = {
        {{code_of("@k"), 'b'}, "Ctrl+K, B"},
        {{code_of("#f1")}, "Alt+F1"},
        {{code_of("!f3")}, "Shift+F3"},
        {{code_of("f10")}, "F10"},
        {{code_of("@o"), code_of("@t"), '4'}, "Ctrl+O, Ctrl+T, 4"},
        {{code_of("#1")}, "Alt+1"},
        {{code_of("backtab")}, "Shift+Tab"},
        {{code_of("ctrl_minus")}, "Ctrl+-"},
        // The editor's home is the keypad's key, grey_home the separate one.
        {{code_of("home")}, "Keypad Home"},
        {{code_of("grey_home")}, "Home"},
        {{code_of("ctrl_grey_home")}, "Ctrl+Home"},
        {{code_of("shift_end")}, "Shift+Keypad End"},
        {{code_of("alt_keypad_return")}, "Alt+Keypad Enter"},
        {{code_of("alt_grey_down_arrow")}, "Alt+Down"},
        // Keys without a name: the character they type.
        {{0x1E41}, "Shift+A"},
        {{0x3920}, "Space"},
        {{0x2B7E}, "~"},
        {{0x001B}, "^["},
        {{0x00A0}, "(no-break space)"},
        {{0x003C}, "&lt;"},
        {{0x0300}, "(none)"},
    };
    for (const human_case& c : cases) {
        SCOPED_TRACE(c.said);
        std::uint16_t codes[3] = {};
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            codes[i] = c.codes[i];
        EXPECT_EQ(human_sequence(codes[0], codes[1], codes[2]), c.said);
    }
}

// No two named keys sound alike, and none keeps the editor's spelling.
TEST(HumanKeyName, EveryNamedKeyHasANameOfItsOwn)
{
    std::set<std::string> said;
    for (int row = 0; row < key_name_count; ++row) {
        const std::string human = human_sequence(key_names[row].code, 0, 0);
        SCOPED_TRACE(key_names[row].name);
        EXPECT_EQ(human.find('_'), std::string::npos) << human;
        EXPECT_TRUE(said.insert(human).second) << human;
    }
}

}  // namespace
