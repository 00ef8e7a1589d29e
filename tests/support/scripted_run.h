// optctl as a script runs it, for the end-to-end tests: the run, one table row, and the values a row expects.
#pragma once

#include <gtest/gtest.h>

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

// With standard output that takes no byte (closed, or a full disk), keys that
// would save and a target that cannot be opened: no key is acted on, nothing
// is written, and the one line on standard error names cause.
inline void expect_unshown_output_chooses_nothing(output_target output, const std::string& cause)
{
    struct unshown_case {
        const char* name;
        std::string input;
        bool target_exists;
    };
    const std::vector<unshown_case> cases = {
        {"a value and the save", "a8\n\r", true},
        {"the save at once", "\r", true},
        {"Escape at once", "\x1b", true},
        {"a target that cannot be opened", "\r", false},
    };
    for (const unshown_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = c.target_exists ? dir.write("tq.exe", bytes) : dir.file("missing.exe");
        const program_result result = run_program(OPTCTL_PATH, {{target}, c.input, {}, -1}, {{}, output, -1, {}});
        EXPECT_EQ(result.exit_status, 0);
        // A file that does not open is said to, before the output's failure.
        const std::string why = "optctl: " + target + ": cannot be opened: No such file or directory\n";
        EXPECT_EQ(result.err, (c.target_exists ? "" : why) + "optctl: standard output: " + cause + "\n");
        if (c.target_exists) {
            EXPECT_EQ(read_file(target), bytes);
        }
    }
}
