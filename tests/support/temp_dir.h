// A fresh directory for one test's files, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Who must be able to reach the files in the directory: the user running
// the tests, or every user, for a test that runs a program as another one.
enum class temp_dir_reach { runner, every_user };

class temp_dir {
public:
    // Made in the system's folder for temporary files ($TMPDIR on POSIX).
    // For every_user, a folder that others cannot pass through (a TMPDIR
    // inside a private home, say) gives way to the first of the system's
    // shared ones that they can; the directory itself is made 0755.
    explicit temp_dir(temp_dir_reach reach = temp_dir_reach::runner);
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // False when even the shared folders were closed to others.
    bool reachable_by_every_user() const;
    // Names and paths are UTF-8, on every platform.
    std::string file(std::string_view name) const;
    // Writes bytes to a file in the directory and gives its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::string& path);

// The path a UTF-8 name stands for, and back.
std::filesystem::path path_of(std::string_view utf8);
std::string utf8_of(const std::filesystem::path& path);
