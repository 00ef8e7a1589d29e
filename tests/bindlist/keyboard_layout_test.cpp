// The map's keyboard: every named key on one cap, the letters and function keys in every layer, no two caps on one place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "key_names.h"
#include "keyboard_layout.h"

namespace {

// Checks the static keyboard map, keyboard_caps, against the key_names table and the naming and
// lookup functions. The tests only read these shared tables, so they need no set-up and can run in
// any order. Most go cap by cap and layer by layer, where a null name means that the cap names
// nothing in that layer. layers_naming counts the matches over all layers and caps together, so a
// result of 1 rules out both a missing name and a second place for it, even one in another layer.
int layers_naming(const char* name)
{
    int found = 0;
    for (int layer = 0; layer < keyboard_layer_count; ++layer)
        for (const keyboard_cap& cap : keyboard_caps)
            if (cap.names[layer] != nullptr && std::strcmp(cap.names[layer], name) == 0)
                ++found;
    return found;
}

TEST(KeyboardLayout, EveryNamedKeyStandsOnExactlyOneCap)
{
    for (int row = 0; row < key_name_count; ++row) {
        SCOPED_TRACE(key_names[row].name);
        EXPECT_EQ(layers_naming(key_names[row].name), 1);
    }
}

TEST(KeyboardLayout, OtherNamesAreSingleCharactersAsTheListingSpellsThemOnce)
{
    for (int layer = 0; layer < keyboard_layer_count; ++layer) {
        for (const keyboard_cap& cap : keyboard_caps) {
            const char* name = cap.names[layer];
            // An empty name has no first character to spell, so it is left out here. The second
            // loop below still catches it, because its length is not 1 either.
            if (name == nullptr || std::strlen(name) > 1 || std::strcmp(name, "") == 0)
                continue;
            SCOPED_TRACE(name);
            // A key without a row is named by the character it types.
            char spelled[key_sequence_name_size];
            // The step through unsigned char keeps a character above 127 from turning into a
            // negative number, and so into another key code. The two zeros say that no second or
            // third key follows.
            key_sequence_name(spelled, static_cast<key_code>(static_cast<unsigned char>(name[0])), 0, 0);
            EXPECT_STREQ(spelled, name);
            EXPECT_EQ(layers_naming(name), 1);
        }
    }
    // What the first loop passed over, namely longer names and empty ones, must each have a row in
    // key_names. Together the two loops leave no non-null name unchecked.
    for (const keyboard_cap& cap : keyboard_caps)
        for (const char* name : cap.names)
            if (name != nullptr && std::strlen(name) != 1) {
                SCOPED_TRACE(name);
                bool named = false;
                for (int row = 0; row < key_name_count; ++row)
                    named = named || std::strcmp(key_names[row].name, name) == 0;
                EXPECT_TRUE(named);
            }
}

TEST(KeyboardLayout, LettersAndFunctionKeysInTheirLayers)
{
    // For 'b' the four names are "b", "B", "@b" and "#b", one for each layer.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string plain(1, letter);
        const std::string capital(1, static_cast<char>(letter - 'a' + 'A'));
        EXPECT_GE(find_keyboard_cap(layer_plain, plain.c_str()), 0) << plain;
        EXPECT_GE(find_keyboard_cap(layer_shift, capital.c_str()), 0) << capital;
        EXPECT_GE(find_keyboard_cap(layer_ctrl, ("@" + plain).c_str()), 0) << plain;
        EXPECT_GE(find_keyboard_cap(layer_alt, ("#" + plain).c_str()), 0) << plain;
        // All four layers must lead to the same cap. The checks for 0 or more come first because
        // four failed lookups would all give -1 and would compare as equal.
        const int cap = find_keyboard_cap(layer_plain, plain.c_str());
        EXPECT_EQ(find_keyboard_cap(layer_shift, capital.c_str()), cap);
        EXPECT_EQ(find_keyboard_cap(layer_ctrl, ("@" + plain).c_str()), cap);
        EXPECT_EQ(find_keyboard_cap(layer_alt, ("#" + plain).c_str()), cap);
    }
    for (int number = 1; number <= 12; ++number) {
        const std::string key = "f" + std::to_string(number);
        const int cap = find_keyboard_cap(layer_plain, key.c_str());
        EXPECT_GE(cap, 0) << key;
        EXPECT_EQ(find_keyboard_cap(layer_shift, ("!" + key).c_str()), cap) << key;
        EXPECT_EQ(find_keyboard_cap(layer_ctrl, ("@" + key).c_str()), cap) << key;
        EXPECT_EQ(find_keyboard_cap(layer_alt, ("#" + key).c_str()), cap) << key;
    }
    // A lookup stays within the layer it is given: "#a" belongs to the alt layer and "a" to the
    // plain one, so neither is found here.
    EXPECT_EQ(find_keyboard_cap(layer_plain, "#a"), -1);
    EXPECT_EQ(find_keyboard_cap(layer_shift, "a"), -1);
}

TEST(KeyboardLayout, CapsLieOnTheKeyboardAndNeverOverlap)
{
    for (int a = 0; a < keyboard_cap_count; ++a) {
        const keyboard_cap& cap = keyboard_caps[a];
        SCOPED_TRACE(cap.legend);
        EXPECT_GE(cap.x, 0);
        EXPECT_GE(cap.y, 0);
        EXPECT_GT(cap.width, 0);
        EXPECT_GT(cap.height, 0);
        EXPECT_LE(cap.x + cap.width, keyboard_width);
        EXPECT_LE(cap.y + cap.height, keyboard_height);
        // Starting at a + 1 takes each pair once and never compares a cap with itself.
        for (int b = a + 1; b < keyboard_cap_count; ++b) {
            const keyboard_cap& other = keyboard_caps[b];
            // Two rectangles are apart when one ends before the other begins, across or down.
            // Touching edges count as apart: a cap at x 0 with width 4 and another at x 4 pass,
            // since 0 + 4 <= 4.
            const bool apart = cap.x + cap.width <= other.x || other.x + other.width <= cap.x ||
                               cap.y + cap.height <= other.y || other.y + other.height <= cap.y;
            EXPECT_TRUE(apart) << other.legend;
        }
    }
}

TEST(KeyboardLayout, LabelsShowTheCharacterOrTheLegend)
{
    const keyboard_cap& a = keyboard_caps[find_keyboard_cap(layer_plain, "a")];
    EXPECT_STREQ(keyboard_cap_label(a, layer_plain), "a");
    EXPECT_STREQ(keyboard_cap_label(a, layer_shift), "A");
    // The name in the ctrl layer is "@a", two characters long, yet the label expected is the bare
    // "A".
    EXPECT_STREQ(keyboard_cap_label(a, layer_ctrl), "A");
    const keyboard_cap& space = keyboard_caps[find_keyboard_cap(layer_plain, " ")];
    // The name here is a single blank, which would show as nothing on a cap, so the label has to
    // be a word.
    EXPECT_STREQ(keyboard_cap_label(space, layer_plain), "Space");
    const keyboard_cap& one = keyboard_caps[find_keyboard_cap(layer_shift, "!")];
    EXPECT_STREQ(keyboard_cap_label(one, layer_shift), "!");
    EXPECT_STREQ(keyboard_cap_label(one, layer_alt), "1");
}

}  // namespace
