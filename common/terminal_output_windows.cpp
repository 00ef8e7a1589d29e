// A Windows console is a handle whose console mode can be read; pipes, files and the null device have none.
#include "terminal_output.h"

#include <windows.h>

#include <io.h>

bool is_terminal_output(std::FILE* stream)
{
    const int fd = _fileno(stream);
    if (fd < 0)
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool terminal_decodes_utf8()
{
    return true;
}
