// The README's loop of changing a binding, run as written: its commands print the output the README shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_program.h"
#include "temp_dir.h"

namespace {

// The text of the first fenced block after from, and where it ends.
std::string fenced_block(const std::string& text, std::size_t& from)
{
    const std::size_t fence = text.find("```", from);
    if (fence == std::string::npos)
        return {};
    const std::size_t start = text.find('\n', fence) + 1;
    const std::size_t end = text.find("\n```", start);
    from = end + 4;
    return text.substr(start, end + 1 - start);
}

TEST(Readme, TheLoopOfChangingABindingPrintsWhatItShows)
{
    const std::string readme = read_file(std::string(PROJECT_SOURCE_PATH) + "/README.md");
    std::size_t at = readme.find("\n## Changing a binding\n");
    ASSERT_NE(at, std::string::npos);
    const std::string commands = fenced_block(readme, at);
    const std::string shown = fenced_block(readme, at);
    ASSERT_NE(commands.find("bindset diff"), std::string::npos);

    // The commands name build/bin and examples/ as a fresh clone has them.
    temp_dir clone;
    std::filesystem::create_directory(clone.path() / "build");
    std::filesystem::create_directory_symlink(std::filesystem::path(BINDSET_PATH).parent_path(),
                                              clone.path() / "build" / "bin");
    std::filesystem::create_directory_symlink(std::filesystem::path(PROJECT_SOURCE_PATH) / "examples",
                                              clone.path() / "examples");
    program_run how;
    how.args = {"-c", commands};
    how.working_directory = clone.path().string();
    const program_result result = run_program(BASH_PATH, how);
    EXPECT_EQ(result.out, shown);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
