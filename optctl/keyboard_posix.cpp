// The POSIX keyboard: raw keys and edited lines from the controlling terminal, left to the foreground job and restored on every way out, with standard input as the fallback.
#include "keyboard.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "line_editing.h"
#include "standard_input_keys.h"

namespace {

// A lone Escape byte is told from the start of a sequence by what follows it
// within this time; terminals send a sequence in one burst.
constexpr int escape_wait_ms = 100;

enum class console_kind { terminal, standard_input };

console_kind console = console_kind::standard_input;
int terminal_fd = -1;
termios saved_settings{};
termios raw_settings{};
// Set while the terminal should be raw; the signal handlers read it.
volatile std::sig_atomic_t raw_wanted = 0;

// Once the terminal hangs up nothing more is read from it: a broken stream
// gives no keys and no lines.
bool terminal_ended = false;

// Bytes read from the terminal that are not yet a whole key.
std::uint8_t pending[longest_key_bytes];
std::size_t pending_count = 0;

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

std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void restore_then_terminate()
{
    restore_keyboard();
    if (previous_terminate != nullptr)
        previous_terminate();
    std::abort();
}

bool refuse_keyboard(const char* cause)
{
    std::fprintf(stderr, "optctl: /dev/tty: %s\n", cause);
    return false;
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

// Started in the background, the program stops at the change below until it
// is brought to the foreground, as any full-screen program does.
bool enter_raw_mode()
{
    if (!in_foreground() && stop_signal_ignored_or_blocked(SIGTTOU))
        return refuse_keyboard("not the terminal's foreground job");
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
    return refuse_keyboard(cause);
}

long long monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

enum class byte_wait { got_byte, timed_out, input_ended };

// Waits for one byte of the terminal, for ever when wait_ms is negative. A
// signal that interrupts the wait does not start it anew: the time left goes on.
byte_wait read_terminal_byte(int wait_ms, std::uint8_t& byte)
{
    const long long deadline = monotonic_ms() + wait_ms;
    for (;;) {
        int timeout = -1;
        if (wait_ms >= 0) {
            const long long left = deadline - monotonic_ms();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd terminal{terminal_fd, POLLIN, 0};
        const int ready = poll(&terminal, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return byte_wait::input_ended;
        if (ready == 0)
            return byte_wait::timed_out;
        // One byte at a time: what is not read yet waits in the terminal,
        // which keeps it while the program is stopped.
        const ssize_t got = read(terminal_fd, &byte, 1);
        if (got == 1)
            return byte_wait::got_byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return byte_wait::input_ended;
    }
}

key_code take_pending(key_decoding key)
{
    for (std::size_t i = key.length; i < pending_count; ++i)
        pending[i - key.length] = pending[i];
    pending_count -= key.length;
    return key.code;
}

// The next key of the terminal; false once it has hung up and every byte
// read before has been given out.
bool next_terminal_key(key_code& key)
{
    for (;;) {
        const std::span<const std::uint8_t> bytes(pending, pending_count);
        if (terminal_ended) {
            if (pending_count == 0)
                return false;
            key = take_pending(decode_key(bytes, false));
            return true;
        }
        const key_decoding decoded = decode_key(bytes, true);
        if (decoded.length > 0) {
            key = take_pending(decoded);
            return true;
        }
        std::uint8_t byte = 0;
        switch (read_terminal_byte(pending_count == 0 ? -1 : escape_wait_ms, byte)) {
        case byte_wait::got_byte:
            pending[pending_count++] = byte;
            break;
        case byte_wait::timed_out:
            key = take_pending(decode_key(bytes, false));
            return true;
        case byte_wait::input_ended:
            terminal_ended = true;
            break;
        }
    }
}

void show_on_terminal(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(terminal_fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;  // an echo that cannot be shown changes nothing of the line
        done += static_cast<std::size_t>(put);
    }
}

bool read_terminal_line(std::string& line)
{
    const line_editing_keys keys{saved_settings.c_cc[VERASE], saved_settings.c_cc[VKILL], saved_settings.c_cc[VEOF]};
    const bool echoing = (saved_settings.c_lflag & ECHO) != 0;
    std::string echo;
    for (;;) {
        key_code key = 0;
        if (!next_terminal_key(key))
            return !line.empty();
        echo.clear();
        const line_edit step = edit_line(line, key, keys, echo);
        if (echoing)
            show_on_terminal(echo);
        if (step != line_edit::going_on)
            return step == line_edit::line_ended;
    }
}

}  // namespace

bool open_keyboard()
{
    int fd = -1;
    do
        fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    // Without a usable terminal the keys come from standard input, unless it
    // is a terminal itself: read there, Enter would arrive as a line feed and
    // the menu could never save.
    if (fd < 0)
        return isatty(STDIN_FILENO) ? refuse_keyboard(std::strerror(errno)) : true;
    if (tcgetattr(fd, &saved_settings) != 0) {
        const char* cause = std::strerror(errno);
        close(fd);
        return isatty(STDIN_FILENO) ? refuse_keyboard(cause) : true;
    }
    terminal_fd = fd;
    console = console_kind::terminal;
    // SIGPIPE: the reader of the menu went away (optctl | head). SIGABRT:
    // abort(), which std::terminate and failed checks of the runtime end in.
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT})
        handle_unless_ignored(signal_number, end_by_signal);
    handle_unless_ignored(SIGTSTP, stop_by_signal);
    handle(SIGCONT, resume_by_signal);
    // Ends that come without a signal of their own: exit() from anywhere, and
    // std::terminate where SIGABRT was left ignored.
    std::atexit(restore_keyboard);
    previous_terminate = std::set_terminate(restore_then_terminate);
    return enter_raw_mode();
}

key_code read_key()
{
    std::fflush(stdout);
    if (console == console_kind::terminal) {
        key_code key = 0;
        return next_terminal_key(key) ? key : key_escape;
    }
    return read_input_key();
}

bool read_line(std::string& line)
{
    std::fflush(stdout);
    line.clear();
    // Lines come from the terminal only when standard input is the terminal;
    // redirected, it supplies them while the keys still come from the terminal.
    if (console == console_kind::terminal && isatty(STDIN_FILENO))
        return read_terminal_line(line);
    return read_input_line(line);
}

void restore_keyboard()
{
    if (console != console_kind::terminal || !raw_wanted)
        return;
    apply_settings(saved_settings);
    raw_wanted = 0;
}
