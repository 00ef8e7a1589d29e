// What only the Windows tests do to files with the Win32 API: files held open, and telling Wine apart.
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
