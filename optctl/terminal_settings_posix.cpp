// The controlling terminal's settings for the run: raw while keys are read, given back by every signal that ends or stops the program, and changed only by the terminal's foreground job.
#include "terminal_settings.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "fatal_signals.h"

namespace {

int terminal_fd = -1;
termios saved_settings{};
termios raw_settings{};
// Set while the terminal should be raw; the signal handlers read it.
volatile std::sig_atomic_t raw_wanted = 0;

// A call interrupted this many times in a row is given up on, so that a
// stream of signals cannot hold the program in a loop.
constexpr int interrupted_call_tries = 64;

enum class job_place { foreground, background, unknown };

// Only the terminal's foreground job may change its settings: from the
// background a change would stop the program (SIGTTOU), or be let through
// where that signal is ignored, and either is wrong. Safe in a signal
// handler.
job_place place_of_job()
{
    for (int tries = 0; tries < interrupted_call_tries; ++tries) {
        const pid_t foreground = tcgetpgrp(terminal_fd);
        if (foreground != -1)
            return foreground == getpgrp() ? job_place::foreground : job_place::background;
        if (errno != EINTR)
            break;
    }
    return job_place::unknown;
}

// An interrupted change is made again. An I/O error may pass, so where the
// settings are being given back it earns io_error_tries more; a terminal
// that keeps refusing is beyond repair. Safe in a signal handler.
bool set_settings(const termios& settings, int io_error_tries)
{
    for (int tries = 0; tries < interrupted_call_tries; ++tries) {
        if (tcsetattr(terminal_fd, TCSANOW, &settings) == 0)
            return true;
        if (errno == EIO && io_error_tries > 0)
            --io_error_tries;
        else if (errno != EINTR)
            return false;
    }
    return false;
}

// Where the terminal cannot say which job it serves, its own rule decides:
// with SIGTTOU at its default, a change from the background stops the
// program until it is in the foreground again (or is refused, in a job that
// nothing could bring back), and a change from the foreground goes through.
// Safe in a signal handler.
bool set_settings_as_the_terminal_allows(const termios& settings, int io_error_tries)
{
    struct sigaction by_default{};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    struct sigaction previous_action{};
    sigaction(SIGTTOU, &by_default, &previous_action);
    sigset_t stop_signal;
    sigemptyset(&stop_signal);
    sigaddset(&stop_signal, SIGTTOU);
    sigset_t previous_mask;
    sigprocmask(SIG_UNBLOCK, &stop_signal, &previous_mask);
    const bool done = set_settings(settings, io_error_tries);
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
    sigaction(SIGTTOU, &previous_action, nullptr);
    return done;
}

// Safe in a signal handler, whose caller's errno stays as it was. From the
// background the terminal is left to the job that has it; a terminal that
// is gone stays as it is.
void apply_settings(const termios& settings)
{
    const int saved_errno = errno;
    switch (place_of_job()) {
    case job_place::foreground:
        set_settings(settings, 1);
        break;
    case job_place::background:
        break;
    case job_place::unknown:
        set_settings_as_the_terminal_allows(settings, 1);
        break;
    }
    errno = saved_errno;
}

void handle(int signal_number, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(signal_number, &action, nullptr);
}

// A signal ignored by whoever started the program (nohup, a background job)
// stays ignored, and one that a runtime library catches (a sanitizer, to
// report a bad access) stays its own.
void handle_if_default(int signal_number, void (*handler)(int))
{
    struct sigaction current{};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        handle(signal_number, handler);
}

// A fault that comes from a stack that has run out can be handled only on a
// stack of its own.
void provide_signal_stack()
{
    static char alternate_stack[64 * 1024];
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
        return;
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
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
    if (raw_wanted)
        apply_settings(raw_settings);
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

bool open_terminal()
{
    int fd = -1;
    do
        fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (tcgetattr(fd, &saved_settings) != 0) {
        const int cause = errno;
        close(fd);
        errno = cause;
        return false;
    }
    terminal_fd = fd;
    provide_signal_stack();
    for (const int signal_number : fatal_signals())
        handle_if_default(signal_number, end_by_signal);
    handle_if_default(SIGTSTP, stop_by_signal);
    handle(SIGCONT, resume_by_signal);
    return true;
}

int terminal_descriptor()
{
    return terminal_fd;
}

bool enter_raw_mode()
{
    // With SIGTTOU ignored or blocked a change would go through from the
    // background and take the terminal from the job that has it; at its
    // default, the terminal itself keeps the change waiting for the
    // foreground.
    const job_place place = place_of_job();
    const int place_unknown_cause = errno;
    if (place != job_place::foreground && stop_signal_ignored_or_blocked(SIGTTOU))
        return refuse_terminal(place == job_place::background ? "not the terminal's foreground job"
                                                              : std::strerror(place_unknown_cause));
    raw_settings = saved_settings;
    raw_settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    raw_wanted = 1;
    const char* cause = nullptr;
    termios now{};
    if (!set_settings(raw_settings, 0) || tcgetattr(terminal_fd, &now) != 0)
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
