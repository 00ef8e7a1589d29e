// convert_entry and accept_entry: blanks, signs, junk after the digits, numbers too large for any integer, and the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "value_entry.h"

namespace {

struct entry_case {
    std::string entry;
    std::optional<long long> expected;
};

TEST(ConvertEntry, TakesSignAndDigitsAfterBlanks)
{
    const std::vector<entry_case> cases = {
        {"12", 12},
        {"  +12abc", 12},
        {"-7", -7},
        {"\t\n\v\f\r 42", 42},
        {"0016", 16},
        {"", 0},
        {"abc", 0},
        {"+", 0},
        {"-", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"5 6", 5},
        {"4\r", 4},
        {"\xa0" "5", 0},  // no-break space is no blank
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551617", std::nullopt},  // 2^64 + 1 would wrap to 1
        {"18446744073709551631", std::nullopt},  // 2^64 + 15 would wrap into option B's range
        {"99999999999999999999999999999999999999", std::nullopt},
        {std::string(200, '0') + "16", 16},  // leading zeros never overflow
    };
    for (const entry_case& c : cases)
        EXPECT_EQ(convert_entry(c.entry), c.expected) << '"' << c.entry << '"';
}

TEST(AcceptEntry, OnlyNumbersWithinTheRangeBothEndsIncluded)
{
    struct range_case {
        std::string entry;
        int minimum;
        int maximum;
        int expected;
    };
    const std::vector<range_case> cases = {
        {"2", 2, 16, 2},
        {"16", 2, 16, 16},
        {"1", 2, 16, -1},
        {"17", 2, 16, -1},
        {" +12abc", 1, 15, 12},
        {"", 1, 15, -1},  // no digits gives 0, below every range
        {"4294967298", 1, 15, -1},  // 2^32 + 2 would land on 2 if cut to an int
        {"18446744073709551631", 1, 15, -1},  // 2^64 + 15 would wrap to 15
        {"-18446744073709551615", 1, 15, -1},  // 2^64 - 1 below zero would wrap to 1
    };
    for (const range_case& c : cases)
        EXPECT_EQ(accept_entry(c.entry, c.minimum, c.maximum), c.expected)
            << '"' << c.entry << "\" in " << c.minimum << " to " << c.maximum;
}

}  // namespace
