// optctl run as a script on what Windows does its own way: CR LF line ends, named pipes, and files held by other programs.
#include <gtest/gtest.h>

#include <windows.h>


#include "line_ends.h"
#include "scripted_run.h"
#include "named_pipe.h"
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
    temp_dir dir;
    const silent_named_pipe pipe(dir, "optctl");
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

}  // namespace
