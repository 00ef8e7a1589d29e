// The temporary file a document gathers its bytes in, made in the user's temporary folder and deleted when closed.
#include "spill_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// tmpfile() makes its file in the root of the drive, where a user may have
// no right to write; the user's temporary folder is theirs.
std::FILE* open_spill_file()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD folder_size = GetTempPathW(MAX_PATH + 1, folder);
    if (folder_size == 0 || folder_size > MAX_PATH)
        return nullptr;
    wchar_t name[MAX_PATH + 1];
    if (GetTempFileNameW(folder, L"bdl", 0, name) == 0)
        return nullptr;
    const HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_RDWR);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "w+b");
    if (file == nullptr)
        _close(descriptor);
    return file;
}
