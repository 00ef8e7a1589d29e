// The controlling terminal's settings for the run: raw while keys are read, given back by every signal that ends or stops the program, and changed only by the terminal's foreground job.
#include "terminal_settings.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <unistd.h>

namespace {

int terminal_fd = -1;
termios saved_settings{};
termios raw_settings{};
// Set while the terminal should be raw; the signal handlers read it.
volatile std::sig_atomic_t raw_wanted = 0;

// Only the terminal's foreground job may change its settings: from the
// background a change would stop the program (SIGTTOU), or be let through
// where that signal is ignored, and either is wrong.
bool in_foreground()
{
    return tcgetpgrp(terminal_fd) == getpgrp();
}

// Safe in a signal handler. A terminal that is gone stays as it is.
void apply_settings(const termios& settings)
{
    if (!in_foreground())
        return;
    while (tcsetattr(terminal_fd, TCSANOW, &settings) != 0 && errno == EINTR) {
    }
}

void handle(int signal_number, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// A signal ignored by whoever started the program (nohup, a background job)
// stays ignored.
void handle_unless_ignored(int signal_number, void (*handler)(int))
{
    struct sigaction current{};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        return;
    handle(signal_number, handler);
}

// Takes signal_number with its default action, which ends or stops the program.
void raise_by_default(int signal_number)
{
    handle(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal_number);
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
}

extern "C" void end_by_signal(int signal_number)
{
    if (raw_wanted)
        apply_settings(saved_settings);
    raise_by_default(signal_number);
}

extern "C" void stop_by_signal(int signal_number)
{
    const int saved_errno = errno;
    if (raw_wanted)
        apply_settings(saved_settings);
    raise_by_default(signal_number);
    // Here after SIGCONT, or at once when the stop was refused (a process
    // group without a job-controlling parent is never stopped). After bg the
    // job is in the background and leaves the terminal alone.
    handle(signal_number, stop_by_signal);
    if (raw_wanted)
        apply_settings(raw_settings);
    errno = saved_errno;
}

extern "C" void resume_by_signal(int)
{
    const int saved_errno = errno;
    if (raw_wanted)
        apply_settings(raw_settings);
    errno = saved_errno;
}

bool is_raw(const termios& settings)
{
    return (settings.c_lflag & (ICANON | ECHO)) == 0 && (settings.c_iflag & (ICRNL | INLCR | IGNCR)) == 0 &&
           settings.c_cc[VMIN] == 1 && settings.c_cc[VTIME] == 0;
}

bool stop_signal_ignored_or_blocked(int signal_number)
{
    struct sigaction current{};
    sigset_t blocked;
    return (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) ||
           (sigprocmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, signal_number) == 1);
}

}  // namespace

int open_terminal()
{
    int fd = -1;
    do
        fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (tcgetattr(fd, &saved_settings) != 0) {
        const int cause = errno;
        close(fd);
        errno = cause;
        return -1;
    }
    terminal_fd = fd;
    // SIGPIPE: the reader of the menu went away (optctl | head). SIGABRT:
    // abort(), which std::terminate and failed checks of the runtime end in.
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT})
        handle_unless_ignored(signal_number, end_by_signal);
    handle_unless_ignored(SIGTSTP, stop_by_signal);
    handle(SIGCONT, resume_by_signal);
    return fd;
}

bool enter_raw_mode()
{
    // With SIGTTOU ignored or blocked the change would go through from the
    // background and take the terminal from the job that has it.
    if (!in_foreground() && stop_signal_ignored_or_blocked(SIGTTOU))
        return refuse_terminal("not the terminal's foreground job");
    raw_settings = saved_settings;
    raw_settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    raw_wanted = 1;
    const char* cause = nullptr;
    int result = 0;
    do
        result = tcsetattr(terminal_fd, TCSANOW, &raw_settings);
    while (result != 0 && errno == EINTR);
    termios now{};
    if (result != 0 || tcgetattr(terminal_fd, &now) != 0)
        cause = std::strerror(errno);
    else if (!is_raw(now))
        cause = "the terminal kept its line mode";  // tcsetattr succeeds when any one change took
    if (cause == nullptr)
        return true;
    apply_settings(saved_settings);
    raw_wanted = 0;
    return refuse_terminal(cause);
}

void leave_raw_mode()
{
    if (!raw_wanted)
        return;
    apply_settings(saved_settings);
    raw_wanted = 0;
}

const termios& saved_terminal_settings()
{
    return saved_settings;
}

bool refuse_terminal(const char* cause)
{
    std::fprintf(stderr, "optctl: /dev/tty: %s\n", cause);
    return false;
}
