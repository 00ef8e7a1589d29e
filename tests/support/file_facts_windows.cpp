// The facts of a file on Windows, from its handle.
#include "file_facts.h"

#include "windows_files.h"

namespace {

// Opens the file a path names, asks the handle for its facts and closes it again; the setters
// change time stamps and attributes. Windows hands out 64-bit values as two 32-bit halves, which
// are joined by shifting the high half up by 32.
std::int64_t ticks_of(const FILETIME& time)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

}  // namespace

file_facts facts_of(const std::string& path)
{
    file_facts facts;
    // Access 0 asks for no right to the data, and the full sharing lets other handles go on
    // reading, writing or deleting. FILE_FLAG_BACKUP_SEMANTICS is what lets a directory be opened
    // too.
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return facts;
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    // Both queries must succeed before a field is filled, so known is never true beside half the
    // facts. The second is needed for ChangeTime, which the first does not report.
    if (GetFileInformationByHandle(file, &information) &&
        GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
        facts.known = true;
        facts.mode = information.dwFileAttributes;
        facts.size = static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
        facts.written = ticks_of(information.ftLastWriteTime);
        facts.accessed = ticks_of(information.ftLastAccessTime);
        facts.changed = basic.ChangeTime.QuadPart;
        facts.identity = static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
        facts.links = information.nNumberOfLinks;
    }
    CloseHandle(file);
    return facts;
}

bool set_old_times(const std::string& path)
{
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // 2001-09-09, in 100 ns steps since 1601.
    const std::uint64_t old = 126454464000000000ull;
    const FILETIME time{static_cast<DWORD>(old & 0xFFFFFFFF), static_cast<DWORD>(old >> 32)};
    // The null pointer leaves the creation time as it is.
    const bool set = SetFileTime(file, nullptr, &time, &time) != 0;
    CloseHandle(file);
    return set;
}

bool set_unusual_mode(const std::string& path)
{
    // This replaces the whole attribute set, so a read-only bit set earlier is dropped.
    return SetFileAttributesW(utf16_of(path).c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool reads_keep_access_time()
{
    return !running_under_wine();
}
