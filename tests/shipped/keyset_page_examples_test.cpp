// The examples of the manual pages of bindset, run: each source of tarvo-keyset(5) checked, and bindset(1)'s sessions replayed.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "page_text.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

bool have_mandoc()
{
    return std::string(MANDOC_PATH) != "";
}

bool starts_with(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The file a display of diagnostics names: "keys.txt" in
// "bindset: keys.txt:2:18: error: ...".
std::string named_file(const std::string& diagnostic)
{
    const std::size_t start = std::string("bindset: ").size();
    return diagnostic.substr(start, diagnostic.find(':', start) - start);
}

// Every display of tarvo-keyset(5) is a whole source. Where the next display
// holds lines of bindset's diagnostics, they are what `bindset check` says of
// it, byte for byte, under the file name they give, with status 1 when one of
// them is an error; every other source is taken without a word, and compiles.
TEST(TarvoKeysetPage, EveryExampleIsASourceThatBindsetTakesOrRefusesAsTheNextDisplayShows)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to read the displays";
    const std::vector<literal_display> displays = literal_displays(source_page_path("man5/tarvo-keyset.5"));
    bool refusal_shown = false;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const std::vector<std::string>& source = displays[i].lines;
        ASSERT_FALSE(source.empty());
        SCOPED_TRACE(joined_lines(source));
        ASSERT_TRUE(starts_with(source[0], "tarvo-keyset 1") || starts_with(source[0], "tarvo-single-key 1"))
            << "a display that is neither a source nor what bindset says of the one before";
        std::string expected_err, file = "keys.txt";
        if (i + 1 < displays.size() && starts_with(displays[i + 1].lines.at(0), "bindset: ")) {
            expected_err = joined_lines(displays[++i].lines);
            file = named_file(expected_err);
        }
        const bool refused = expected_err.find(": error: ") != std::string::npos;
        refusal_shown = refusal_shown || refused;

        temp_dir dir;
        dir.write(file, joined_lines(source));
        std::vector<std::string> options;
        if (source[0] == "tarvo-single-key 1")
            options.push_back("-s");
        program_run check;
        check.args = {"check"};
        check.args.insert(check.args.end(), options.begin(), options.end());
        check.args.push_back(file);
        check.working_directory = dir.path().string();
        const program_result checked = run_program(BINDSET_PATH, check);
        EXPECT_EQ(checked.err, expected_err);
        EXPECT_EQ(checked.out, "");
        EXPECT_EQ(checked.exit_status, refused ? 1 : 0);
        if (refused)
            continue;

        program_run compile = check;
        compile.args = {"compile", "-o", "compiled"};
        compile.args.insert(compile.args.end(), options.begin(), options.end());
        compile.args.push_back(file);
        const program_result compiled = run_program(BINDSET_PATH, compile);
        EXPECT_EQ(compiled.exit_status, 0) << compiled.err;
        EXPECT_TRUE(std::filesystem::exists(dir.file("compiled")));
    }
    EXPECT_TRUE(refusal_shown) << "the page should show at least one source refused, with its errors";
}

// The displays of bindset(1)'s examples are sessions: each "$ " line a
// command, run by bash in one folder in turn, the lines up to the next
// command what it prints. The folder holds the samples as examples/, and
// the programs are found on the PATH, as after an install.
TEST(BindsetPage, ExamplesRunAsShown)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to read the displays";
    temp_dir dir;
    std::filesystem::create_directory_symlink(std::filesystem::path(PROJECT_SOURCE_PATH) / "examples",
                                              dir.path() / "examples");
    run_options options;
    const std::string programs = std::filesystem::path(BINDSET_PATH).parent_path().string();
    options.environment = {"PATH=" + programs + ":/usr/bin:/bin", "LC_ALL=C"};
    int commands = 0;
    for (const literal_display& display : literal_displays(source_page_path("man1/bindset.1"))) {
        if (display.section != "EXAMPLES")
            continue;
        for (std::size_t i = 0; i < display.lines.size();) {
            ASSERT_TRUE(starts_with(display.lines[i], "$ ")) << display.lines[i];
            const std::string command = display.lines[i].substr(2);
            std::string shown;
            for (++i; i < display.lines.size() && !starts_with(display.lines[i], "$ "); ++i)
                shown += display.lines[i] + "\n";
            SCOPED_TRACE(command);
            program_run how;
            how.args = {"-c", command};
            how.working_directory = dir.path().string();
            const program_result result = run_program(BASH_PATH, how, options);
            EXPECT_EQ(result.out, shown);
            EXPECT_EQ(result.err, "");
            // diff tells a difference by its status, as diff(1) does.
            EXPECT_EQ(result.exit_status, starts_with(command, "bindset diff ") ? 1 : 0);
            ++commands;
        }
    }
    EXPECT_GT(commands, 0) << "bindset(1) should show its commands at work";
}

}  // namespace
