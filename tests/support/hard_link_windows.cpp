// A hard link on Windows.
#include "hard_link.h"

#include <windows.h>

#include "windows_text.h"

bool make_hard_link(const std::string& existing, const std::string& new_name)
{
    return CreateHardLinkW(utf16_of(new_name).c_str(), utf16_of(existing).c_str(), nullptr) != 0;
}
