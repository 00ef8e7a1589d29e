// optctl at a terminal that opens but cannot be set up: it says why and ends before the menu, writing nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "executable_bytes.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;
const std::string banner = "Tarvo Options Control Utility v3.10\nRewritten for POSIX systems\n";

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

std::vector<std::string> failing(const std::string& function, int call, const std::string& mode = "errno")
{
    return {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH, "TARVO_FAULT_FUNCTION=" + function,
            "TARVO_FAULT_CALL=" + std::to_string(call), "TARVO_FAULT_MODE=" + mode, "TARVO_FAULT_ERRNO=5"};
}

TEST(UnusableTerminal, EndsBeforeTheMenuWithTheCause)
{
    struct unusable_case {
        const char* name;
        std::vector<std::string> environment;
    };
    // The target is the first file opened, /dev/tty the second.
    const std::vector<unusable_case> cases = {
        {"/dev/tty cannot be opened while standard input is a terminal", failing("open", 2)},
        {"its settings cannot be read", failing("tcgetattr", 1)},
        {"its settings cannot be changed", failing("tcsetattr", 1)},
    };
    for (const unusable_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const std::string bytes = executable_bytes(70000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        terminal_session session(OPTCTL_PATH, {}, dir.path().string(), c.environment);
        // No key is sent: a run that waited for one would hang here.
        const int status = session.wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(session.output(), on_terminal(banner + "optctl: /dev/tty: Input/output error\n"));
        EXPECT_EQ(read_file(target), bytes);
        EXPECT_TRUE(same_settings(session.settings(), session.initial_settings()));
    }
}

// tcsetattr succeeds when any one change took, so a terminal that kept one
// part of its line mode reads as set up; only reading the settings back shows
// it. Keys would then come a line at a time, echoed, or not at all.
TEST(UnusableTerminal, ATerminalThatKeepsAPartOfItsLineModeIsRefused)
{
    for (const char* part : {"ICANON", "ECHO", "ICRNL", "INLCR", "IGNCR", "VMIN", "VTIME"}) {
        SCOPED_TRACE(part);
        temp_dir dir;
        const std::string bytes = executable_bytes(70000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        std::vector<std::string> environment = failing("tcsetattr", 1, "partial");
        environment.push_back(std::string("TARVO_FAULT_KEPT=") + part);
        terminal_session session(OPTCTL_PATH, {}, dir.path().string(), environment);
        const int status = session.wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(session.output(), on_terminal(banner + "optctl: /dev/tty: the terminal kept its line mode\n"));
        EXPECT_EQ(read_file(target), bytes);
        EXPECT_TRUE(same_settings(session.settings(), session.initial_settings()));
    }
}

TEST(UnusableTerminal, ASettingInterruptedByASignalIsTriedAgain)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(70000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    for (const int call : {1, 2}) {  // going raw, and giving the terminal back
        SCOPED_TRACE(call);
        terminal_session session(OPTCTL_PATH, {}, dir.path().string(), failing("tcsetattr", call, "eintr"));
        ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n")));
        ASSERT_TRUE(session.wait_for_raw(true));
        session.send("\x1b");
        const int status = session.wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
        EXPECT_TRUE(same_settings(session.settings(), session.initial_settings()));
        EXPECT_EQ(read_file(target), bytes);
    }
}

}  // namespace
