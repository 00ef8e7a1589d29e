// The programs stand apart: each includes only its own headers and those of the wings below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path source_root = PROJECT_SOURCE_PATH;

// The headers each folder holds, by the name an include gives.
std::set<std::string> headers_in(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(source_root / folder))
        if (entry.path().extension() == ".h")
            names.insert(entry.path().filename().string());
    return names;
}

TEST(ProgramWings, EachIncludesOnlyItsOwnHeadersAndTheWingsBelow)
{
    // The wings each folder may include, its own first.
    const std::map<std::string, std::vector<std::string>> reach = {
        {"common", {"common"}},
        {"keyset", {"keyset", "common"}},
        {"bindlist", {"bindlist", "keyset", "common"}},
        {"bindset", {"bindset", "keyset", "common"}},
        {"optctl", {"optctl", "common"}},
    };
    std::map<std::string, std::set<std::string>> headers;
    for (const auto& [folder, wings] : reach)
        headers[folder] = headers_in(folder);
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& [folder, wings] : reach) {
        for (const auto& entry : std::filesystem::directory_iterator(source_root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp")
                continue;
            std::ifstream file(entry.path());
            std::string line;
            while (std::getline(file, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include))
                    continue;
                const std::string name = m[1].str();
                // The first wing that holds the header is where the build finds it.
                std::string found_in;
                for (const std::string& wing : wings)
                    if (found_in.empty() && headers[wing].count(name) != 0)
                        found_in = wing;
                EXPECT_FALSE(found_in.empty()) << entry.path().string() << " includes " << name
                                               << ", which no wing it may use holds";
                // Nor may a name stand for the header of another program too.
                for (const auto& [other, other_wings] : reach) {
                    if (std::find(wings.begin(), wings.end(), other) != wings.end())
                        continue;
                    EXPECT_EQ(headers[other].count(name), 0u) << entry.path().string() << " includes " << name
                                                              << ", a name that " << other << "/ holds as well";
                }
            }
        }
    }
}

}  // namespace
