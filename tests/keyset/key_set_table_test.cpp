// Loading key set table files: what loads, what is refused, and what a failure leaves behind.
#include "key_set_table.h"

#include <cstring>
#include <gtest/gtest.h>

#include "file_facts.h"
#include "key_set_writer.h"
#include "read_only.h"
#include "temp_dir.h"

namespace {

// Builds key set images in memory, cuts, pads or miscounts them, and checks what load_key_set
// makes of them in the global key_set_table. Most tests go through load, which writes the bytes to
// a file, loads that file and keeps its status apart from the text it printed. The table outlives
// a single load, so SetUp zeroes it before each fixture test, and tests that load repeatedly reset
// or mark it again where leftovers would blur the result. One test also feeds the same bytes to
// load_key_set_image and compares the two tables.
class KeySetLoad : public testing::Test {
protected:
    void SetUp() override { key_set_table = {}; }

    // Loads bytes from a file of their own; message collects what was printed.
    int load(const std::string& bytes)
    {
        const std::string path = dir.write("table.set", bytes);
        // The capture surrounds the load alone, and message is replaced on each call, so it holds
        // the output of the latest load only.
        testing::internal::CaptureStdout();
        const int status = load_key_set(path.c_str());
        message = testing::internal::GetCapturedStdout();
        return status;
    }

    // Marks the table so that a test can see whether a failed load touched it.
    static void mark_table()
    {
        // These values are all nonzero, so a load that cleared the table before refusing the file
        // would show just as one that filled it would.
        key_set_table.last_binding = 3;
        key_set_table.bindings[0] = {0x1111, 0x2222, 0x3333, 1, 44};
        key_set_table.string_pool[0] = 0x5555;
    }

    static bool table_still_marked()
    {
        // Samples the count, one row and the pool rather than comparing everything; a field added
        // here needs a value in mark_table too.
        const binding& b = key_set_table.bindings[0];
        return key_set_table.last_binding == 3 && b.key1 == 0x1111 && b.value == 44 &&
               key_set_table.string_pool[0] == 0x5555;
    }

    temp_dir dir;
    std::string message;
};

// Sets the two counts directly, with no rows or pool words to back them, so a header can claim any
// 16-bit value. The counts are last indexes: 0xFFFF reads as -1 and means none.
std::string with_counts(std::uint16_t last_binding, std::uint16_t last_pool_word)
{
    key_set_image image;
    image.last_binding = last_binding;
    image.last_pool_word = last_pool_word;
    return key_set_bytes(image);
}

TEST_F(KeySetLoad, RefusesOtherFormatsAndCountsThatDoNotFit)
{
    struct refused {
        const char* what;
        std::string bytes;
    };
    // The version is a little-endian word: 310 is 0x0136, stored as 36 01, so 01 36 reads as
    // 0x3601 and is refused. Counts are signed and must lie from -1 to 499 for rows and -1 to 5049
    // for pool words; the cases take the first value outside each end and the 16-bit extremes.
    const refused cases[] = {
        {"empty file", ""},
        {"one byte", std::string("\x36", 1)},
        {"310 in the other byte order", std::string("\x01\x36\xFF\xFF\xFF\xFF", 6)},
        {"version 311", std::string("\x37\x01\xFF\xFF\xFF\xFF", 6)},
        {"last_binding 500", with_counts(500, 0xFFFF)},
        {"last_binding -2", with_counts(0xFFFE, 0xFFFF)},
        {"last_binding -32768", with_counts(0x8000, 0xFFFF)},
        {"last_binding 32767", with_counts(0x7FFF, 0xFFFF)},
        {"last_pool_word -32768", with_counts(0xFFFF, 0x8000)},
        {"last_pool_word 5050", with_counts(0xFFFF, 5050)},
        {"last_pool_word -2", with_counts(0xFFFF, 0xFFFE)},
        {"last_pool_word 32767", with_counts(0xFFFF, 0x7FFF)},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.what);
        // Marked anew for each case, so that one case that damages the table does not make the
        // later ones fail as well.
        mark_table();
        EXPECT_EQ(load(c.bytes), 0);
        EXPECT_EQ(message, "Incompatible Key file\n");
        EXPECT_TRUE(table_still_marked());
    }
}

TEST_F(KeySetLoad, MissingOrUnreadableFilesFailWithoutAMessage)
{
    mark_table();
    // The second path is the temporary folder itself, which exists but has no bytes to read as a
    // file. Both calls bypass load, which would first write a file.
    for (const std::string& path : {dir.file("no such file"), dir.path().string()}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_key_set(path.c_str()), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(table_still_marked());
    }
}

TEST_F(KeySetLoad, EmptyTableOfExactlyTheHeader)
{
    mark_table();
    const std::string bytes = with_counts(0xFFFF, 0xFFFF);
    // Three words, for the version and the two counts, take 6 bytes, and the header block takes
    // 88: 94 in all. The sizes and cuts in the tests below start from this number.
    ASSERT_EQ(bytes.size(), 94u);
    EXPECT_EQ(load(bytes), 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(key_set_table.last_binding, -1);
    EXPECT_EQ(key_set_table.last_pool_word, -1);
}

TEST_F(KeySetLoad, CopiesHeaderRowsAndPoolInFileOrder)
{
    key_set_image image;
    // Gives each header byte its own value, 0xA0 up to 0xF7, so that a shifted or reordered copy
    // cannot compare equal.
    for (std::size_t i = 0; i < image.header_block.size(); ++i)
        image.header_block[i] = static_cast<std::uint8_t>(0xA0 + i);
    // The second row fills all three keys, and the third has a kind of 0xABCD and a value of
    // 0xFFFF: rows are copied as they stand, without a check of what they mean.
    image.bindings = {{0x3B00, 0, 0, 0, 10004}, {0x250B, 0x3062, 0x2004, 1, 0}, {0x1E00, 0, 0, 0xABCD, 0xFFFF}};
    image.pool = {97, 98, 0, 0xBEEF};
    EXPECT_EQ(load(key_set_bytes(image)), 1);

    EXPECT_EQ(key_set_table.last_binding, 2);
    EXPECT_EQ(key_set_table.last_pool_word, 3);
    EXPECT_EQ(std::memcmp(key_set_table.header_block, image.header_block.data(), 88), 0);
    for (int row = 0; row < 3; ++row) {
        const binding& got = key_set_table.bindings[row];
        const set_binding& want = image.bindings[static_cast<std::size_t>(row)];
        EXPECT_EQ(got.key1, want.key1);
        EXPECT_EQ(got.key2, want.key2);
        EXPECT_EQ(got.key3, want.key3);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.value, want.value);
    }
    for (int word = 0; word < 4; ++word)
        EXPECT_EQ(key_set_table.string_pool[word], image.pool[static_cast<std::size_t>(word)]);
    // The word after the last one in the file keeps the zero from SetUp, so the copy stops at the
    // count.
    EXPECT_EQ(key_set_table.string_pool[4], 0);
}

TEST_F(KeySetLoad, OneRowAndOnePoolWord)
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}};
    image.pool = {0x1234};
    const std::string bytes = key_set_bytes(image);
    // 94 bytes of header, 10 for a row of five words and 2 for the pool word. Both counts are then
    // 0, which means one entry, not none.
    ASSERT_EQ(bytes.size(), 106u);
    EXPECT_EQ(load(bytes), 1);
    EXPECT_EQ(key_set_table.last_binding, 0);
    EXPECT_EQ(key_set_table.bindings[0].value, 10004);
    EXPECT_EQ(key_set_table.string_pool[0], 0x1234);
}

TEST_F(KeySetLoad, FullCapacityLoadsToTheLastRowAndWord)
{
    key_set_image image;
    // Fills 500 rows and 5050 words, the most that the limits of 499 and 5049 allow. The last
    // entries differ from their neighbours, so a copy that stopped one short or slipped by one
    // would show.
    image.bindings.assign(max_bindings, {0x3B00, 0, 0, 0, 10004});
    image.bindings.back() = {0x8000, 0, 0, 2, 5049};
    image.pool.assign(max_pool_words, 0x4141);
    image.pool.back() = 0x0042;
    EXPECT_EQ(load(key_set_bytes(image)), 1);
    EXPECT_EQ(key_set_table.last_binding, 499);
    EXPECT_EQ(key_set_table.last_pool_word, 5049);
    EXPECT_EQ(key_set_table.bindings[499].key1, 0x8000);
    EXPECT_EQ(key_set_table.string_pool[5048], 0x4141);
    EXPECT_EQ(key_set_table.string_pool[5049], 0x0042);
}

TEST_F(KeySetLoad, FileCutShortLoadsWithZerosForWhatIsMissing)
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 1, 7}, {0x3C00, 0x3D00, 0x3E00, 2, 9}};
    image.pool = {0x1111, 0x2222};
    // Puts nonzero leftovers where the file will end early, so the zeros expected below must come
    // from the load and not from SetUp.
    key_set_table.bindings[1] = {9, 9, 9, 9, 9};
    key_set_table.string_pool[1] = 9;
    // Cut inside the second row, just after its key1.
    EXPECT_EQ(load(key_set_bytes(image).substr(0, 94 + 10 + 2)), 1);
    // The count comes from the header and is not lowered to the rows that are really there: row 1
    // counts although only its key1 was read.
    EXPECT_EQ(key_set_table.last_binding, 1);
    EXPECT_EQ(key_set_table.bindings[0].value, 7);
    EXPECT_EQ(key_set_table.bindings[1].key1, 0x3C00);
    EXPECT_EQ(key_set_table.bindings[1].key2, 0);
    EXPECT_EQ(key_set_table.bindings[1].kind, 0);
    EXPECT_EQ(key_set_table.bindings[1].value, 0);
    EXPECT_EQ(key_set_table.string_pool[0], 0);
    EXPECT_EQ(key_set_table.string_pool[1], 0);
}

// A cut one byte into a word keeps that byte as the word's low byte.
TEST_F(KeySetLoad, FileCutOneByteIntoAWordKeepsItsLowByte)
{
    key_set_image image;
    image.bindings = {{0x3B41, 0, 0, 0, 0}};
    image.pool = {0x2233};
    key_set_table.bindings[0] = {9, 9, 9, 9, 9};
    key_set_table.string_pool[0] = 9;
    EXPECT_EQ(load(key_set_bytes(image).substr(0, 94 + 1)), 1);
    // 0x3B41 is stored as 41 3B, so a file of 95 bytes ends after 41 and the high byte becomes
    // zero.
    EXPECT_EQ(key_set_table.bindings[0].key1, 0x0041);
    EXPECT_EQ(key_set_table.bindings[0].value, 0);
    // Marked again because the first load ended before the pool, and the second must be seen to
    // replace the whole word: 0x2233 is stored as 33 22, and only 33 is left.
    key_set_table.string_pool[0] = 9;
    EXPECT_EQ(load(key_set_bytes(image).substr(0, 94 + 10 + 1)), 1);
    EXPECT_EQ(key_set_table.bindings[0].key1, 0x3B41);
    EXPECT_EQ(key_set_table.string_pool[0], 0x0033);
}

TEST_F(KeySetLoad, BytesAfterThePoolChangeNothing)
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 1, 0}};
    image.pool = {97, 0};
    const std::string clean = key_set_bytes(image);
    ASSERT_EQ(load(clean), 1);
    // A copy is needed, since each later load writes into the same global table.
    const key_set_storage expected = key_set_table;

    for (const std::size_t size : {clean.size() + 1, std::size_t{24999}, std::size_t{25000}, std::size_t{40000}}) {
        SCOPED_TRACE(size);
        key_set_table = {};
        // Pads the 108 clean bytes up to size, for example with 24891 bytes to reach 24999. The
        // filler is 0xFF because zeros that strayed into the table would go unseen.
        ASSERT_EQ(load(clean + std::string(size - clean.size(), '\xFF')), 1);
        EXPECT_EQ(std::memcmp(&key_set_table, &expected, sizeof expected), 0);
    }
}

// The bytes of a file load as the file itself does, however short the image:
// the same status, the same message, the same table to the last byte.
TEST_F(KeySetLoad, AnImageLoadsAsItsFileDoes)
{
    key_set_image image;
    for (std::size_t i = 0; i < image.header_block.size(); ++i)
        image.header_block[i] = static_cast<std::uint8_t>(0x80 + i);
    image.bindings = {{0x3B00, 0, 0, 1, 0}, {0x3C00, 0x3D00, 0x3E00, 2, 1}};
    // The shift binds before the or, so the middle word is 0x6261 and the file holds a before b.
    image.pool = {0x1C0A, 'a' | 'b' << 8, 0xBEEF};
    const std::string whole = key_set_bytes(image);
    // Runs from no bytes to all 120, so the cut falls once at each place inside the header, the
    // rows and the pool.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string bytes = whole.substr(0, size);
        key_set_table = {};
        const int from_file = load(bytes);
        const std::string file_message = message;
        const key_set_storage file_table = key_set_table;

        // Both loads start from a zeroed table; otherwise the image load could pass on what the
        // file load had left there.
        key_set_table = {};
        testing::internal::CaptureStdout();
        const int from_image =
            load_key_set_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), file_message);
        EXPECT_EQ(from_image, from_file);
        // Two bytes complete the version word, and from there on a short file loads; with none or
        // one the version cannot match.
        EXPECT_EQ(from_file, size >= 2 ? 1 : 0);
        EXPECT_EQ(std::memcmp(&key_set_table, &file_table, sizeof file_table), 0);
    }
}

// Stands outside the fixture, so it clears the table and makes its own folder.
TEST(KeySetFile, ReadOnlyFileLoadsAndIsLeftUntouched)
{
    key_set_table = {};
    temp_dir dir;
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}};
    const std::string bytes = key_set_bytes(image);
    const std::string path = dir.write("locked.set", bytes);
    // The times are set while the file can still be written, and the facts are taken after both
    // changes, so that neither counts as a change made by the load.
    ASSERT_TRUE(set_old_times(path));
    ASSERT_TRUE(set_read_only(path, true));
    const file_facts before = facts_of(path);
    ASSERT_TRUE(before.known);

    EXPECT_EQ(load_key_set(path.c_str()), 1);
    EXPECT_EQ(key_set_table.bindings[0].value, 10004);

    // Taken before read_file, whose own read could move the access time.
    const file_facts after = facts_of(path);
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.written, before.written);
    EXPECT_EQ(after.changed, before.changed);
    if (reads_keep_access_time()) {
        EXPECT_EQ(after.accessed, before.accessed);
    }
}

}  // namespace
