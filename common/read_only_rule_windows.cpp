// The read-only rule on Windows: the file's own attributes, which say what the user meant even to an administrator.
#include "read_only_rule.h"

#include <windows.h>

#include <cerrno>

static_assert(sizeof(std::intptr_t) >= sizeof(HANDLE), "a handle must fit in an intptr_t");

opened_file_status status_of_opened_file(std::intptr_t file, const char*)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(file);
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return {false, false, 0};
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return {true, true, EACCES};
    const bool read_only = (information.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
    return {true, read_only, read_only ? EACCES : 0};
}
