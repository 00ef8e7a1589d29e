// A fresh directory for one test's files, removed with everything in it when the test ends.
#include "temp_dir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Tests in parallel processes each need a name of their own; the clock and
// a counter make it, and creating the directory tells whether it was free.
std::filesystem::path fresh_directory()
{
    static std::atomic<unsigned> made{0};
    const auto base = std::filesystem::temp_directory_path();
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path candidate =
            base / ("tarvo-test-" + std::to_string(seed % 1000000007ull) + "-" + std::to_string(made++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error))
            return candidate;
    }
    std::abort();
}

}  // namespace

temp_dir::temp_dir() : path_(fresh_directory()) {}

temp_dir::~temp_dir()
{
    std::error_code ignored;
    // Tests take write permission away from files; give it back so they can go.
    for (std::filesystem::recursive_directory_iterator entry(path_, ignored), end; !ignored && entry != end;
         entry.increment(ignored))
        std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string temp_dir::file(std::string_view name) const
{
    return utf8_of(path_ / path_of(name));
}

std::string temp_dir::write(std::string_view name, std::string_view bytes) const
{
    const std::string target = file(name);
    std::ofstream(path_of(target), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::filesystem::path path_of(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path_of(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
