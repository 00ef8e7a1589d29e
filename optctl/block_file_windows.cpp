// The option block's file on Windows: UTF-16 names, 64-bit offsets, positioned reads and writes, every result checked.
#include "block_file.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "read_only_rule.h"
#include "windows_text.h"

namespace {

HANDLE handle_of(block_file file)
{
    return reinterpret_cast<HANDLE>(file);
}

OVERLAPPED at_offset(std::int64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return position;
}

// One call moves at most this much, well inside what a DWORD counts.
constexpr std::size_t largest_transfer = 1 << 20;

// The reason CreateFileW failed, as the errno value the C library would give.
int reason_for_failed_open()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    default:
        return EIO;
    }
}

}  // namespace

static_assert(sizeof(block_file) >= sizeof(HANDLE), "a handle must fit in a block_file");

block_file open_block_file(const std::string& path, block_file_mode mode, open_refusal* refused, int* system_error)
{
    open_refusal unused = open_refusal::none;
    open_refusal& why = refused != nullptr ? *refused : unused;
    int unused_error = 0;
    int& reason = system_error != nullptr ? *system_error : unused_error;
    why = open_refusal::cannot_open;
    reason = 0;
    const bool writing = mode == block_file_mode::read_write;
    // Readers are let in while the block is written, as on POSIX; another
    // writer is not. A program that holds the file against writers (the
    // running editor) makes the open for writing fail, and so one that holds
    // it against readers makes every open fail.
    const DWORD access = writing ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const DWORD sharing = writing ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    // Backup semantics let a directory open for reading, to be found too
    // short like any file without the block, as on POSIX.
    const DWORD flags = writing ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
    const HANDLE file = CreateFileW(utf16_file_name(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = reason_for_failed_open();
        if (writing && reason == EBUSY)
            why = open_refusal::in_use;
        return no_block_file;
    }
    // An administrator, or Wine run as root, may open a read-only file for
    // writing. A device is let through, to be refused for having no length,
    // as on POSIX.
    if (writing && status_of_opened_file(reinterpret_cast<block_file>(file), path.c_str()).read_only) {
        why = open_refusal::read_only;
        CloseHandle(file);
        return no_block_file;
    }
    why = open_refusal::none;
    return reinterpret_cast<block_file>(file);
}

bool block_file_is_regular(block_file file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(handle_of(file)) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle_of(file), &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool block_file_length(block_file file, std::int64_t& length)
{
    if (GetFileType(handle_of(file)) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle_of(file), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_of(file), &size))
        return false;
    length = size.QuadPart;
    return true;
}

std::size_t read_block_file(block_file file, std::int64_t offset, std::span<std::uint8_t> into)
{
    std::size_t count = 0;
    while (count < into.size()) {
        OVERLAPPED position = at_offset(offset + static_cast<std::int64_t>(count));
        const DWORD wanted = static_cast<DWORD>(std::min(into.size() - count, largest_transfer));
        DWORD got = 0;
        if (!ReadFile(handle_of(file), into.data() + count, wanted, &got, &position))
            return GetLastError() == ERROR_HANDLE_EOF ? count : 0;
        if (got == 0)
            break;
        count += got;
    }
    return count;
}

bool write_block_file(block_file file, std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED position = at_offset(offset + static_cast<std::int64_t>(done));
        const DWORD wanted = static_cast<DWORD>(std::min(bytes.size() - done, largest_transfer));
        DWORD put = 0;
        if (!WriteFile(handle_of(file), bytes.data() + done, wanted, &put, &position) || put == 0)
            return false;
        done += put;
    }
    return true;
}

namespace {

bool identity_of(HANDLE file, BY_HANDLE_FILE_INFORMATION& information)
{
    return GetFileInformationByHandle(file, &information) != 0;
}

}  // namespace

// Opened without access, the named file can be asked who it is even while
// another program holds it against readers and writers. A device has no file
// index to compare; it is refused later for having no length, as on POSIX.
bool block_file_has_name(block_file file, const std::string& path)
{
    if (GetFileType(handle_of(file)) != FILE_TYPE_DISK)
        return true;
    const HANDLE named = CreateFileW(utf16_file_name(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION opened{}, found{};
    const bool same = identity_of(handle_of(file), opened) && identity_of(named, found) &&
                      opened.dwVolumeSerialNumber == found.dwVolumeSerialNumber &&
                      opened.nFileIndexHigh == found.nFileIndexHigh && opened.nFileIndexLow == found.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// The file was opened sharing reading only, so no other writer can be in it
// until it is closed: that is the lock already, and there is nothing to wait for.
lock_result lock_block_file(block_file, bool (*)())
{
    return lock_result::locked;
}

// The save's open for writing is what another writer keeps out, and no lock
// is taken after it: a program that holds the file open for writing is
// found by an open for reading that lets no other writer in, closed at once.
// One that only holds it against writers is not seen without asking to write.
lock_result probe_block_file_lock(block_file file, bool (*)())
{
    std::wstring name(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle_of(file), name.data(), static_cast<DWORD>(name.size()), 0);
    if (length == 0 || length >= name.size())
        return lock_result::locked;
    name.resize(length);
    const HANDLE probe = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? lock_result::held_by_other : lock_result::locked;
    CloseHandle(probe);
    return lock_result::locked;
}

// Windows sets no limit on the size of the files a program writes.
bool size_limit_reaches(std::int64_t)
{
    return true;
}

bool flush_block_file(block_file file)
{
    return FlushFileBuffers(handle_of(file)) != 0;
}

bool close_block_file(block_file file)
{
    return CloseHandle(handle_of(file)) != 0;
}
