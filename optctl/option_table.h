// The five options the menu shows and scripts name: one row each, read by the menu, --get and --set alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "option_block.h"

struct option_row {
    std::string_view name;  // as --get prints it and --set takes it
    char key;               // the menu's command key; capitals count as small letters
    char letter;            // in the menu's line and its value prompt
    int minimum;            // of the number entered at the prompt, both ends included
    int maximum;
    option_word word;
    int factor;  // the number entered is stored multiplied by it
    const char* label;  // the menu's line up to the value's bracket
    const char* unit;
};

// In the block's order, which is the menu's and --get's. The menu lines show
// the stored words, so option A reads 4096 after 4 was entered.
inline constexpr std::array<option_row, 5> option_rows = {{
    {"bucket_size", 'a', 'A', 2, 16, bucket_size, 1024, "A. Bucketsize            (2-16)             ", "(bytes)"},
    {"bucket_count", 'b', 'B', 1, 15, bucket_count, 1024, "B. # of Buckets          (1-15)             ", "(bytes)"},
    {"skrib_stack_size", 'c', 'C', 25, 5000, skrib_stack_size, 1, "C. SKRIB Stack Size      (25-5000)          ",
     "(items)"},
    {"skrib_variables", 'd', 'D', 100, 5000, skrib_variables, 1, "D. SKRIB # of Variables  (100-5000)         ",
     "(variables)"},
    {"skrib_functions", 'e', 'E', 100, 4000, skrib_functions, 1, "E. SKRIB # of Functions  (100-4000)         ",
     "(functions)"},
}};

// The row of that exact name (the letters are no names), or nothing.
std::optional<std::size_t> option_row_named(std::string_view name);

// Whether the menu can store value in the row's word: a number it takes
// times the row's factor.
bool storable(const option_row& row, long long value);
