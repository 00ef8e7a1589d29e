// What the Windows tests do to files with the Win32 API: attributes, times, links, named pipes, files held open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "windows_text.h"

// Wine keeps some things as its POSIX host does (an access time moves on
// every read there); a check that only Windows itself can pass says so.
inline bool running_under_wine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline bool set_read_only(const std::string& path, bool read_only)
{
    const std::wstring name = utf16_of(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD wanted = read_only ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesW(name.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0;
}

struct file_facts {
    bool known = false;
    DWORD attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t written = 0;   // last write time, in 100 ns steps
    std::uint64_t accessed = 0;  // last access time
    std::uint64_t index = 0;     // the file's identity on its volume
    DWORD links = 0;
};

inline std::uint64_t ticks_of(const FILETIME& time)
{
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

inline file_facts facts_of(const std::string& path)
{
    file_facts facts;
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return facts;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file, &information)) {
        facts.known = true;
        facts.attributes = information.dwFileAttributes;
        facts.size = static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
        facts.written = ticks_of(information.ftLastWriteTime);
        facts.accessed = ticks_of(information.ftLastAccessTime);
        facts.index = static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
        facts.links = information.nNumberOfLinks;
    }
    CloseHandle(file);
    return facts;
}

// Sets the access and write times far into the past, so that a read that
// moved one of them would show.
inline bool set_old_times(const std::string& path)
{
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // 2001-09-09, in 100 ns steps since 1601.
    const std::uint64_t old = 126454464000000000ull;
    const FILETIME time{static_cast<DWORD>(old & 0xFFFFFFFF), static_cast<DWORD>(old >> 32)};
    const bool set = SetFileTime(file, nullptr, &time, &time) != 0;
    CloseHandle(file);
    return set;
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
