// The README names the tools' version where it shows it: in its words and in the package's file name.
#include <gtest/gtest.h>
#include <regex>
#include <string>

#include "temp_dir.h"

namespace {

TEST(Readme, NamesTheToolsVersionOfTheBuild)
{
    const std::string readme = read_file(std::string(PROJECT_SOURCE_PATH) + "/README.md");
    for (const char* pattern : {R"(version (\d+\.\d+\.\d+))", R"(tarvo-tools_(\d+\.\d+\.\d+)_)"}) {
        SCOPED_TRACE(pattern);
        const std::regex mention(pattern);
        bool found = false;
        for (auto m = std::sregex_iterator(readme.begin(), readme.end(), mention); m != std::sregex_iterator();
             ++m) {
            found = true;
            EXPECT_EQ((*m)[1].str(), TOOLS_VERSION);
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
