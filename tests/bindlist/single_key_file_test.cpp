// Reading the numbers of a single-key file the way the editor's text mode delivers them.
#include "binding_listing.h"
#include "single_key_file.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using namespace std::string_literals;

// A file holding text, opened for reading in binary as the report opens one.
std::FILE* file_holding(const temp_dir& dir, const std::string& text)
{
    return std::fopen(dir.write("numbers.key", text).c_str(), "rb");
}

// Every number the reader gives for text, up to the first one it cannot read.
std::vector<std::uint16_t> numbers_in(const std::string& text)
{
    temp_dir dir;
    std::FILE* file = file_holding(dir, text);
    std::vector<std::uint16_t> words;
    if (file == nullptr) {
        ADD_FAILURE() << "the file cannot be opened";
        return words;
    }
    single_key_reader reader{file};
    std::uint16_t word = 0;
    while (words.size() < 100 && read_single_key_number(reader, word) == 1)
        words.push_back(word);
    std::fclose(file);
    return words;
}

TEST(SingleKeyNumbers, ExactLowSixteenBitsOfAnyDecimal)
{
    struct row {
        std::string text;
        std::vector<std::uint16_t> words;
    };
    const std::vector<row> rows = {
        {"15104\n0\n0\n1\n", {15104, 0, 0, 1}},
        {"57357\n-8179\n", {0xE00D, 0xE00D}},
        {"65535 65536 65537 -1 -65536 -65537", {0xFFFF, 0, 1, 0xFFFF, 0, 0xFFFF}},
        {"+5 -0 +0 007", {5, 0, 0, 7}},
        {"99999 -32769", {34463, 32767}},
        {"123456789012345678901234567890", {2770}},
        {"-123456789012345678901234567890", {62766}},
        {"00000000000000000000000000000000000000001", {1}},
    };
    for (const row& r : rows)
        EXPECT_EQ(numbers_in(r.text), r.words) << r.text;
}

TEST(SingleKeyNumbers, WhiteSpaceCarriageReturnsAndByte26)
{
    struct row {
        const char* what;
        std::string text;
        std::vector<std::uint16_t> words;
    };
    const std::vector<row> rows = {
        {"any white space between", " \t 1\n\n\n  2\t3\v4\f5 ", {1, 2, 3, 4, 5}},
        {"CR LF line ends", "1\r\n2\r\n3\r\n", {1, 2, 3}},
        {"a lone CR still separates", "1\r2", {1, 2}},
        {"CR CR LF", "1\r\r\n2", {1, 2}},
        {"byte 26 ends the file", "1\n2\x1a\n3\n", {1, 2}},
        {"byte 26 right after digits", "12\x1a" "3", {12}},
        {"byte 26 after a CR", "7\r\x1a" "8", {7}},
        {"nothing at all", "", {}},
        {"only white space", " \r\n\t", {}},
    };
    for (const row& r : rows)
        EXPECT_EQ(numbers_in(r.text), r.words) << r.what;
}

TEST(SingleKeyNumbers, TextThatIsNoNumberEndsTheReading)
{
    struct row {
        std::string text;
        std::vector<std::uint16_t> words;
    };
    const std::vector<row> rows = {
        {"1 x 2", {1}},
        {"1 - 2", {1}},
        {"1 -x", {1}},
        {"1 +", {1}},
        {"1 --2", {1}},
        {"12abc 3", {12}},  // the number ends where the digits do
        {"3.5 7", {3}},
        {"abc", {}},
        {"1 \0 2"s, {1}},
    };
    for (const row& r : rows)
        EXPECT_EQ(numbers_in(r.text), r.words) << r.text;
}

// The report from a file already open: what it prints, and that it reads no
// further than the character that ends the binding's last number.
TEST(SingleKeyReport, ReadsTheBindingFromAnOpenFile)
{
    struct row {
        const char* what;
        std::string text;
        int status;
        std::string out;
        long left_at;  // where the file stands afterwards
    };
    const std::vector<row> rows = {
        {"function, the rest unread", "15104 0 0 0 10004 99 99", 1,
         "\nf1                             Function: 'help'\n", 18},
        {"macro up to its 0", "15104 0 0 1 0 97 0 98", 1,
         "\nf1                             Macro\n\tKeystrokes: 'a'\n", 19},
        // backspace is the key table's first row; Ctrl+2 adds nothing to a
        // run, so neither the byte 1 nor the a after it is hidden.
        {"backspace, Ctrl+2, 1 and a", "15104 0 0 1 0 3592 768 1 97 0", 1,
         "\nf1                             Macro\n\t       Key: 'backspace'\n\tKeystrokes: '\x01" "a'\n", 29},
        {"recorded, ended by the file", "15104 0 0 3 0 3592 768 1 97", 1,
         "\nf1                             Recorded Macro\n\t       Key: 'backspace'\n\tKeystrokes: '\x01" "a'\n", 27},
        {"four numbers", "15104 0 0 1", 0, "", 11},
        {"nothing", "", 0, "", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        temp_dir dir;
        std::FILE* file = file_holding(dir, r.text);
        ASSERT_NE(file, nullptr);
        testing::internal::CaptureStdout();
        EXPECT_EQ(report_single_key(file), r.status);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.out);
        EXPECT_EQ(std::ftell(file), r.left_at);
        std::fclose(file);
    }
}

}  // namespace
