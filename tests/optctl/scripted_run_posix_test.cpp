// optctl run as a script on what only POSIX systems have: FIFOs and file size limits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scripted_run.h"

namespace {

// A FIFO holds no executable: it is refused at once as a file that cannot
// be opened, with the reason on standard error, whether a program writes to
// it or not.
TEST(ScriptedRun, ANamedPipeAsTargetIsRefusedWithoutAWait)
{
    temp_dir dir;
    const std::string fifo = dir.file("pipe.exe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const bool with_writer : {false, true}) {
        SCOPED_TRACE(with_writer ? "with a writer" : "without a writer");
        const int writer = with_writer ? open(fifo.c_str(), O_RDWR | O_NONBLOCK) : -1;
        ASSERT_EQ(writer >= 0, with_writer);
        run_options options;
        options.timeout_ms = 1000;
        const program_result result = run_program(OPTCTL_PATH, {{fifo}, "\r", {}, -1}, options);
        if (writer >= 0)
            close(writer);
        EXPECT_FALSE(result.timed_out) << "still running after a second";
        EXPECT_EQ(result.out, banner + "Unable to open " + fifo + ".");
        EXPECT_EQ(result.err, "optctl: " + fifo + ": not a regular file\n");
        EXPECT_EQ(result.exit_status, 0);
    }
}

TEST(ScriptedRun, AFullDiskAsStandardOutputChoosesNothing)
{
    expect_unshown_output_chooses_nothing(output_target::dev_full, "No space left on device");
}

TEST(ScriptedRun, AShortWriteIsAFailedSave)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const program_result result = run_optctl({target}, "a4\n\r", {}, marker_at);
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096)) + "Unable to update [" +
                              target + "]!!\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(target), bytes);
}

}  // namespace
