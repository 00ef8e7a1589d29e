// A fresh directory for one test's files, removed with everything in it when the test ends.
#include "temp_dir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Whether every user may pass through each folder on the way to folder.
bool passable_by_every_user(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    for (std::filesystem::path step = real;; step = step.parent_path()) {
        const std::filesystem::perms perms = std::filesystem::status(step, error).permissions();
        if (error || (perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none)
            return false;
        if (step == step.root_path() || step == step.parent_path())
            return true;
    }
}

// The system's folder for temporary files, made absolute, so that a relative
// TMPDIR still names the same folder to a program run in another working
// directory. A TMPDIR that names no folder (a relative one, from the working
// directory of another test program) is passed over for /tmp, as the C
// library's tempnam does.
std::filesystem::path runner_folder()
{
    std::error_code error;
    const std::filesystem::path own = std::filesystem::temp_directory_path(error);
    if (!error)
        return std::filesystem::absolute(own);
    return std::filesystem::is_directory("/tmp", error) ? std::filesystem::path("/tmp") : std::filesystem::current_path();
}

std::filesystem::path base_folder(temp_dir_reach reach)
{
    const std::filesystem::path own = runner_folder();
    if (reach == temp_dir_reach::runner || passable_by_every_user(own))
        return own;
    for (const char* shared : {"/tmp", "/var/tmp", "/dev/shm"}) {
        if (passable_by_every_user(shared))
            return shared;
    }
    return own;
}

// Tests in parallel processes each need a name of their own; the clock and
// a counter make it, and creating the directory tells whether it was free.
std::filesystem::path fresh_directory(temp_dir_reach reach)
{
    static std::atomic<unsigned> made{0};
    const auto base = base_folder(reach);
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path candidate =
            base / ("tarvo-test-" + std::to_string(seed % 1000000007ull) + "-" + std::to_string(made++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            if (reach == temp_dir_reach::every_user)
                std::filesystem::permissions(candidate,
                                             std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec,
                                             error);
            return candidate;
        }
    }
    std::abort();
}

}  // namespace

temp_dir::temp_dir(temp_dir_reach reach) : path_(fresh_directory(reach)) {}

bool temp_dir::reachable_by_every_user() const
{
    return passable_by_every_user(path_);
}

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
