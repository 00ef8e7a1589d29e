// Opening the user's files on Windows, by their UTF-8 names, so that reading them leaves every time stamp as it was.
#include "untouched_open.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>

#include "read_only_rule.h"
#include "windows_text.h"

namespace {

// Others may go on reading and writing the file meanwhile, as they may on
// POSIX; only a program that holds it exclusively keeps it from us.
constexpr DWORD shared_with_others = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A C stream over the handle, in binary: a text-mode stream would end a
// table at its first byte 26 and shrink its CR LF pairs.
std::FILE* stream_of(HANDLE file, int open_flags, const char* stream_mode)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), open_flags | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, stream_mode);
    if (stream == nullptr)
        _close(descriptor);
    return stream;
}

HANDLE open_handle(const char* file_name, DWORD access)
{
    const std::wstring name = utf16_file_name(file_name);
    // Keeping the access time takes the right to set times; one who may only
    // read the file opens it the ordinary way.
    HANDLE file = CreateFileW(name.c_str(), access | FILE_WRITE_ATTRIBUTES, shared_with_others, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        // Times of -1 tell the system not to move them for what this handle does.
        FILETIME keep{0xFFFFFFFF, 0xFFFFFFFF};
        SetFileTime(file, nullptr, &keep, &keep);
        return file;
    }
    return CreateFileW(name.c_str(), access, shared_with_others, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The reason a CreateFileW of the name failed, as the errno value the C
// library would have given; a folder, which opens only with backup
// semantics, is told apart.
int reason_for_failed_open(const char* file_name)
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED: {
        const DWORD attributes = GetFileAttributesW(utf16_file_name(file_name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    default:
        return EIO;
    }
}

}  // namespace

std::FILE* open_table_untouched(const char* file_name)
{
    const HANDLE file = open_handle(file_name, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        errno = reason_for_failed_open(file_name);
        return nullptr;
    }
    return stream_of(file, _O_RDONLY, "rb");
}

std::FILE* open_single_key_untouched(const char* file_name, single_key_refusal* refused)
{
    single_key_refusal unused = single_key_refusal::none;
    single_key_refusal& why = refused != nullptr ? *refused : unused;
    why = single_key_refusal::cannot_open;
    // Opened for reading only: a handle that could write makes the system
    // tell watchers and backup tools that the file changed.
    const HANDLE file = open_handle(file_name, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        errno = reason_for_failed_open(file_name);
        return nullptr;
    }
    const opened_file_status status = status_of_opened_file(reinterpret_cast<std::intptr_t>(file), file_name);
    why = !status.stored ? single_key_refusal::not_a_file
          : status.read_only ? single_key_refusal::read_only
                             : single_key_refusal::none;
    if (why != single_key_refusal::none) {
        CloseHandle(file);
        errno = why == single_key_refusal::read_only ? status.read_only_reason : ENODEV;
        return nullptr;
    }
    return stream_of(file, _O_RDONLY, "rb");
}
