/*
 * Checks the table of function names and the lookup by code against each other. Walking the rows
 * shows that the codes are unique and without gaps, and looking the codes up shows that each leads
 * back to its own row. Numbers outside 10000 to 10240 must give -1, and the row past the last
 * counted one has a null name to end a scan.
 */
#include "function_names.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(FunctionNames, CodesAreExactly10000To10240AndRowsStandInByteOrder)
{
    std::set<int> codes;
    for (int row = 0; row < function_name_count; ++row) {
        const function_name& function = function_names[row];
        ASSERT_NE(function.name, nullptr) << row;
        EXPECT_TRUE(codes.insert(function.code).second) << function.name << " shares its code";
        EXPECT_EQ(function.reserved, 256) << function.name;
        EXPECT_LE(std::strlen(function.name), 18u) << function.name;
        if (row > 0) {
            // Strictly less, so two rows with the same name fail as well; "abort" stands before
            // "abort_all" because its ending zero compares lowest.
            EXPECT_LT(std::strcmp(function_names[row - 1].name, function.name), 0) << function.name;
        }
    }
    // 241 distinct codes from 10000 to 10240 leave no gap, since 10240 - 10000 + 1 = 241.
    EXPECT_EQ(codes.size(), 241u);
    EXPECT_EQ(*codes.begin(), 10000);
    EXPECT_EQ(*codes.rbegin(), 10240);
    EXPECT_EQ(function_names[function_name_count].name, nullptr);
    EXPECT_EQ(function_names[function_name_count].code, 0);
}

TEST(FunctionNames, EveryCodeLeadsToItsOwnRow)
{
    std::set<int> rows;
    for (int code = 10000; code <= 10240; ++code) {
        const int row = find_function_code(static_cast<std::uint16_t>(code));
        ASSERT_GE(row, 0) << code;
        EXPECT_EQ(function_names[row].code, code);
        rows.insert(row);
    }
    EXPECT_EQ(rows.size(), 241u);
    // The numbers just beyond either end, the end row's own code 0, and the largest word.
    for (std::uint16_t outside : {0, 9999, 10241, 0xFFFF})
        EXPECT_EQ(find_function_code(outside), -1) << outside;
}

TEST(FunctionNames, KnownCodesHaveTheirNamesAndRows)
{
    const struct {
        std::uint16_t code;
        const char* name;
        int row;  // -1: the row is not pinned down here
    } cases[] = {
        {10050, "abort", 0},           {10052, "abort_all", 1},      {10000, "again", 2},
        {10240, "conf_para", 59},      {10083, "zap_file", 240},     {0x273B, "strip_highbit", 198},
        {0x273A, "word_count", 238},   {10092, "single_key_save", -1}, {10106, "conf_tabsize", -1},
        {10139, "swap_buf_and_block", -1}, {10214, "conf_timed_backups", -1}, {10223, "exec_skrib", -1},
        {10183, "end_macro", -1},      {10033, "carriage", -1},      {10226, "threekey_def", -1},
    };
    for (const auto& c : cases) {
        const int row = find_function_code(c.code);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_STREQ(function_names[row].name, c.name);
        if (c.row >= 0) {
            EXPECT_EQ(row, c.row) << c.name;
        }
    }
}

// Lookups go through a direct index; for every word it must give what a scan
// of the rows in storage order gives.
TEST(FunctionNames, DirectIndexAgreesWithAScanForEveryWord)
{
    // A 16-bit counter would wrap from 0xFFFF to 0 and never end the loop.
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        int scanned = -1;
        // The null name stops the scan before the end row's code is compared, so word 0 expects
        // -1.
        for (int row = 0; function_names[row].name != nullptr; ++row) {
            if (function_names[row].code == word) {
                scanned = row;
                break;
            }
        }
        ASSERT_EQ(find_function_code(static_cast<std::uint16_t>(word)), scanned) << word;
    }
}
