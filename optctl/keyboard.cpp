// Raw single keys from the controlling terminal, restored on every way out, with standard input as the fallback.
#include "keyboard.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A lone Escape byte is told from the start of a sequence by what follows it
// within this time; terminals send a sequence in one burst.
constexpr int escape_wait_ms = 100;

enum class console_kind { undecided, terminal, standard_input };

console_kind console = console_kind::undecided;
int terminal_fd = -1;
termios saved_settings{};
termios raw_settings{};
// Set while the terminal should be raw; the signal handlers read it.
volatile std::sig_atomic_t raw_wanted = 0;

// Bytes read from the terminal that are not yet a whole key.
std::uint8_t pending[longest_key_bytes];
std::size_t pending_count = 0;

extern "C" void end_by_signal(int signal_number)
{
    if (raw_wanted)
        tcsetattr(terminal_fd, TCSANOW, &saved_settings);
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal_number);
}

extern "C" void stop_by_signal(int signal_number);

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

extern "C" void stop_by_signal(int signal_number)
{
    const int saved_errno = errno;
    if (raw_wanted)
        tcsetattr(terminal_fd, TCSANOW, &saved_settings);
    handle(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal_number);
    // Here after SIGCONT, or at once when the stop was refused (a process
    // group without a job-controlling parent is never stopped).
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
    handle(signal_number, stop_by_signal);
    if (raw_wanted)
        tcsetattr(terminal_fd, TCSANOW, &raw_settings);
    errno = saved_errno;
}

extern "C" void resume_by_signal(int)
{
    const int saved_errno = errno;
    if (raw_wanted)
        tcsetattr(terminal_fd, TCSANOW, &raw_settings);
    errno = saved_errno;
}

void decide_console()
{
    if (console != console_kind::undecided)
        return;
    console = console_kind::standard_input;
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (tcgetattr(fd, &saved_settings) != 0) {
        close(fd);
        return;
    }
    terminal_fd = fd;
    console = console_kind::terminal;
    raw_settings = saved_settings;
    raw_settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        handle_unless_ignored(signal_number, end_by_signal);
    handle_unless_ignored(SIGTSTP, stop_by_signal);
    handle(SIGCONT, resume_by_signal);
}

void enter_raw_mode()
{
    if (raw_wanted)
        return;
    raw_wanted = 1;
    tcsetattr(terminal_fd, TCSANOW, &raw_settings);
}

void leave_raw_mode()
{
    if (!raw_wanted)
        return;
    raw_wanted = 0;
    tcsetattr(terminal_fd, TCSANOW, &saved_settings);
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
        // One byte at a time, so that keys typed ahead of a value prompt stay
        // in the terminal for the line read that follows.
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

key_code read_terminal_key()
{
    enter_raw_mode();
    for (;;) {
        const std::span<const std::uint8_t> bytes(pending, pending_count);
        const key_decoding key = decode_key(bytes, true);
        if (key.length > 0)
            return take_pending(key);
        std::uint8_t byte = 0;
        switch (read_terminal_byte(pending_count == 0 ? -1 : escape_wait_ms, byte)) {
        case byte_wait::got_byte:
            pending[pending_count++] = byte;
            break;
        case byte_wait::timed_out:
            return take_pending(decode_key(bytes, false));
        case byte_wait::input_ended:
            // A terminal that hung up gives no more keys: leave as by Escape.
            if (pending_count == 0)
                return key_escape;
            return take_pending(decode_key(bytes, false));
        }
    }
}

}  // namespace

key_code read_key()
{
    std::fflush(stdout);
    decide_console();
    if (console == console_kind::terminal)
        return read_terminal_key();
    const int byte = std::getc(stdin);
    return byte == EOF ? key_escape : static_cast<key_code>(byte);
}

bool read_line(std::string& line)
{
    std::fflush(stdout);
    decide_console();
    leave_raw_mode();
    if (console == console_kind::terminal && isatty(STDIN_FILENO))
        std::clearerr(stdin);  // an end of input typed at one prompt does not refuse every later one
    line.clear();
    int byte = 0;
    while ((byte = std::getc(stdin)) != EOF && byte != '\n')
        line.push_back(static_cast<char>(byte));
    return byte == '\n' || !line.empty();
}

void restore_keyboard()
{
    if (console == console_kind::terminal)
        leave_raw_mode();
}
