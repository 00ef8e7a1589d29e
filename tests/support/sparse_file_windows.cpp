// A sparse file on Windows: a file marked sparse, its end set far out, with pieces written into it.
#include "sparse_file.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include "windows_text.h"

namespace {

// Splits the offset into two 32-bit halves: 5 GiB, 0x140000000, becomes Offset 0x40000000 and
// OffsetHigh 1.
OVERLAPPED position_of(std::int64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// The handle is opened without FILE_FLAG_OVERLAPPED, so the write finishes before the call returns
// and the structure only carries the offset. A short write counts as failure.
bool write_at(HANDLE file, std::int64_t offset, const std::string& bytes)
{
    OVERLAPPED position = position_of(offset);
    DWORD put = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, &position) && put == bytes.size();
}

}  // namespace

void write_sparse_file(const std::string& path, const std::vector<std::pair<std::int64_t, std::string>>& pieces)
{
    // Share mode 0 keeps others from opening the file until CloseHandle below.
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD returned = 0;
    // Marked sparse before the end moves and the pieces go in, so that the gaps between them need
    // no disk space.
    EXPECT_TRUE(DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr));
    LARGE_INTEGER end{};
    end.QuadPart = sparse_file_size;
    // SetEndOfFile cuts or extends at the current file pointer, so the pointer has to move first.
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    for (const auto& [offset, bytes] : pieces)
        EXPECT_TRUE(write_at(file, offset, bytes)) << offset;
    EXPECT_TRUE(CloseHandle(file));
}

std::string read_at(const std::string& path, std::int64_t offset, std::size_t count)
{
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes(count, '\0');
    OVERLAPPED position = position_of(offset);
    DWORD got = 0;
    // A read that starts at or past the end fails here too, and gives an empty string.
    if (file == INVALID_HANDLE_VALUE || !ReadFile(file, bytes.data(), static_cast<DWORD>(count), &got, &position))
        got = 0;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    bytes.resize(got);
    return bytes;
}
