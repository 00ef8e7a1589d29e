// The shared libraries the built bindlist asks the loader for, as readelf -d lists them: the C library and nothing else.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// The names of the NEEDED entries in readelf -d's listing of a dynamic section,
// lines such as " 0x0000000000000001 (NEEDED)             Shared library: [libc.so.6]".
std::vector<std::string> needed_libraries(const std::string& listing)
{
    std::vector<std::string> needed;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") == std::string::npos)
            continue;
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && close > open)
            needed.push_back(line.substr(open + 1, close - open - 1));
    }
    return needed;
}

TEST(RuntimeLibraries, BindlistNeedsTheCLibraryAlone)
{
    program_run how;
    how.args = {"-d", BINDLIST_PATH};
    const program_result result = run_program(READELF_PATH, how);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    ASSERT_NE(result.out.find("Dynamic section"), std::string::npos) << "bindlist is linked statically:\n" << result.out;
    const std::vector<std::string> needed = needed_libraries(result.out);
    ASSERT_FALSE(needed.empty()) << result.out;
    // A start that loads libstdc++ (and with it libm and libgcc_s) costs
    // bindlist more than its whole report takes to write.
    for (const std::string& library : needed)
        EXPECT_EQ(library.rfind("libc.", 0), 0u) << "bindlist needs " << library;
}

}  // namespace
