// optctl run as a script on what Windows does its own way: CR LF line ends, named pipes, files held by other programs and hard links through the Win32 API.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <chrono>

#include "line_ends.h"
#include "scripted_run.h"
#include "windows_files.h"

namespace {

TEST(ScriptedRun, TheMenuAndItsMessagesEndTheirLinesInCarriageReturnAndLineFeed)
{
    temp_dir dir;
    const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
    const program_result saved = run_optctl({target}, "a4\r\n\r");
    EXPECT_EQ(saved.exit_status, 1);
    EXPECT_EQ(saved.printed, with_crlf(banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096))));

    const program_result missing = run_optctl({dir.file("missing.exe")}, "\r");
    EXPECT_EQ(missing.printed, with_crlf(banner) + "Unable to open " + dir.file("missing.exe") + ".");
}

TEST(ScriptedRun, ANamedPipeAsTargetDoesNotHang)
{
    const silent_named_pipe pipe("\\\\.\\pipe\\tarvo-optctl-" + std::to_string(GetCurrentProcessId()));
    ASSERT_TRUE(pipe.made());
    const program_result result = run_optctl({pipe.name()}, "\r");
    EXPECT_EQ(result.out, banner);
    EXPECT_EQ(result.exit_status, 0);
}

// The running editor holds its executable against writers: the menu shows
// what it holds, and the save fails with the usual messages, nothing written.
// Held against readers too (a sharing violation on every open), the file
// cannot even be read.
TEST(ScriptedRun, ATargetHeldByAnotherProgramIsNeverWritten)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    {
        const file_held_open running(target, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(running.held());
        const program_result result = run_optctl({target}, "a4\n\r");
        EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096)) +
                                  "Unable to open " + target + ".Unable to update [" + target + "]!!\n");
        EXPECT_EQ(result.err, "optctl: " + target + ": the file is locked by another program\n");
        EXPECT_EQ(result.exit_status, 0);
    }
    {
        const file_held_open locked(target, GENERIC_READ | GENERIC_WRITE, 0);
        ASSERT_TRUE(locked.held());
        const program_result result = run_optctl({target}, "a4\n\r");
        EXPECT_EQ(result.out, banner + "Unable to open " + target + ".");
        EXPECT_EQ(result.err, "optctl: " + target + ": cannot be opened: another program holds it open\n");
        EXPECT_EQ(result.exit_status, 0);
    }
    EXPECT_EQ(read_file(target), bytes);
}

TEST(ScriptedRun, ASaveKeepsLengthAttributesAndLinks)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const std::string link = dir.file("link.exe");
    ASSERT_TRUE(CreateHardLinkW(utf16_of(link).c_str(), utf16_of(target).c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesW(utf16_of(target).c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    const file_facts before = facts_of(target);
    ASSERT_TRUE(before.known);

    const program_result result = run_optctl({target}, "b15\n\r");
    EXPECT_EQ(result.exit_status, 1);
    const file_facts after = facts_of(target);
    EXPECT_EQ(after.identity, before.identity);
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.mode, before.mode);
    std::string expected = bytes;
    place_block(expected, marker_at, with_word(1, 15360));
    EXPECT_EQ(read_file(link), expected);
}

}  // namespace
