// A named pipe on Windows: the server end of a pipe in the pipe namespace, gone when its handle closes.
#include "named_pipe.h"

#include <windows.h>

#include "windows_text.h"

silent_named_pipe::silent_named_pipe(const temp_dir&, const std::string& file_name)
    : name_("\\\\.\\pipe\\tarvo-" + file_name + "-" + std::to_string(GetCurrentProcessId()))
{
    const HANDLE pipe = CreateNamedPipeW(utf16_of(name_).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                         PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE)
        handle_ = reinterpret_cast<std::intptr_t>(pipe);
}

silent_named_pipe::~silent_named_pipe()
{
    if (made())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
