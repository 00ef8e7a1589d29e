// optctl run as a script on what only POSIX systems have: FIFOs, file size limits, hard links and owners.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scripted_run.h"
#include "sparse_file.h"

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

TEST(ScriptedRun, ASaveKeepsLengthModeAndLinks)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const std::string link = dir.file("link.exe");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::link(target.c_str(), link.c_str()), 0);
    struct stat before{}, after{};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    const program_result result = run_optctl({target}, "b15\n\r");
    EXPECT_EQ(result.exit_status, 1);
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    std::string expected = bytes;
    place_block(expected, marker_at, with_word(1, 15360));
    EXPECT_EQ(read_file(link), expected);
}

}  // namespace
