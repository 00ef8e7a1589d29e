// A signal that ends optctl at the raw terminal gives the terminal back even when a call the restore makes fails once.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

#include "executable_bytes.h"
#include "fault_functions.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;

// Compares the four flag words and all the control characters, so a changed VMIN or VTIME counts
// as much as a missing ECHO. Line speeds are not compared.
bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Builds NAME=value entries for the program's environment. With tcsetattr, 2 and eintr the library
// fails the second tcsetattr with EINTR. Mode errno, with no number given here, falls back to the
// function's default, EIO for both functions used below.
std::vector<std::string> failing(const std::string& function, int call, const std::string& mode)
{
    return {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH, std::string(fault_function_variable) + "=" + function,
            std::string(fault_call_variable) + "=" + std::to_string(call),
            std::string(fault_mode_variable) + "=" + mode};
}

TEST(FailingRestore, ASignalsRestoreOutlastsOneFailedCall)
{
    struct restore_case {
        const char* name;
        const char* function;
        int call;  // the one the signal's restore makes
        const char* mode;
    };
    // Going raw makes the first call of each; the signal's restore the second.
    const std::vector<restore_case> cases = {
        {"the foreground check interrupted", "tcgetpgrp", 2, "eintr"},
        {"the foreground check failing with an I/O error", "tcgetpgrp", 2, "errno"},
        {"the restoring change interrupted", "tcsetattr", 2, "eintr"},
        {"the restoring change failing with an I/O error", "tcsetattr", 2, "errno"},
    };
    for (const restore_case& c : cases) {
        for (const int signal_number : {SIGTERM, SIGUSR1}) {
            SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(signal_number));
            temp_dir dir;
            const std::string bytes = executable_bytes(70000, marker_at);
            const std::string target = dir.write("tq.exe", bytes);
            terminal_session session(OPTCTL_PATH, {}, dir.path().string(), failing(c.function, c.call, c.mode));
            session.set_patience(std::chrono::seconds(5));
            ASSERT_TRUE(session.wait_for_output("Escape to Abort")) << session.output();
            // The signal has to wait for raw mode: sent sooner, it could find nothing to restore,
            // and the second call would not be the restore's.
            ASSERT_TRUE(session.wait_for_raw(true));
            session.signal_program(signal_number);
            const int status = session.wait_for_end();
            // The program must die of the signal itself; an ordinary exit, even with a status such
            // as 143, fails here.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
            EXPECT_TRUE(same_settings(session.settings(), session.initial_settings()));
            // No key was sent, so the file must still hold what was written before the run.
            EXPECT_EQ(read_file(target), bytes);
        }
    }
}

}  // namespace
