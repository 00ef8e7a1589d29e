// optctl at the raw terminal when its stack runs out: handled on a stack of its own, the fault gives the terminal back first.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

TEST(StackOverflow, TheTerminalIsGivenBackBeforeTheFaultEndsTheProgram)
{
    // The fault would leave a core file.
    const rlimit no_core{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    temp_dir dir;
    const std::string bytes = executable_bytes(70000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    terminal_session session(OPTCTL_PATH, {}, dir.path().string(),
                             {std::string("LD_PRELOAD=") + ENDLESS_DESCENT_PATH});
    ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n")));
    ASSERT_TRUE(session.wait_for_raw(true));
    // The key the preloaded read answers by running out of stack.
    session.send("!");
    const int status = session.wait_for_end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    EXPECT_TRUE(same_settings(session.settings(), session.initial_settings())) << "the terminal was left raw";
    EXPECT_EQ(read_file(target), bytes);
}

}  // namespace
