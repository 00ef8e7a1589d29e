// The POSIX keyboard: keys and edited lines from the controlling terminal when there is one, otherwise from standard input.
#include "keyboard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "line_reading.h"
#include "restore_at_exit.h"
#include "standard_input_keys.h"
#include "terminal_keys.h"
#include "terminal_settings.h"

namespace {

int terminal_fd = -1;  // the controlling terminal, or -1: keys from standard input

bool next_terminal_press(pressed_keys& press)
{
    press.count = 1;
    return next_terminal_key(terminal_fd, press.keys[0]);
}

void show_on_terminal(const std::string& text)
{
    if ((saved_terminal_settings().c_lflag & ECHO) == 0)
        return;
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

}  // namespace

bool open_keyboard()
{
    // Without a usable terminal the keys come from standard input, unless it
    // is a terminal itself: read there, Enter would arrive as a line feed and
    // the menu could never save.
    const int fd = open_terminal();
    if (fd < 0)
        return isatty(STDIN_FILENO) ? refuse_terminal(std::strerror(errno)) : true;
    terminal_fd = fd;
    restore_keyboard_at_exit();
    return enter_raw_mode();
}

key_code read_key()
{
    std::fflush(stdout);
    if (terminal_fd < 0)
        return read_input_key();
    key_code key = 0;
    return next_terminal_key(terminal_fd, key) ? key : key_escape;
}

bool read_line(std::string& line)
{
    std::fflush(stdout);
    line.clear();
    // Lines come from the terminal only when standard input is the terminal;
    // redirected, it supplies them while the keys still come from the terminal.
    if (terminal_fd < 0 || !isatty(STDIN_FILENO))
        return read_input_line(line);
    const termios& settings = saved_terminal_settings();
    const line_editing_keys editing{settings.c_cc[VERASE], settings.c_cc[VKILL], settings.c_cc[VEOF]};
    return read_edited_line(line, editing, {next_terminal_press, show_on_terminal});
}

void restore_keyboard()
{
    leave_raw_mode();
}
