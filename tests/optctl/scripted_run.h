// optctl as a script runs it, for the end-to-end tests: the run, one table row, and the values a row expects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "executable_bytes.h"
#include "expected_output.h"
#include "run_program.h"
#include "temp_dir.h"

inline constexpr std::size_t marker_at = 70000;
inline constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};

inline program_result run_optctl(const std::vector<std::string>& args, const std::string& input,
                                 const std::string& directory = {}, long max_file_size = -1)
{
    return run_program(OPTCTL_PATH, {args, input, directory, max_file_size});
}

struct script_case {
    const char* name;
    std::string input;
    std::string expected_out;  // after the banner
    int expected_status;
    option_words expected_words;  // in the file afterwards
};

inline option_words with_word(std::size_t word, std::uint16_t value)
{
    option_words words = sample_words;
    words[word] = value;
    return words;
}

inline std::array<std::int16_t, 5> shown_with(std::size_t word, std::int16_t value)
{
    std::array<std::int16_t, 5> shown = shown_at_start;
    shown[word] = value;
    return shown;
}
