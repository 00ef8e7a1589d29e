// A fresh directory for one test's files, removed with everything in it when the test ends.
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

temp_dir::temp_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    path_ = pattern;
}

temp_dir::~temp_dir()
{
    std::error_code ignored;
    // Tests take write permission away from files; give it back so they can go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        chmod(entry.path().c_str(), S_IRWXU);
    std::filesystem::remove_all(path_, ignored);
}

std::string temp_dir::write(std::string_view name, std::string_view bytes) const
{
    const std::string target = file(name);
    std::ofstream(target, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
