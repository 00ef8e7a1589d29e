// What only the Windows tests do to files with the Win32 API: named pipes and files held open, and telling Wine apart.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "file_facts.h"
#include "read_only.h"
#include "windows_text.h"

// Wine keeps some things as its POSIX host does (an access time moves on
// every read there); a check that only Windows itself can pass says so.
inline bool running_under_wine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Holds a file open as another program would, sharing it only as asked,
// until it goes out of scope.
class file_held_open {
public:
    file_held_open(const std::string& path, DWORD access, DWORD sharing)
        : handle_(CreateFileW(utf16_of(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr))
    {
    }
    ~file_held_open()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    file_held_open(const file_held_open&) = delete;
    file_held_open& operator=(const file_held_open&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The server end of a named pipe that nobody ever writes to: a program that
// waited for its data would wait forever.
class silent_named_pipe {
public:
    explicit silent_named_pipe(const std::string& name)
        : name_(name),
          handle_(CreateNamedPipeW(utf16_of(name).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                   PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr))
    {
    }
    ~silent_named_pipe()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    silent_named_pipe(const silent_named_pipe&) = delete;
    silent_named_pipe& operator=(const silent_named_pipe&) = delete;
    bool made() const { return handle_ != INVALID_HANDLE_VALUE; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    HANDLE handle_;
};
