// Making a file read-only on Windows: its read-only attribute.
#include "read_only.h"

#include "windows_files.h"

// Reads the current attributes and changes only the read-only bit, so that others such as hidden
// survive; false when they cannot be read or set.
bool set_read_only(const std::string& path, bool read_only)
{
    const std::wstring name = utf16_of(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD wanted =
        read_only ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    // FILE_ATTRIBUTE_NORMAL is how Windows spells an empty set.
    return SetFileAttributesW(name.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0;
}
