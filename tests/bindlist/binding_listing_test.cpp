// The sorted name index and the entries of the table listing.
#include "binding_listing.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "key_set_writer.h"
#include "temp_dir.h"

namespace {


// Fills the shared key_set_table with bindings, builds the sorted name index from it, and compares
// the index rows or the captured listing with the expected text. The order matters: the table
// comes first, from set_bindings or load_key_set, then build_name_index, and only then list_entry,
// which takes positions in the sorted index and not table rows. The fixture clears the table
// before its tests, so each starts without bindings from another.
name_index_row row_named(const char* name)
{
    name_index_row row{};
    std::strcpy(row.name, name);
    return row;
}

TEST(CompareNames, ByUnsignedBytes)
{
    struct row {
        const char* a;
        const char* b;
        int sign;
    };
    // The pairs are chosen where orders could differ: "f1+a" sorts before "f10" because '+' (0x2B)
    // is below '0' (0x30), and "\xE0" sorts after "z" only when bytes compare as unsigned, since
    // as a signed char it would be negative.
    const row rows[] = {
        {"f1", "f1", 0},      {"f1", "f1+a", -1}, {"f1+a", "f10", -1}, {"A", "a", -1},
        {"Z", "a", -1},       {"@k+b", "@k+a", 1}, {"", "a", -1},       {"\xE0", "z", 1},
        {"#a", "@a", -1},     {"!f1", "#f1", -1},
    };
    for (const row& r : rows) {
        const int order = compare_names(row_named(r.a), row_named(r.b));
        // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1
        // before the comparison.
        EXPECT_EQ((order > 0) - (order < 0), r.sign) << r.a << " against " << r.b;
    }
}

class Listing : public testing::Test {
protected:
    void SetUp() override { key_set_table = {}; }

    void set_bindings(const std::vector<binding>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            key_set_table.bindings[i] = rows[i];
        // last_binding is the index of the last row, not a count: eight rows give 7, and no rows
        // give -1, which leaves the table empty.
        key_set_table.last_binding = static_cast<std::int16_t>(rows.size() - 1);
    }

    // Lists the whole table as one string. The index is rebuilt on each call, so a test may change
    // the table beforehand without building it itself. The loop includes last_binding, and with -1
    // there it lists nothing.
    static std::string listed()
    {
        testing::internal::CaptureStdout();
        build_name_index();
        for (int position = 0; position <= key_set_table.last_binding; ++position)
            list_entry(static_cast<std::int16_t>(position));
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Listing, SortsByNameAndKeepsTableOrderForEqualNames)
{
    set_bindings({
        {0x4400, 0, 0, 0, 'g'},       // f10
        {0x3B00, 0x0061, 0, 0, 'e'},  // f1+a
        {0x0041, 0, 0, 0, 'a'},       // A
        {0x3B00, 0, 0, 0, '1'},       // f1, first of three
        {0x0061, 0, 0, 0, 'b'},       // a
        {0x3B00, 0, 0, 0, '2'},       // f1
        {0x1E00, 0, 0, 0, 'c'},       // #a
        {0x3B00, 0, 0, 0, '3'},       // f1
    });
    build_name_index();
    const char* names[] = {"#a", "A", "a", "f1", "f1", "f1", "f1+a", "f10"};
    // Each number is the table row expected at that sorted position. The three f1 rows stand at 3,
    // 5 and 7 and must come out in that order; comparing names alone would not notice them being
    // swapped.
    const int table_rows[] = {6, 2, 4, 3, 5, 7, 1, 0};
    for (int position = 0; position < 8; ++position) {
        EXPECT_STREQ(name_index[position].name, names[position]) << position;
        EXPECT_EQ(name_index[position].table_index, table_rows[position]) << position;
    }
}

// A full table in which a dozen names recur in scrambled order: the rows
// travel far and in long cycles, and every name keeps its bindings in table
// order. The expected order comes from sorting (name, table row) pairs.
TEST_F(Listing, FullTableOfRecurringNamesSortsWithTableOrderKept)
{
    std::vector<binding> rows;
    for (int i = 0; i < max_bindings; ++i) {
        // The multipliers scatter the keys without randomness, so a failure repeats exactly. The
        // first key's index runs 0, 2, 4, 6, 1, 3, 5 and starts again; rows where i % 5 is 0 or 1
        // also get a second key, the others a plain one-key name.
        const key_code first = key_names[(i * 37) % 7].code;
        const key_code second = (i * 11) % 5 < 2 ? key_names[(i * 3) % 4].code : 0;
        rows.push_back({first, second, 0, bind_function, static_cast<std::uint16_t>(i)});
    }
    set_bindings(rows);
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < max_bindings; ++i) {
        char name[key_sequence_name_size];
        key_sequence_name(name, rows[i].key1, rows[i].key2, rows[i].key3);
        expected.emplace_back(name, i);
    }
    // Pairs compare by name and then by row number, so equal names stay in table order even though
    // std::sort is not stable. std::string also orders its characters as unsigned bytes, which
    // matches compare_names.
    std::sort(expected.begin(), expected.end());
    build_name_index();
    for (int position = 0; position < max_bindings; ++position) {
        // ASSERT stops at the first mismatch, since one misplaced row would shift many of those
        // after it.
        ASSERT_EQ(name_index[position].name, expected[position].first) << position;
        ASSERT_EQ(name_index[position].table_index, expected[position].second) << position;
    }
}

TEST_F(Listing, NameFieldIsThirtyWideAndNeverCut)
{
    // The name is padded to 30 characters and one space follows. The 29-character name therefore
    // shows two spaces and the 30-character one a single space, while longer names push the rest
    // of their line to the right.
    set_bindings({
        {0x0E08, 0x9B00, 0, 0, 10011},       // backspace+alt_grey_left_arrow, 29
        {0x0E08, 0x73E0, 0, 0, 10011},       // backspace+ctrl_grey_left_arrow, 30
        {0x0E08, 0x74E0, 0, 0, 10011},       // backspace+ctrl_grey_right_arrow, 31
        {0x74E0, 0x74E0, 0x74E0, 0, 10011},  // the longest name there is, 65
    });
    EXPECT_EQ(listed(), "backspace+alt_grey_left_arrow  Function: 'quit'\n"
                        "backspace+ctrl_grey_left_arrow Function: 'quit'\n"
                        "backspace+ctrl_grey_right_arrow Function: 'quit'\n"
                        "ctrl_grey_right_arrow+ctrl_grey_right_arrow+ctrl_grey_right_arrow Function: 'quit'\n");
}

TEST_F(Listing, EachKindEndsItsEntryWithALineEnd)
{
    set_bindings({
        {0x3B00, 0, 0, bind_function, 10004},
        {0x3C00, 0, 0, bind_function, 65},
        {0x3D00, 0, 0, bind_macro, 0},
        {0x3E00, 0, 0, bind_skrib, 3},
        {0x3F00, 0, 0, bind_recorded, 0},
        {0x4000, 0, 0, 0xFFFF, 0},
        {0x4100, 0, 0, bind_macro, 2},
    });
    // Three bindings point into this pool by word index. f3 starts at word 0 and stops at the 0 in
    // word 2; f4 reads its text from word 3, two characters to a word with the low byte first; f7
    // starts on the 0 in word 2 and so has a heading but no steps.
    const std::uint16_t pool[] = {0x0178, 10011, 0, 'n' | 'a' << 8, 'm' | 'e' << 8, 0};
    std::memcpy(key_set_table.string_pool, pool, sizeof pool);
    EXPECT_EQ(listed(), "f1                             Function: 'help'\n"
                        "f2                             Key: 'A'\n"
                        "f3                             Macro\n"
                        "     Keystrokes: 'x'\n"
                        "       Function: 'quit'\n"
                        "f4                             SKRIB: 'name'\n"
                        "f5                             \tUnknown.\n"
                        "f6                             \tUnknown.\n"
                        "f7                             Macro\n");
}

// A macro's steps end at the end of the pool's storage as at a 0 word, and
// one whose value lies past the storage has no steps.
TEST_F(Listing, MacroStepsStopAtTheEndOfThePool)
{
    set_bindings({
        {0x3B00, 0, 0, bind_macro, max_pool_words - 2},
        {0x3C00, 0, 0, bind_macro, max_pool_words},
        {0x3D00, 0, 0, bind_macro, 0xFFFF},
    });
    // The last two pool words are both steps and no 0 follows them, so only the storage limit can
    // end the f1 macro. The f2 value is the first index past the storage.
    key_set_table.string_pool[max_pool_words - 2] = 7181;
    key_set_table.string_pool[max_pool_words - 1] = 0x0061;
    EXPECT_EQ(listed(), "f1                             Macro\n"
                        "            Key: 'return'\n"
                        "     Keystrokes: 'a'\n"
                        "f2                             Macro\n"
                        "f3                             Macro\n");
}

TEST_F(Listing, PositionsOutsideTheIndexPrintNothing)
{
    // With a single binding, position 0 is the only valid one; the calls below try one before it,
    // one just after it and one far beyond.
    set_bindings({{0x3B00, 0, 0, bind_function, 10004}});
    build_name_index();
    testing::internal::CaptureStdout();
    list_entry(-1);
    list_entry(1);
    list_entry(499);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A table cut at every length, and one with every pool index pointing at the
// last pool words, must load and list without reading outside the table
// (a sanitizer build catches that), and the listing must end its last line.
TEST_F(Listing, TablesCutAtEveryLengthLoadAndList)
{
    key_set_image image;
    const std::uint16_t steps = add_macro_steps(image, {10018, 'x', 0x5000, 0x1A00, 'y'});
    const std::uint16_t name = add_pool_text(image, "name");
    // The second and third bindings use the indexes returned by the add calls above, while the
    // last two carry 0xFFFF, so the listing meets both usable and out-of-range pool values.
    image.bindings = {{0x3B00, 0, 0, 0, 10004}, {0x3C00, 0x3D00, 0, 1, steps}, {0x3E00, 0, 0, 2, name},
                      {0x3F00, 0, 0, 3, 0}, {0x250B, 0x0062, 0x2004, 1, 0xFFFF}, {0x4000, 0, 0, 2, 0xFFFF}};
    const std::string whole = key_set_bytes(image);
    temp_dir dir;
    for (std::size_t size = 2; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        // Cleared before each load, so that what a short file leaves unfilled is zero and not data
        // from the previous cut.
        key_set_table = {};
        const std::string path = dir.write("cut.set", whole.substr(0, size));
        ASSERT_EQ(load_key_set(path.c_str()), 1);
        const std::string out = listed();
        // Even the two-byte file has to list something. This check must stop the test, because
        // back() on an empty string is undefined.
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n');
    }
}

}  // namespace
