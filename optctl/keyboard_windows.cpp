// The Windows keyboard: key events and edited lines from the console, its mode given back on every way out, with standard input as the fallback.
#include "keyboard.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

#include "console_key_events.h"
#include "line_reading.h"
#include "restore_at_exit.h"
#include "standard_input_keys.h"
#include "windows_text.h"

namespace {

// Line input and echo are the console's own editing, done here instead;
// window and mouse events are of no use; keys sent as escape sequences
// would have to be decoded again.
constexpr DWORD cooked_modes = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT |
                               ENABLE_VIRTUAL_TERMINAL_INPUT;

// The console's own editing keys: Backspace takes back a character, Escape
// empties the line, and Ctrl+Z on an empty line is the end of the input. Its
// characters reach the line in UTF-8.
constexpr line_editing_keys console_editing_keys{0x08, 0x1B, 0x1A, true};

HANDLE console_input = INVALID_HANDLE_VALUE;  // a console, or INVALID_HANDLE_VALUE: keys from standard input
HANDLE console_output = INVALID_HANDLE_VALUE; // where the echo goes, or INVALID_HANDLE_VALUE: none shown
DWORD saved_mode = 0;
// Set while the console should be raw; the console event handler reads it
// from a thread of its own.
volatile LONG raw_wanted = 0;
bool console_ended = false;  // the console went away: nothing more comes from it
// Value lines come from the console only when standard input is the
// console; redirected, it supplies them while the keys still come from the
// console.
bool lines_from_console = false;

// Called first on Ctrl+C, Ctrl+Break and the window being closed; the entry
// point's handler behind it then ends the program.
BOOL WINAPI give_console_back(DWORD)
{
    if (InterlockedExchange(&raw_wanted, 0) != 0)
        SetConsoleMode(console_input, saved_mode);
    return FALSE;
}

bool refuse_keyboard(DWORD error)
{
    char* message = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text = length > 0 && message != nullptr ? std::string(message, length) : "error " + std::to_string(error);
    LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    std::fprintf(stderr, "optctl: console: %s\n", text.c_str());
    return false;
}

// The next key press of the console; false once it has gone away.
bool next_console_key(console_key& key)
{
    while (!console_ended) {
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!ReadConsoleInputW(console_input, &record, 1, &got)) {
            console_ended = true;
            break;
        }
        if (got != 1)
            continue;
        key = decode_console_event(record);
        if (key.pressed)
            return true;
    }
    return false;
}

void show_on_console(const std::string& text)
{
    if (console_output == INVALID_HANDLE_VALUE || text.empty())
        return;
    const std::wstring shown = utf16_of(text);
    DWORD written = 0;
    // An echo that cannot be shown changes nothing of the line.
    WriteConsoleW(console_output, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
}

// A key that types a character gives the line that character's bytes; one
// that types none gives its code, which the line editor may still act on
// (Escape empties the line).
bool next_console_press(pressed_keys& press)
{
    console_key key;
    if (!next_console_key(key))
        return false;
    if (key.text_length == 0) {
        press.keys[0] = key.code;
        press.count = 1;
        return true;
    }
    for (std::size_t i = 0; i < key.text_length; ++i)
        press.keys[i] = key.text[i];
    press.count = key.text_length;
    return true;
}

}  // namespace

bool open_keyboard()
{
    // Read as bytes: in text mode byte 26 would end the input and CR LF
    // pairs would shrink.
    _setmode(_fileno(stdin), _O_BINARY);
    // Keys come from the console itself whatever standard input is, so that
    // a redirected file can never press them; only a program without a
    // console (detached, or started where there is none) takes them from
    // standard input.
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        return true;
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        CloseHandle(input);
        return true;
    }
    console_input = input;
    saved_mode = mode;
    DWORD standard_mode = 0;
    lines_from_console = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &standard_mode) != 0;
    if ((saved_mode & ENABLE_ECHO_INPUT) != 0)
        console_output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    SetConsoleCtrlHandler(give_console_back, TRUE);
    // The console keeps its mode after the program.
    restore_at_exit(restore_keyboard);
    InterlockedExchange(&raw_wanted, 1);
    // Ctrl+C stays a console event that ends the program, as on a terminal.
    if (!SetConsoleMode(console_input, (saved_mode & ~cooked_modes) | ENABLE_PROCESSED_INPUT)) {
        const DWORD error = GetLastError();
        InterlockedExchange(&raw_wanted, 0);
        SetConsoleMode(console_input, saved_mode);
        return refuse_keyboard(error);
    }
    return true;
}

key_code read_key()
{
    std::fflush(stdout);
    if (console_input == INVALID_HANDLE_VALUE)
        return read_input_key();
    console_key key;
    return next_console_key(key) ? key.code : key_escape;
}

bool read_line(std::string& line)
{
    std::fflush(stdout);
    line.clear();
    if (console_input == INVALID_HANDLE_VALUE || !lines_from_console)
        return read_input_line(line);
    return read_edited_line(line, console_editing_keys, {next_console_press, show_on_console});
}

void restore_keyboard()
{
    if (InterlockedExchange(&raw_wanted, 0) != 0)
        SetConsoleMode(console_input, saved_mode);
}
