// read_stored_block and save_block on files: the 50000-byte tail, two markers, hostile targets, and what a save may change.
#include <gtest/gtest.h>

#include <filesystem>

#include "executable_bytes.h"
#include "option_block.h"
#include "option_save.h"
#include "stored_block.h"
#include "temp_dir.h"

namespace {

class OptionBlockFile : public ::testing::Test {
protected:
    // Writes a file holding bytes and reads its block.
    stored_block read_from(const std::string& bytes)
    {
        target = dir.write("tq.exe", bytes);
        return read_stored_block(target);
    }

    // Saves wanted over the block as read into the file read last.
    save_outcome save(const stored_block& read, const option_values& wanted)
    {
        return save_block(target, read.bytes, wanted).outcome;
    }

    temp_dir dir;
    std::string target;
};

option_values as_values(const option_words& words)
{
    option_values values{};
    for (std::size_t i = 0; i < words.size(); ++i)
        values[i] = static_cast<std::int16_t>(words[i]);
    return values;
}

TEST_F(OptionBlockFile, ReadsOnlyABlockWithinTheLast50000Bytes)
{
    struct tail_case {
        const char* name;
        std::size_t size;
        std::size_t marker_at;
        block_read_result expected;
    };
    const std::vector<tail_case> cases = {
        {"exactly 50000 bytes, block at the start", 50000, 0, block_read_result::read},
        {"exactly 50000 bytes, block at the end", 50000, 50000 - 31, block_read_result::read},
        {"49999 bytes, even with a marker", 49999, 100, block_read_result::too_short},
        {"marker one byte before the last 50000", 80000, 80000 - 50000 - 1, block_read_result::no_block},
        {"marker on the first byte of the last 50000", 80000, 80000 - 50000, block_read_result::read},
        {"block ending on the last byte", 80000, 80000 - 31, block_read_result::read},
        {"block running one byte past the end", 80000, 80000 - 30, block_read_result::no_block},
    };
    for (const tail_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = executable_bytes(c.size, c.marker_at);
        const stored_block found = read_from(bytes);
        EXPECT_EQ(found.result, c.expected);
        // A block not taken gives no values, not those of the marker found.
        const bool read = c.expected == block_read_result::read;
        EXPECT_EQ(found.words, read ? as_values(sample_words) : option_values{});
        EXPECT_TRUE(found.bytes == (read ? option_block_bytes{0x00, 0x08, 0x00, 0x14, 0xF4, 0x01, 0xE8, 0x03, 0x90,
                                                              0x01, 0xEF, 0xBE, 0x34, 0x12}
                                         : option_block_bytes{}));
    }
}

TEST_F(OptionBlockFile, WordsOutsideTheMenuRangesAreTakenOverUnchanged)
{
    const option_words odd = {0xFFFF, 0x8000, 0, 1, 0x7FFF, 0xFFFE, 0};
    const stored_block found = read_from(executable_bytes(60000, 30000, odd));
    ASSERT_EQ(found.result, block_read_result::read);
    EXPECT_EQ(found.words, (option_values{-1, -32768, 0, 1, 32767, -2, 0}));
}

TEST_F(OptionBlockFile, TheMarkerNearerTheStartOfTheTailIsReadAndWritten)
{
    std::string bytes = executable_bytes(70000, 65000, {1, 2, 3, 4, 5, 6, 7});
    place_block(bytes, 30000, sample_words);
    const stored_block found = read_from(bytes);
    ASSERT_EQ(found.result, block_read_result::read);
    EXPECT_EQ(found.words, as_values(sample_words));

    option_values wanted = found.words;
    wanted[bucket_size] = 16384;
    ASSERT_EQ(save(found, wanted), save_outcome::saved);
    std::string expected = bytes;
    place_block(expected, 30000, {16384, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
    EXPECT_EQ(read_file(target), expected);
}

TEST_F(OptionBlockFile, WritingBackUnchangedValuesLeavesTheFileAsItWas)
{
    const std::string bytes = executable_bytes(50000, 123);
    const stored_block found = read_from(bytes);
    ASSERT_EQ(found.result, block_read_result::read);
    ASSERT_EQ(save(found, found.words), save_outcome::saved);
    EXPECT_EQ(read_file(target), bytes);
}

// A script that sets no value to another makes no save; the menu's Enter does.
TEST_F(OptionBlockFile, ValuesChangeTheBlockOnlyWhenAWordDiffersFromTheBlockRead)
{
    const stored_block found = read_from(executable_bytes(60000, 20000));
    ASSERT_EQ(found.result, block_read_result::read);
    option_values wanted = found.words;
    EXPECT_FALSE(changes_block(found.bytes, wanted));
    wanted[skrib_functions] = 401;
    EXPECT_TRUE(changes_block(found.bytes, wanted));
    wanted[skrib_functions] = 400;
    EXPECT_FALSE(changes_block(found.bytes, wanted));
    wanted[6] = 0;  // a word of the editor's own, which no menu line shows
    EXPECT_TRUE(changes_block(found.bytes, wanted));
}

TEST_F(OptionBlockFile, ASaveChangesOnlyTheFourteenBlockBytes)
{
    const std::string bytes = executable_bytes(90000, 88000);
    const stored_block found = read_from(bytes);
    ASSERT_EQ(found.result, block_read_result::read);
    // Words 5 and 6 go back as they are in the values given.
    ASSERT_EQ(save(found, {2, 3, 4, 5, 6, 99, 99}), save_outcome::saved);
    std::string expected = bytes;
    place_block(expected, 88000, {2, 3, 4, 5, 6, 99, 99});
    EXPECT_EQ(read_file(target), expected);
}

TEST_F(OptionBlockFile, AWriteSearchesTheBlockAgain)
{
    const stored_block found = read_from(executable_bytes(60000, 20000));
    ASSERT_EQ(found.result, block_read_result::read);
    const std::string moved = executable_bytes(60000, 40000);
    dir.write("tq.exe", moved);
    option_values wanted = found.words;
    wanted[skrib_functions] = 4000;
    ASSERT_EQ(save(found, wanted), save_outcome::saved);
    std::string expected = moved;
    place_block(expected, 40000, {2048, 5120, 500, 1000, 4000, 0xBEEF, 0x1234});
    EXPECT_EQ(read_file(target), expected);

    const std::string gone = filler_bytes(60000);
    dir.write("tq.exe", gone);
    EXPECT_EQ(save(found, wanted), save_outcome::no_block);
    EXPECT_EQ(read_file(target), gone);
}

// What the file holds in place of the block read: what another save, or a
// new build renamed over it, left there. The save writes nothing and says why.
TEST_F(OptionBlockFile, ABlockChangedSinceItWasReadIsNeverWrittenOver)
{
    struct change_case {
        const char* name;
        std::string now;
    };
    const std::vector<change_case> cases = {
        {"one option saved by another run", executable_bytes(60000, 20000, {2048, 5120, 500, 1000, 4000, 0xBEEF, 0x1234})},
        {"new editor words, the block moved", executable_bytes(60000, 40000, {2048, 5120, 500, 1000, 400, 0, 0})},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.name);
        const stored_block found = read_from(executable_bytes(60000, 20000));
        ASSERT_EQ(found.result, block_read_result::read);
        dir.write("tq.exe", c.now);
        option_values wanted = found.words;
        wanted[bucket_size] = 16384;
        EXPECT_EQ(save(found, wanted), save_outcome::block_changed);
        EXPECT_TRUE(read_file(target) == c.now) << "written over";
    }
}

TEST_F(OptionBlockFile, AFileWithoutWritePermissionIsNeverWritten)
{
    const std::string bytes = executable_bytes(60000, 20000);
    const stored_block found = read_from(bytes);
    ASSERT_EQ(found.result, block_read_result::read);
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    option_values wanted = found.words;
    wanted[bucket_size] = 4096;
    EXPECT_EQ(save(found, wanted), save_outcome::not_writable);
    EXPECT_EQ(read_file(target), bytes);
}

TEST_F(OptionBlockFile, ABlockAtTheVeryLastPlaceIsReadAndWritten)
{
    for (const std::size_t size : {std::size_t{50000}, std::size_t{80000}}) {
        SCOPED_TRACE(size);
        const std::size_t marker_at = size - marked_block_size;
        const std::string bytes = executable_bytes(size, marker_at);
        const stored_block found = read_from(bytes);
        ASSERT_EQ(found.result, block_read_result::read);
        EXPECT_EQ(found.words, as_values(sample_words));
        option_values wanted = found.words;
        wanted[skrib_variables] = 5000;
        ASSERT_EQ(save(found, wanted), save_outcome::saved);
        std::string expected = bytes;
        place_block(expected, marker_at, {2048, 5120, 500, 5000, 400, 0xBEEF, 0x1234});
        EXPECT_EQ(read_file(target), expected);
    }
}

// What a dry run finds of a file the save would refuse: the outcome and, for
// the line of why, the refusal and the system's reason. The save itself
// refuses the same files.
TEST_F(OptionBlockFile, APredictionSaysWhyTheSaveWouldBeRefused)
{
    const std::string bytes = executable_bytes(60000, 20000);
    const stored_block found = read_from(bytes);
    ASSERT_EQ(found.result, block_read_result::read);
    const std::string read_only = dir.write("ro.exe", bytes);
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    struct prediction_case {
        const char* name;
        std::string target;
        save_outcome outcome;
        open_refusal refusal;
        bool system_reason;
    };
    const std::vector<prediction_case> cases = {
        {"a writable file", target, save_outcome::saved, open_refusal::none, false},
        {"a missing file", dir.file("missing.exe"), save_outcome::not_writable, open_refusal::cannot_open, true},
        {"a directory", dir.path().string(), save_outcome::not_writable, open_refusal::not_a_file, false},
        {"a read-only file", read_only, save_outcome::not_writable, open_refusal::read_only, false},
    };
    option_values wanted = found.words;
    wanted[bucket_size] = 4096;
    for (const prediction_case& c : cases) {
        SCOPED_TRACE(c.name);
        const save_result predicted = predict_save(c.target);
        EXPECT_EQ(predicted.outcome, c.outcome);
        EXPECT_EQ(predicted.refusal, c.refusal);
        EXPECT_EQ(predicted.system_error != 0, c.system_reason);
        if (c.outcome != save_outcome::saved) {
            EXPECT_EQ(save_block(c.target, found.bytes, wanted).outcome, c.outcome);
        }
    }
    EXPECT_EQ(read_file(target), bytes);
    EXPECT_EQ(read_file(read_only), bytes);
}

// Targets that are no executable at all: each read fails without a word, and
// a save, were one asked for with the bytes of a block, changes nothing.
TEST_F(OptionBlockFile, HostileTargetsAreRefusedQuietly)
{
    struct hostile_case {
        const char* name;
        std::string target;
        save_outcome on_save;
    };
    const std::string letters = dir.write("letters.exe", std::string(60000, 'C'));
    const std::vector<hostile_case> cases = {
        {"a directory", dir.path().string(), save_outcome::not_writable},
        {NULL_DEVICE, NULL_DEVICE, save_outcome::no_block},
        {"all 0x43 bytes", letters, save_outcome::no_block},
    };
    const stored_block sample = read_from(executable_bytes(60000, 20000));
    ASSERT_EQ(sample.result, block_read_result::read);
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const stored_block found = read_stored_block(c.target);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(found.result, block_read_result::read);
        EXPECT_TRUE(found.opened);
        testing::internal::CaptureStdout();
        EXPECT_EQ(save_block(c.target, sample.bytes, {1, 2, 3, 4, 5, 6, 7}).outcome, c.on_save);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    EXPECT_EQ(read_file(letters), std::string(60000, 'C'));
}

// The file may lose its end while the menu is shown. The save searches the
// block anew in the file as it is then: it either finds the block within the
// new last 50000 bytes and writes those 14 bytes there, or writes nothing; it
// never writes past the new end, so the file never grows.
TEST_F(OptionBlockFile, ATargetThatShrankIsSearchedAnewAndNeverGrows)
{
    constexpr std::size_t marker_at = 60000;
    const std::string bytes = executable_bytes(70000, marker_at);
    struct shrink_case {
        const char* name;
        std::string shrunk;
        std::ptrdiff_t block_now_at;  // of the marker, or -1 when the save must fail
    };
    const std::vector<shrink_case> cases = {
        {"below 50000 bytes, block still inside", bytes.substr(0, 49999), -1},
        {"the block's last byte cut off", bytes.substr(0, marker_at + marked_block_size - 1), -1},
        {"down to the block's last byte", bytes.substr(0, marker_at + marked_block_size), marker_at},
        {"cut, block within the new last 50000 bytes", bytes.substr(0, 65000), marker_at},
        {"its front cut, so the block moved", bytes.substr(15000), marker_at - 15000},
    };
    for (const shrink_case& c : cases) {
        SCOPED_TRACE(c.name);
        const stored_block found = read_from(bytes);
        ASSERT_EQ(found.result, block_read_result::read);
        dir.write("tq.exe", c.shrunk);
        option_values wanted = found.words;
        wanted[bucket_count] = 15360;
        EXPECT_EQ(save(found, wanted), c.block_now_at < 0 ? save_outcome::no_block : save_outcome::saved);
        std::string expected = c.shrunk;
        if (c.block_now_at >= 0)
            place_block(expected, static_cast<std::size_t>(c.block_now_at), {2048, 15360, 500, 1000, 400, 0xBEEF, 0x1234});
        EXPECT_EQ(read_file(target), expected);
    }
}

}  // namespace
