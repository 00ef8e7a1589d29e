// Every signal that ends optctl at the raw terminal gives the terminal all its settings back first, then ends it by that same signal, at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// A sanitizer's runtime catches the faults of bad accesses to report them;
// told not to, it leaves them to the program as a release build has them.
std::string sanitizer_options(const char* variable)
{
    const char* set = std::getenv(variable);
    std::string options = std::string(variable) + "=" + (set != nullptr ? set : "");
    return options + (set != nullptr && *set != '\0' ? ":" : "") + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
}

// Those the interrupt keys, kill's default and a hang-up send are tried with
// the other runs at the terminal; these are all the rest whose default ends
// the program: faults, timers and limits, the user's and the real-time signals.
TEST(FatalSignal, RestoresTheTerminalThenEndsTheProgramByItWithinASecond)
{
    // The faults would leave a core file for each run.
    const rlimit no_core{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    struct fatal_case {
        const char* name;
        int signal_number;
    };
    const std::vector<fatal_case> cases = {
        {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM},
        {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},     {"SIGXCPU", SIGXCPU},
        {"SIGSEGV", SIGSEGV},     {"SIGBUS", SIGBUS},       {"SIGILL", SIGILL},
        {"SIGFPE", SIGFPE},       {"SIGSYS", SIGSYS},       {"SIGTRAP", SIGTRAP},
        {"SIGPOLL", SIGPOLL},     {"SIGPWR", SIGPWR},       {"SIGSTKFLT", SIGSTKFLT},
        {"SIGRTMIN", SIGRTMIN},   {"SIGRTMIN+1", SIGRTMIN + 1}, {"SIGRTMAX-1", SIGRTMAX - 1},
        {"SIGRTMAX", SIGRTMAX},
    };
    temp_dir dir;
    const std::string bytes = executable_bytes(70000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    for (const fatal_case& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_session session(OPTCTL_PATH, {}, dir.path().string(),
                                 {sanitizer_options("ASAN_OPTIONS"), sanitizer_options("UBSAN_OPTIONS")});
        // A value entered first, so that a signal that saved would show.
        ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n")));
        ASSERT_TRUE(session.wait_for_raw(true));
        session.send("a");
        ASSERT_TRUE(session.wait_for_output(prompt('A')));
        session.send("8\r");
        ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n"), 2));
        ASSERT_TRUE(session.wait_for_raw(true));
        const auto sent = std::chrono::steady_clock::now();
        session.signal_program(c.signal_number);
        const int status = session.wait_for_end();
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_TRUE(same_settings(session.settings(), session.initial_settings()));
        EXPECT_EQ(read_file(target), bytes);
    }
}

}  // namespace
