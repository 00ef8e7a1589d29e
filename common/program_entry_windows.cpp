// The Windows entry point: the standard descriptors held, UTF-16 arguments made UTF-8, the console shown UTF-8 output, and Ctrl+C ending the program with its usual status.
#include "program_entry.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "windows_text.h"

const char* const platform_name = "Windows";

namespace {

// The status a console program ends with when Ctrl+C or Ctrl+Break stops it.
constexpr UINT status_control_c_exit = 0xC000013A;

UINT console_output_code_page = 0;  // as it was before the program started; 0 when untouched

void restore_console_output()
{
    if (console_output_code_page != 0)
        SetConsoleOutputCP(console_output_code_page);
}

// Called last, after any handler a tool put in front of it (such as the one
// that gives the console its input mode back). Without it the system ends
// the program with a status of its own choosing; Wine's choice is 0, which
// would read as success.
BOOL WINAPI end_on_console_event(DWORD event)
{
    restore_console_output();
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        ExitProcess(status_control_c_exit);
    default:
        return FALSE;
    }
}

// Started with standard input, output or error closed, the next file opened
// would take its number, and a report or a menu would be written into the
// user's file. Each free one of the three is held by the null device opened
// the wrong way round, so that using it still fails as it would have. The C
// library gives each open the lowest free number; an open that lands above
// the three shows that none is left free. The numbers are found by opening,
// not asked after: with some C libraries, asking about one that is not open
// ends the program.
void hold_closed_standard_descriptors()
{
    for (;;) {
        const int held = _open("NUL", _O_RDONLY | _O_BINARY);
        if (held < 0)
            return;
        if (held > 2) {
            _close(held);
            return;
        }
        // Standard input is held for writing, so that reading it fails too;
        // the number just freed is again the lowest.
        if (held == 0 && (_close(held) != 0 || _open("NUL", _O_WRONLY | _O_BINARY) != 0))
            return;
    }
}

// Reports and names are UTF-8; a console shows them as such only when its
// output code page says so. Pipes and files get the bytes as they are.
void show_output_as_utf8()
{
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return;
    const UINT before = GetConsoleOutputCP();
    if (before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8))
        return;
    console_output_code_page = before;
    std::atexit(restore_console_output);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(utf8_of(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    hold_closed_standard_descriptors();
    SetConsoleCtrlHandler(end_on_console_event, TRUE);
    show_output_as_utf8();
    return program_main(argc, pointers.data());
}
