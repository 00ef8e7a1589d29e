// bindlist's documents of a single-key file of some 10 MB of steps, under an address space that a copy of them in memory would break: each is written whole and as expected.
#include <gtest/gtest.h>

#include "long_document.h"

namespace {

// A document of some 50 MB does not fit, nor does one in pieces that double.
constexpr long address_space_bytes = 64L << 20;

program_result run_limited(const temp_dir& dir, const char* form, long bytes = address_space_bytes)
{
    program_run run;
    run.args = {"--as=" + std::to_string(bytes), BINDLIST_PATH, form, "-s", "long.key"};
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

// One keystroke run of some 6 MB, escaped as it goes into the page, cuts
// its characters at every place of the pattern: the page shows it as the
// page of a short run shows its pattern, as many times over, within an
// address space that a copy of the run would break. The short run is
// too long for its cap as well, so that the caps of both say the same.
TEST(DocumentMemory, PageOfOneLongKeystrokeRunIsWholeInBoundedMemory)
{
    if (std::string(PRLIMIT_PATH).empty())
        GTEST_SKIP() << "prlimit is needed to limit the address space";
    constexpr long run_address_space_bytes = 12L << 20;
    const struct {
        const char* what;
        std::vector<long long> pattern;
        std::size_t repeats;
        const char* opening;
        const char* closing;
    } cases[] = {
        // a, <, the euro sign, the C1 control U+009B, ESC, a character of
        // four bytes and b: 13 bytes, so that pieces of any even size cut
        // the pattern everywhere.
        {"text", {'a', '<', 0xE2, 0x82, 0xAC, 0xC2, 0x9B, 0x1B, 0xF0, 0x9D, 0x84, 0x9E, 'b'}, 460000, "<code>",
         "</code>"},
        // Space, tab, U+00A0 and the Latin-1 soft hyphen: 5 bytes.
        {"blanks", {' ', '\t', 0xC2, 0xA0, 0xAD}, 500000, "<em>", "</em>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        constexpr std::size_t short_repeats = 20;
        dir.write("long.key", one_run_single_key_text(c.pattern, short_repeats));
        program_run short_run{{"--html", "-s", "long.key"}, "", dir.path().string()};
        run_options options;
        options.output_line_ends_plain = true;
        std::string expected = run_program(BINDLIST_PATH, short_run, options).printed;
        const std::string start = std::string("<li>Keystrokes ") + c.opening;
        const std::size_t from = expected.find(start);
        ASSERT_NE(from, std::string::npos);
        const std::size_t to = expected.find(c.closing, from);
        ASSERT_NE(to, std::string::npos);
        const std::string shown_short = expected.substr(from + start.size(), to - from - start.size());
        const std::string shown_once = shown_short.substr(0, shown_short.size() / short_repeats);
        std::string shown;
        shown.reserve(shown_once.size() * c.repeats);
        for (std::size_t repeat = 0; repeat < c.repeats; ++repeat)
            shown += shown_once;
        ASSERT_EQ(shown.substr(0, shown_short.size()), shown_short);
        expected.replace(from + start.size(), shown_short.size(), shown);

        dir.write("long.key", one_run_single_key_text(c.pattern, c.repeats));
        const program_result result = run_limited(dir, "--html", run_address_space_bytes);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expect_same_bytes(result.printed, expected);
    }
}

}  // namespace
