// UTF-8 and UTF-16 text for the Windows files: the program holds names as UTF-8, the Win32 API takes them as UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Bytes that are no UTF-8 become U+FFFD, which names no file that could be
// mistaken for the one meant.
inline std::wstring utf16_of(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), converted.data(), size);
    return converted;
}

inline std::string utf8_of(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr,
                                         nullptr);
    if (size <= 0)
        return {};
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), converted.data(), size, nullptr,
                        nullptr);
    return converted;
}

// A file name for the Win32 file calls. Names as long as MAX_PATH or longer
// are made absolute and given the \\?\ prefix, which lifts that limit; the
// prefix also turns off the rewriting of "/" and ".." that such a name then
// no longer needs.
inline std::wstring utf16_file_name(std::string_view utf8)
{
    std::wstring name = utf16_of(utf8);
    if (name.size() < MAX_PATH || name.starts_with(L"\\\\?\\"))
        return name;
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return name;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return name;
    full.resize(length);
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
