// optctl's save against a lock that another program holds on the target: waited for a little, never for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "held_file.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t marker_at = 70000;
constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};
const std::string menu_shown = banner + menu(shown_at_start) + prompt('C') + menu({2048, 5120, 800, 1000, 400});

program_result save_option_c(const temp_dir& dir)
{
    run_options options;
    options.timeout_ms = 20000;
    return run_program(OPTCTL_PATH, {{"tq.exe"}, "c800\n\r", dir.path().string(), -1}, options);
}

// A second save waits for the first to end, but not for a program that
// never lets go.
TEST(HeldLock, ASaveWaitsALittleForALockAndNoLonger)
{
    {
        SCOPED_TRACE("held throughout");
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        const int held = lock_whole_file(target);
        const auto started = std::chrono::steady_clock::now();
        const program_result result = save_option_c(dir);
        const auto took = std::chrono::steady_clock::now() - started;
        close(held);
        EXPECT_FALSE(result.timed_out);
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, menu_shown + "Unable to update [tq.exe]!!\n");
        EXPECT_EQ(result.err, "optctl: tq.exe: the file is locked by another program\n");
        EXPECT_TRUE(read_file(target) == bytes) << "written under another program's lock";
    }
    {
        SCOPED_TRACE("held for a moment");
        temp_dir dir;
        const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
        const int held = lock_whole_file(target);
        std::thread release([held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            close(held);
        });
        const program_result result = save_option_c(dir);
        release.join();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, menu_shown);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(read_file(target) == executable_bytes(80000, marker_at, {2048, 5120, 800, 1000, 400, 0xBEEF, 0x1234}))
            << "the save did not go through once the lock was let go";
    }
}

// A program that only reads the file holds a shared lock: the save, which
// writes, must wait it out as it waits out another save, and not write
// beside it.
TEST(HeldLock, AReadersSharedLockKeepsTheSaveOutToo)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const int held = lock_whole_file(target, held_lock::shared);
    const auto started = std::chrono::steady_clock::now();
    const program_result result = save_option_c(dir);
    const auto took = std::chrono::steady_clock::now() - started;
    close(held);
    EXPECT_FALSE(result.timed_out);
    // The refusal comes after the wait, not at once.
    EXPECT_GE(took, std::chrono::seconds(1));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, menu_shown + "Unable to update [tq.exe]!!\n");
    EXPECT_NE(result.err, "");
    EXPECT_TRUE(read_file(target) == bytes) << "written beside another program's shared lock";
}

// With standard error closed, the next file opened would take its number,
// and the line saying why the save failed would be written into the
// executable itself.
TEST(HeldLock, TheRefusalNeverLandsInTheTargetWhenStandardErrorIsClosed)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const int held = lock_whole_file(target);
    run_options options;
    options.timeout_ms = 20000;
    const program_result result = run_program(
        "/bin/sh", {{"-c", std::string("exec \"$0\" tq.exe 2>&-"), OPTCTL_PATH}, "c800\n\r", dir.path().string(), -1},
        options);
    close(held);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, menu_shown + "Unable to update [tq.exe]!!\n");
    EXPECT_TRUE(read_file(target) == bytes) << "the executable was written to";
}

}  // namespace
