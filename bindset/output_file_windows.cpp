// Writing compile's output on Windows: a new file beside OUTPUT, flushed, read back and checked, then moved over it.
#include "output_file.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "windows_text.h"

namespace {

// One call moves at most this much, well inside what a DWORD counts.
constexpr std::size_t largest_transfer = std::size_t{1} << 20;
// The new file's name holds as much of OUTPUT's own as leaves it within the
// 255 characters a name in a folder may have.
constexpr std::size_t longest_name_kept = 200;
constexpr int most_names_tried = 100;

// The new file's name for the console handler, which runs in a thread of
// its own while the write goes on; it is set before the file is made.
wchar_t new_file_name[32768 + 64];
volatile LONG new_file_exists = 0;

// Called on Ctrl+C, Ctrl+Break and the window being closed, before the entry
// point's handler that then ends the program. The file was opened to be
// deleted while open, so it goes when the program's handle does.
BOOL WINAPI remove_new_file(DWORD)
{
    if (InterlockedCompareExchange(&new_file_exists, 0, 0) != 0)
        DeleteFileW(new_file_name);
    return FALSE;
}

// The errors a user meets most often say what the POSIX edition says, so that
// both editions report alike; the rest say what the system says.
std::string reason_of(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "Permission denied";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "No such file or directory";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    default:
        break;
    }
    wchar_t* message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text = length > 0 && message != nullptr ? utf8_of(std::wstring_view(message, length))
                                                        : "error " + std::to_string(error);
    LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

// Where a name ends its folder's part: the folder with its separator, or ""
// for a name in the working folder.
std::wstring folder_part(const std::wstring& name)
{
    const std::size_t separator = name.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? std::wstring() : name.substr(0, separator + 1);
}

// The file a symbolic link leads to, at the end of its chain, as the system
// names it; a name that is no link is given back as it is.
std::wstring final_name(const std::wstring& name, HANDLE opened)
{
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return name;
    const DWORD size = GetFinalPathNameByHandleW(opened, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0)
        return name;
    std::wstring final(size, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(opened, final.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= size)
        return name;
    final.resize(length);
    return final;
}

// What OUTPUT leads to, and whether it exists. Gives "" or why not: a
// folder, a device (NUL, CON, a pipe) is refused before anything is written.
std::string find_target(const char* path, std::wstring& target, bool& exists)
{
    target = utf16_file_name(path);
    exists = false;
    if (target.empty())
        return reason_of(ERROR_FILE_NOT_FOUND);
    if (target.back() == L'\\' || target.back() == L'/')
        return "is a folder, not a file";
    // Backup semantics let a folder open too, to be told apart.
    const HANDLE opened = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? "" : reason_of(error);
    }
    exists = true;
    std::string refusal;
    BY_HANDLE_FILE_INFORMATION information{};
    const DWORD type = GetFileType(opened);
    if (type == FILE_TYPE_PIPE)
        refusal = "is a FIFO, not a file";
    else if (type != FILE_TYPE_DISK)
        refusal = "is a device, not a file";
    else if (!GetFileInformationByHandle(opened, &information))
        refusal = reason_of(GetLastError());
    else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        refusal = "is a folder, not a file";
    else
        target = final_name(target, opened);
    CloseHandle(opened);
    return refusal;
}

// Six letters or digits, different for each call and each process.
std::wstring unique_suffix()
{
    static unsigned long long state = 0;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    state += 0x9E3779B97F4A7C15ull ^ (static_cast<unsigned long long>(now.QuadPart) << 16) ^
             (static_cast<unsigned long long>(GetCurrentProcessId()) << 40);
    unsigned long long mixed = state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += letters[mixed % 62];
        mixed /= 62;
    }
    return suffix;
}

// Creates the new file beside target under a name no other file has, and
// records that name for the console handler. Gives the handle, or
// INVALID_HANDLE_VALUE with the system's error set.
HANDLE create_new_file(const std::wstring& target)
{
    const std::wstring folder = folder_part(target);
    const std::wstring name = target.substr(folder.size()).substr(0, longest_name_kept);
    for (int tried = 0; tried < most_names_tried; ++tried) {
        const std::wstring new_name = folder + L"." + name + L".bindset-" + unique_suffix();
        if (new_name.size() >= sizeof new_file_name / sizeof new_file_name[0]) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        std::copy(new_name.begin(), new_name.end(), new_file_name);
        new_file_name[new_name.size()] = L'\0';
        // Shared for deleting, so that the console handler may remove it
        // while it is open.
        const HANDLE file = CreateFileW(new_file_name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            InterlockedExchange(&new_file_exists, 1);
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

std::string write_all(HANDLE file, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min(bytes.size() - written, largest_transfer));
        DWORD count = 0;
        if (!WriteFile(file, bytes.data() + written, piece, &count, nullptr))
            return reason_of(GetLastError());
        if (count == 0)
            return reason_of(ERROR_DISK_FULL);
        written += count;
    }
    return "";
}

// The whole file as it now reads, one byte past what was written at most,
// so that a longer file is told apart.
std::string read_back_whole(HANDLE file, std::size_t written_size, std::vector<std::uint8_t>& read_back)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return reason_of(GetLastError());
    read_back.assign(written_size + 1, 0);
    std::size_t got = 0;
    while (got < read_back.size()) {
        const DWORD piece = static_cast<DWORD>(std::min(read_back.size() - got, largest_transfer));
        DWORD count = 0;
        if (!ReadFile(file, read_back.data() + got, piece, &count, nullptr))
            return reason_of(GetLastError());
        if (count == 0)
            break;
        got += count;
    }
    read_back.resize(got);
    return "";
}

// Fills the new file and finds it sound; the caller moves or removes it.
std::string fill_new_file(HANDLE file, std::span<const std::uint8_t> bytes, read_back_check check,
                          const void* context)
{
    std::string reason = write_all(file, bytes);
    if (reason.empty() && !FlushFileBuffers(file))
        reason = reason_of(GetLastError());
    std::vector<std::uint8_t> read_back;
    if (reason.empty())
        reason = read_back_whole(file, bytes.size(), read_back);
    if (reason.empty() && !std::equal(read_back.begin(), read_back.end(), bytes.begin(), bytes.end()))
        reason = "the new file read back differs from what was written";
    if (reason.empty() && check != nullptr)
        reason = check(read_back, context);
    return reason;
}

}  // namespace

std::string write_output_file(const char* path, std::span<const std::uint8_t> bytes, read_back_check check,
                              const void* context)
{
    std::wstring target;
    bool exists = false;
    std::string reason = find_target(path, target, exists);
    if (!reason.empty())
        return reason;

    // Added last, it runs before the entry point's handler.
    SetConsoleCtrlHandler(remove_new_file, TRUE);
    const HANDLE file = create_new_file(target);
    if (file == INVALID_HANDLE_VALUE) {
        reason = reason_of(GetLastError());
        SetConsoleCtrlHandler(remove_new_file, FALSE);
        return reason;
    }
    reason = fill_new_file(file, bytes, check, context);
    CloseHandle(file);
    // Moved with the write through, the new name is on disk when the call returns.
    if (reason.empty() &&
        !MoveFileExW(new_file_name, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        reason = reason_of(GetLastError());
    if (!reason.empty())
        DeleteFileW(new_file_name);
    InterlockedExchange(&new_file_exists, 0);
    SetConsoleCtrlHandler(remove_new_file, FALSE);
    return reason;
}
