// --get and --set against what Windows does its own way: CR LF line ends, and an executable another program holds open, as the running editor does.
#include <gtest/gtest.h>

#include <windows.h>

#include "line_ends.h"
#include "scripted_run.h"
#include "windows_files.h"

namespace {

TEST(ScriptedOptions, ResultsAndMessagesEndTheirLinesInCarriageReturnAndLineFeed)
{
    temp_dir dir;
    const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
    const program_result got = run_optctl({"--get", target}, "");
    EXPECT_EQ(got.printed, with_crlf("bucket_size=2048\nbucket_count=5120\nskrib_stack_size=500\nskrib_variables=1000\n"
                                     "skrib_functions=400\n"));
    const program_result dry_run = run_optctl({"--set", "bucket_size=4096", "--dry-run", target}, "");
    EXPECT_EQ(dry_run.printed, with_crlf("bucket_size: 2048 -> 4096\n"));
    EXPECT_EQ(dry_run.exit_status, 0);
}

// The running editor holds its executable against writers: --get reads it,
// a --set that changes nothing succeeds, and one that changes a value is
// refused in one line, nothing written.
TEST(ScriptedOptions, AnExecutableHeldAgainstWritersIsReadButNeverWritten)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const file_held_open running(target, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(running.held());

    const program_result got = run_optctl({"--get", "skrib_stack_size", target}, "");
    EXPECT_EQ(got.out, "500\n");
    EXPECT_EQ(got.exit_status, 0);

    const program_result unchanged = run_optctl({"--set", "skrib_stack_size=500", target}, "");
    EXPECT_EQ(unchanged.out, "");
    EXPECT_EQ(unchanged.err, "");
    EXPECT_EQ(unchanged.exit_status, 0);

    const program_result refused = run_optctl({"--set", "skrib_stack_size=800", target}, "");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "optctl: " + target + ": the file is locked by another program\n");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(read_file(target), bytes);
}

// A program that has the executable open for writing keeps the save out,
// and the dry run sees it with an open for reading alone. One that only
// holds it against writers, as above, is seen by the save alone: only an
// open that asks to write meets it.
TEST(ScriptedOptions, ADryRunSeesAWriterThatKeepsTheSaveOut)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const file_held_open writer(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.held());
    for (const bool dry_run : {true, false}) {
        SCOPED_TRACE(dry_run ? "dry run" : "real run");
        std::vector<std::string> args = {"--set", "skrib_stack_size=800", target};
        if (dry_run)
            args.push_back("--dry-run");
        const program_result result = run_optctl(args, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "optctl: " + target + ": the file is locked by another program\n");
        EXPECT_EQ(result.exit_status, 1);
    }
    EXPECT_EQ(read_file(target), bytes);
}

}  // namespace
