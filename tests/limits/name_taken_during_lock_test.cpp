// optctl's save when, while it waits for the lock, another file takes the name: a new build renamed over it, or the link pointed elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "executable_bytes.h"
#include "expected_output.h"
#include "held_file.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t marker_at = 70000;
constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};
const std::string menu_shown = banner + menu(shown_at_start) + prompt('C') + menu({2048, 5120, 800, 1000, 400});

// The file the old name led to, and a new one: the same values at another
// place in a longer file, as a rebuild leaves them.
const std::string old_build = executable_bytes(80000, marker_at);
const std::string same_values = executable_bytes(90000, 85000);
const std::string other_values = executable_bytes(80000, marker_at, {2048, 5120, 500, 1000, 400, 0x0001, 0x0002});

std::string with_option_c(std::string bytes, std::size_t marker)
{
    option_words words = words_at(bytes, marker);
    words[2] = 800;
    place_block(bytes, marker, words);
    return bytes;
}

struct taken_case {
    const char* name;
    bool through_link;        // tq.exe is a symbolic link to old.exe, pointed at new.exe
    const std::string& now;   // the file that takes the name
    std::size_t now_marker;
    bool saved;
};

// The save opens the file, finds it locked and waits; meanwhile the name is
// given to new.exe and the lock let go. Whatever the save then reports must
// be what the name's file holds, and the file it first opened stays as it was.
TEST(NameTakenDuringLock, TheSaveGoesToTheFileTheNameLeadsToOrIsRefused)
{
    const std::vector<taken_case> cases = {
        {"a new build with the same values renamed over the name", false, same_values, 85000, true},
        {"a new build with other values renamed over the name", false, other_values, marker_at, false},
        {"the link pointed at a copy with the same values", true, same_values, 85000, true},
        {"the link pointed at a file with other values", true, other_values, marker_at, false},
    };
    for (const taken_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const std::string old_path = dir.write("old.exe", old_build);
        const std::string new_path = dir.write("new.exe", c.now);
        const std::string name = dir.file("tq.exe");
        if (c.through_link)
            std::filesystem::create_symlink("old.exe", name);
        else
            std::filesystem::create_hard_link(old_path, name);

        const int held = lock_whole_file(old_path);
        open_watch watch(old_path);
        std::thread other_program([&] {
            // Once opened twice, by the read at start and by the save, the
            // save is at the lock or waiting for it.
            const bool waiting = watch.wait_for_opens(2, 10000);
            if (c.through_link) {
                std::filesystem::create_symlink("new.exe", dir.file("tq.new"));
                std::filesystem::rename(dir.file("tq.new"), name);
            } else {
                std::filesystem::rename(new_path, name);
            }
            close(held);
            EXPECT_TRUE(waiting) << "the save never opened the file";
        });
        run_options options;
        options.timeout_ms = 20000;
        const program_result result = run_program(OPTCTL_PATH, {{"tq.exe"}, "c800\n\r", dir.path().string(), -1}, options);
        other_program.join();

        EXPECT_FALSE(result.timed_out);
        EXPECT_TRUE(read_file(old_path) == old_build) << "written into the file the name no longer leads to";
        if (c.saved) {
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_EQ(result.out, menu_shown);
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(read_file(name) == with_option_c(c.now, c.now_marker)) << "the name's file lacks the new value";
        } else {
            EXPECT_EQ(result.exit_status, 0);
            EXPECT_EQ(result.out, menu_shown + "Unable to update [tq.exe]!!\n");
            EXPECT_EQ(result.err, "optctl: tq.exe: the option block changed since it was read\n");
            EXPECT_TRUE(read_file(name) == c.now) << "the name's file was written over";
        }
    }
}

// Each time the save has opened the file the name leads to, another build
// takes the name before the lock is let go. The save follows the name to a
// third file, and no further: with three moves it writes nowhere.
TEST(NameTakenDuringLock, TheSaveFollowsAMovingNameTwiceAndNoMore)
{
    struct moving_case {
        int moves;
        bool saved;
    };
    for (const moving_case c : {moving_case{2, true}, moving_case{3, false}}) {
        SCOPED_TRACE(c.moves);
        temp_dir dir;
        // Builds of one length each, all with the values that were read, so
        // that a save would go through in any of them.
        std::vector<std::string> builds, paths;
        for (int i = 0; i <= c.moves; ++i) {
            builds.push_back(executable_bytes(80000 + 1000 * static_cast<std::size_t>(i), marker_at));
            paths.push_back(dir.write("build" + std::to_string(i) + ".exe", builds.back()));
        }
        const std::string name = dir.file("tq.exe");
        std::filesystem::create_hard_link(paths[0], name);
        std::vector<int> held;
        for (const std::string& path : paths)
            held.push_back(lock_whole_file(path));
        std::vector<std::unique_ptr<open_watch>> watches;
        for (const std::string& path : paths)
            watches.push_back(std::make_unique<open_watch>(path));

        std::thread other_program([&] {
            for (int i = 0; i < c.moves; ++i) {
                // The first build is opened by the read at start as well.
                const bool waiting = watches[static_cast<std::size_t>(i)]->wait_for_opens(i == 0 ? 2 : 1, 10000);
                EXPECT_TRUE(waiting) << "the save never opened build " << i;
                std::filesystem::create_hard_link(paths[static_cast<std::size_t>(i) + 1], dir.file("tq.new"));
                std::filesystem::rename(dir.file("tq.new"), name);
                close(held[static_cast<std::size_t>(i)]);
            }
            close(held.back());
        });
        run_options options;
        options.timeout_ms = 30000;
        const program_result result =
            run_program(OPTCTL_PATH, {{"tq.exe"}, "c800\n\r", dir.path().string(), -1}, options);
        other_program.join();

        EXPECT_FALSE(result.timed_out);
        for (int i = 0; i <= c.moves; ++i) {
            SCOPED_TRACE(i);
            const std::size_t at = static_cast<std::size_t>(i);
            const bool written = c.saved && i == c.moves;
            EXPECT_TRUE(read_file(paths[at]) == (written ? with_option_c(builds[at], marker_at) : builds[at]))
                << (written ? "the last build lacks the new value" : "a build was written that should not be");
        }
        if (c.saved) {
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_EQ(result.out, menu_shown);
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.exit_status, 0);
            EXPECT_EQ(result.out, menu_shown + "Unable to update [tq.exe]!!\n");
            EXPECT_NE(result.err, "");
        }
    }
}

}  // namespace
