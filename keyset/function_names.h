// The names of the editor's 241 built-in functions.
#pragma once

#include <cstdint>

// Numbers 10000 to 10240, one for each editor function.
using function_code = std::uint16_t;

struct function_name {
    const char* name;
    function_code code;
    std::uint16_t reserved;  // 256 in every row, a test holds each to it; no tool uses it
};

inline constexpr int function_name_count = 241;

// The functions in ascending byte order of their names, then an end row with
// no name and code 0.
extern const function_name function_names[function_name_count + 1];

// The row whose code is word, or -1.
int find_function_code(std::uint16_t word);
