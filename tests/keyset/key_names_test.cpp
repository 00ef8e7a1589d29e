/*
 * Checks the key name table, the lookup from a code to its row, the joining of up to three keys
 * into one name, and the character a keystroke word types. Many expected codes are built from a
 * scan code in the high byte and a character or a marker in the low byte. To compare them, the
 * tests go from name to code by a plain scan of the rows, so those checks do not rest on
 * find_key_code.
 */
#include "function_names.h"
#include "key_names.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// An unknown name is recorded as a failure here, because the returned 0 alone would pass a check
// such as the one for an empty low byte.
key_code code_of(const std::string& name)
{
    for (int row = 0; row < key_name_count; ++row) {
        if (name == key_names[row].name)
            return key_names[row].code;
    }
    ADD_FAILURE() << "no key named " << name;
    return 0;
}

std::string sequence_name(key_code key1, key_code key2, key_code key3)
{
    char area[key_sequence_name_size];
    // Filled beforehand so that the ending zero has to come from key_sequence_name, not from an
    // area that happened to hold zeros.
    std::memset(area, 'x', sizeof area);
    key_sequence_name(area, key1, key2, key3);
    return area;
}

}  // namespace

TEST(KeyNames, EveryRowIsFoundByItsCodeAndNamesAreUnique)
{
    std::set<std::string> names;
    for (int row = 0; row < key_name_count; ++row) {
        const key_name& key = key_names[row];
        // Asking for this very row, not merely for a hit, also shows that no two rows share a
        // code.
        EXPECT_EQ(find_key_code(key.code), row) << key.name;
        EXPECT_NE(key.code, 0) << key.name;
        EXPECT_TRUE(key.code < 10000 || key.code > 10240) << key.name << " would read as a function code";
        EXPECT_TRUE(names.insert(key.name).second) << key.name << " twice";
        EXPECT_LE(std::strlen(key.name), 21u);
        // The plus sign joins the parts of a sequence name, so a key name holding one would blur
        // where a part ends.
        EXPECT_EQ(std::string(key.name).find('+'), std::string::npos);
    }
    EXPECT_EQ(key_names[key_name_count].code, 0);
    EXPECT_STREQ(key_names[key_name_count].name, "");
}

TEST(KeyNames, FindsRowsAtTheEndsAndNothingElse)
{
    EXPECT_EQ(find_key_code(0x0E08), 0);  // backspace, the first row
    EXPECT_EQ(find_key_code(0x8000), 202);  // #9, the last row
    EXPECT_STREQ(key_names[202].name, "#9");
    // 0x0000 is the end row's code and 0x2710 is 10000, the first function code; neither may be
    // found as a key.
    for (key_code unnamed : {0x0000, 0x1E61, 0x2710, 0x0300, 0xFFFF})
        EXPECT_EQ(find_key_code(unnamed), -1) << std::hex << unnamed;
}

// The codes follow from how the keyboard reports each key, so they are checked
// here against those rules rather than against a second copy of the table.
TEST(KeyNames, LettersFunctionKeysAndDigitsFollowTheKeyboardsScanCodes)
{
    // One scan code for each letter, in the order a to z. The first, 0x1E, gives 0x1E00 for "#a"
    // and 0x1E01 for "@a"; the eleventh, 0x25, gives 0x250B for "@k".
    const char* letter_scan = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
                              "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('a' + i));
        const key_code scan = static_cast<unsigned char>(letter_scan[i]);
        EXPECT_EQ(code_of("#" + letter), scan << 8) << letter;
        EXPECT_EQ(code_of("@" + letter), scan << 8 | (i + 1)) << letter;
    }
    const struct {
        const char* prefix;
        key_code f1, f11;
    } families[] = {{"f", 0x3B, 0x85}, {"!f", 0x54, 0x87}, {"@f", 0x5E, 0x89}, {"#f", 0x68, 0x8B}};
    for (const auto& family : families) {
        // The first ten keys of a family run on without a gap, "f1" at 0x3B00 to "f10" at 0x4400,
        // while "f11" stands apart at 0x8500.
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(code_of(family.prefix + std::to_string(n)), (family.f1 + n - 1) << 8) << family.prefix << n;
        EXPECT_EQ(code_of(family.prefix + std::string("11")), family.f11 << 8);
        EXPECT_EQ(code_of(family.prefix + std::string("12")), (family.f11 == 0x85 ? 0x86 : family.f11 + 1) << 8);
    }
    // Zero comes after nine, not before one: "#1" is 0x7800, "#9" is 0x8000 and "#0" is 0x8100.
    EXPECT_EQ(code_of("#0"), 0x8100);
    for (int digit = 1; digit <= 9; ++digit)
        EXPECT_EQ(code_of("#" + std::to_string(digit)), (0x77 + digit) << 8);
}

TEST(KeyNames, CursorKeysShareScanCodesAcrossTheirFamilies)
{
    const struct {
        const char* key;
        char keypad_char;
    } cursor_keys[] = {{"insert", '0'},     {"delete", '.'},    {"home", '7'},     {"end", '1'},
                       {"pgup", '9'},       {"pgdn", '3'},      {"right_arrow", '6'}, {"left_arrow", '4'},
                       {"up_arrow", '8'},   {"down_arrow", '2'}};
    for (const auto& cursor : cursor_keys) {
        const std::string key = cursor.key;
        const key_code plain = code_of(key);
        // The low byte must be empty, or the values joined on with | below would mix with bits
        // already there.
        EXPECT_EQ(plain & 0xFF, 0) << key;
        EXPECT_EQ(code_of("shift_" + key), plain | static_cast<unsigned char>(cursor.keypad_char)) << key;
        EXPECT_EQ(code_of("grey_" + key), plain | 0xE0) << key;
        EXPECT_EQ(code_of("ctrl_grey_" + key), code_of("ctrl_" + key) | 0xE0) << key;
        // The alt_grey code is not derived from the plain one; only its empty low byte is checked.
        EXPECT_EQ(code_of("alt_grey_" + key) & 0xFF, 0) << key;
    }
    EXPECT_EQ(code_of("keypad_5"), 0x4C00);
    EXPECT_EQ(code_of("shift_keypad_5"), 0x4C35);
    EXPECT_EQ(code_of("keypad_return"), 0xE00D);
    EXPECT_EQ(code_of("ctrl_keypad_return"), 0xE00A);
    EXPECT_EQ(code_of("keypad_divide"), 0xE02F);
    EXPECT_EQ(code_of("alt_escape"), 0x0100);
}

TEST(KeySequenceName, JoinsPartsWithPlusAndShowsUnnamedKeysByTheirCharacter)
{
    // An empty second key ends the name, but an empty first key does not, which gives "+f1". In
    // "@k++" the first plus is the joint and the second is the character 0x2B typed by 0x0D2B.
    const struct {
        key_code key1, key2, key3;
        const char* name;
    } cases[] = {
        {0x3B00, 0, 0, "f1"},
        {0x250B, 0x3062, 0, "@k+b"},
        {0x250B, 0x0062, 0x2004, "@k+b+@d"},
        {0x3B00, 0, 0x3C00, "f1"},  // a third key behind an empty second is not looked at
        {0x1E61, 0, 0, "a"},
        {0x1E41, 0, 0, "A"},
        {0, 0x3B00, 0, "+f1"},
        {0, 0, 0, ""},
        {0x250B, 0x1A00, 0, "@k+"},  // unnamed, and it types nothing
        {0x250B, 0x0D2B, 0, "@k++"},
        {0x74E0, 0x74E0, 0x74E0, "ctrl_grey_right_arrow+ctrl_grey_right_arrow+ctrl_grey_right_arrow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sequence_name(c.key1, c.key2, c.key3), c.name) << std::hex << c.key1 << ' ' << c.key2 << ' ' << c.key3;
    // The longest name: three parts of 21 characters and two plus signs, 3 * 21 + 2 = 65.
    EXPECT_EQ(sequence_name(0x74E0, 0x74E0, 0x74E0).size(), 65u);
}

TEST(KeystrokeChar, OnlyCtrl2AddsNothing)
{
    // An empty low byte gives -1 except in 0x0300, which gives the character 0. A low byte of 0xE0
    // is a character only without a scan code: 0x00E0 gives 224, 0x48E0 gives -1.
    const struct {
        std::uint16_t word;
        int value;
    } cases[] = {
        {0x1E61, 97}, {0x0041, 65}, {0x3920, 32}, {0x00E0, 224}, {0x0300, 0}, {0x48E0, -1},
        {0x1A00, -1}, {0x000A, -1}, {0x1C0A, -1}, {0x0000, -1}, {0x00FF, 255}, {0x0301, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keystroke_char(c.word), c.value) << std::hex << c.word;
}

// Lookups search the rows sorted by code; for every word they must give what
// a scan of the rows in storage order gives.
TEST(KeyNames, LookupAgreesWithAScanForEveryWord)
{
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        int scanned = -1;
        // Code 0 ends the scan before it is compared, so word 0 expects -1.
        for (int row = 0; key_names[row].code != 0; ++row) {
            if (key_names[row].code == word) {
                scanned = row;
                break;
            }
        }
        ASSERT_EQ(find_key_code(static_cast<key_code>(word)), scanned) << std::hex << word;
    }
}
