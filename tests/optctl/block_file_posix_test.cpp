// The option block's file calls on POSIX, where an error number left over from an earlier call must not be taken for a fresh one.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "block_file.h"
#include "temp_dir.h"

namespace {

// A read that runs into the end of the file gives the bytes it found. Before
// it, the wait at the menu may have been interrupted (a job brought back
// with fg), which leaves EINTR behind: the end is still an end, not a call
// to try again for ever. Run in a child of its own, so that a read that
// never ends fails the test instead of hanging the suite.
TEST(BlockFile, AReadToTheEndOfTheFileEndsWhateverErrnoHeld)
{
    temp_dir dir;
    const std::string path = dir.write("tq.exe", std::string(60000, 'x'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        const block_file file = open_block_file(path, block_file_mode::read_only);
        static std::array<std::uint8_t, 50000> window;
        errno = EINTR;
        const std::size_t count = read_block_file(file, 59990, window);
        _exit(count == 10 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
