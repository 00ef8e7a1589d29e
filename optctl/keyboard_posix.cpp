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

// Value lines come from the terminal only when standard input is the
// terminal; redirected, it supplies them while the keys still come from
// the terminal. Told once, when the keyboard is opened.
bool lines_from_terminal = false;

// Standard input is a terminal unless it proves to be something else. One
// whose settings cannot be read just now is still a terminal: read as a
// script's bytes, a raw terminal's lines would never end, since its Enter
// sends no line feed.
bool standard_input_is_terminal()
{
    if (isatty(STDIN_FILENO) == 1)
        return true;
    return errno != ENOTTY && errno != EBADF && errno != EINVAL;
}

bool utf8_terminal(const termios& settings)
{
#ifdef IUTF8
    return (settings.c_iflag & IUTF8) != 0;
#else
    (void)settings;
    return false;
#endif
}

bool next_terminal_press(pressed_keys& press)
{
    press.count = 1;
    return next_terminal_key(terminal_descriptor(), press.keys[0]);
}

void show_on_terminal(const std::string& text)
{
    if ((saved_terminal_settings().c_lflag & ECHO) == 0)
        return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(terminal_descriptor(), text.data() + done, text.size() - done);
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
    if (!open_terminal()) {
        const int cause = errno;
        return standard_input_is_terminal() ? refuse_terminal(std::strerror(cause)) : true;
    }
    restore_at_exit(restore_keyboard);
    if (!enter_raw_mode())
        return false;
    lines_from_terminal = standard_input_is_terminal();
    return true;
}

key_code read_key()
{
    std::fflush(stdout);
    if (terminal_descriptor() < 0)
        return read_input_key();
    key_code key = 0;
    return next_terminal_key(terminal_descriptor(), key) ? key : key_escape;
}

bool read_line(std::string& line)
{
    std::fflush(stdout);
    line.clear();
    if (terminal_descriptor() < 0 || !lines_from_terminal)
        return read_input_line(line);
    const termios& settings = saved_terminal_settings();
    const line_editing_keys editing{settings.c_cc[VERASE], settings.c_cc[VKILL], settings.c_cc[VEOF],
                                    utf8_terminal(settings)};
    return read_edited_line(line, editing, {next_terminal_press, show_on_terminal});
}

void restore_keyboard()
{
    leave_raw_mode();
}
