// bindlist's documents of a single-key file of some 10 MB of steps, under an address space that a copy of them in memory would break: each is written whole and as expected.
#include <gtest/gtest.h>

#include "long_document.h"

namespace {

// A document of some 50 MB does not fit, nor does one in pieces that double.
constexpr long address_space_bytes = 64L << 20;

program_result run_limited(const temp_dir& dir, const char* form)
{
    program_run run;
    run.args = {"--as=" + std::to_string(address_space_bytes), BINDLIST_PATH, form, "-s", "long.key"};
    run.working_directory = dir.path().string();
    run_options options;
    options.output_line_ends_plain = true;
    return run_program(PRLIMIT_PATH, run, options);
}

// A string of some size compared in full, told in a few words when it differs.
void expect_same_bytes(const std::string& printed, const std::string& expected)
{
    EXPECT_EQ(printed.size(), expected.size());
    std::size_t differs = 0;
    while (differs < printed.size() && differs < expected.size() && printed[differs] == expected[differs])
        ++differs;
    EXPECT_TRUE(printed == expected) << "first difference at byte " << differs << ": "
                                     << printed.substr(differs, 80) << " instead of "
                                     << expected.substr(differs, 80);
}

TEST(DocumentMemory, JsonOfALongSingleKeyFileIsWholeInBoundedMemory)
{
    if (std::string(PRLIMIT_PATH).empty())
        GTEST_SKIP() << "prlimit is needed to limit the address space";
    temp_dir dir;
    dir.write("long.key", long_single_key_text(long_macro_pairs));
    const program_result result = run_limited(dir, "--json");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    expect_same_bytes(result.printed, long_json_document("long.key", long_macro_pairs));
}

// The page of two pairs, unbounded, gives all but the steps: the page of
// the long file is that page with its steps and their count as many as the
// file's.
TEST(DocumentMemory, PageOfALongSingleKeyFileIsWholeInBoundedMemory)
{
    if (std::string(PRLIMIT_PATH).empty())
        GTEST_SKIP() << "prlimit is needed to limit the address space";
    temp_dir dir;
    dir.write("long.key", long_single_key_text(2));
    program_run short_run{{"--html", "-s", "long.key"}, "", dir.path().string()};
    run_options options;
    options.output_line_ends_plain = true;
    std::string expected = run_program(BINDLIST_PATH, short_run, options).printed;
    const auto replace_once = [&expected](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ASSERT_EQ(expected.find(from, at + 1), std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace_once(long_html_steps(2), long_html_steps(long_macro_pairs));
    replace_once("Macro, 4 steps", "Macro, " + std::to_string(2 * long_macro_pairs) + " steps");

    dir.write("long.key", long_single_key_text(long_macro_pairs));
    const program_result result = run_limited(dir, "--html");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    expect_same_bytes(result.printed, expected);
}

}  // namespace
