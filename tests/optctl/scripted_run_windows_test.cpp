// optctl run as a script on what Windows does its own way: CR LF line ends, named pipes, files held by other programs, hard links and sparse files through the Win32 API.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <chrono>

#include "line_ends.h"
#include "scripted_run.h"
#include "windows_files.h"

namespace {

TEST(ScriptedRun, TheMenuAndItsMessagesEndTheirLinesInCarriageReturnAndLineFeed)
{
    temp_dir dir;
    const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
    const program_result saved = run_optctl({target}, "a4\r\n\r");
    EXPECT_EQ(saved.exit_status, 1);
    EXPECT_EQ(saved.printed, with_crlf(banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096))));

    const program_result missing = run_optctl({dir.file("missing.exe")}, "\r");
    EXPECT_EQ(missing.printed, with_crlf(banner) + "Unable to open " + dir.file("missing.exe") + ".");
}

TEST(ScriptedRun, ANamedPipeAsTargetDoesNotHang)
{
    const silent_named_pipe pipe("\\\\.\\pipe\\tarvo-optctl-" + std::to_string(GetCurrentProcessId()));
    ASSERT_TRUE(pipe.made());
    const program_result result = run_optctl({pipe.name()}, "\r");
    EXPECT_EQ(result.out, banner);
    EXPECT_EQ(result.exit_status, 0);
}

// The running editor holds its executable against writers: the menu shows
// what it holds, and the save fails with the usual messages, nothing written.
// Held against readers too (a sharing violation on every open), the file
// cannot even be read.
TEST(ScriptedRun, ATargetHeldByAnotherProgramIsNeverWritten)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    {
        const file_held_open running(target, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(running.held());
        const program_result result = run_optctl({target}, "a4\n\r");
        EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096)) +
                                  "Unable to open " + target + ".Unable to update [" + target + "]!!\n");
        EXPECT_EQ(result.err, "optctl: " + target + ": the file is locked by another program\n");
        EXPECT_EQ(result.exit_status, 0);
    }
    {
        const file_held_open locked(target, GENERIC_READ | GENERIC_WRITE, 0);
        ASSERT_TRUE(locked.held());
        const program_result result = run_optctl({target}, "a4\n\r");
        EXPECT_EQ(result.out, banner + "Unable to open " + target + ".");
        EXPECT_EQ(result.err, "optctl: " + target + ": cannot be opened: another program holds it open\n");
        EXPECT_EQ(result.exit_status, 0);
    }
    EXPECT_EQ(read_file(target), bytes);
}

TEST(ScriptedRun, ASaveKeepsLengthAttributesAndLinks)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const std::string link = dir.file("link.exe");
    ASSERT_TRUE(CreateHardLinkW(utf16_of(link).c_str(), utf16_of(target).c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesW(utf16_of(target).c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    const file_facts before = facts_of(target);
    ASSERT_TRUE(before.known);

    const program_result result = run_optctl({target}, "b15\n\r");
    EXPECT_EQ(result.exit_status, 1);
    const file_facts after = facts_of(target);
    EXPECT_EQ(after.index, before.index);
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.attributes, before.attributes);
    std::string expected = bytes;
    place_block(expected, marker_at, with_word(1, 15360));
    EXPECT_EQ(read_file(link), expected);
}

bool write_at(HANDLE file, std::int64_t offset, const std::string& bytes)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD put = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, &position) && put == bytes.size();
}

std::string read_at(const std::string& path, std::int64_t offset, std::size_t count)
{
    const HANDLE file = CreateFileW(utf16_of(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes(count, '\0');
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (file == INVALID_HANDLE_VALUE || !ReadFile(file, bytes.data(), static_cast<DWORD>(count), &got, &position))
        got = 0;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

TEST(ScriptedRun, ASparseTargetOver4GiBIsReadOnlyAtItsEnd)
{
    temp_dir dir;
    // 64 GiB of holes: reading them all would take far longer than the limit below.
    constexpr std::int64_t size = std::int64_t{64} << 30;
    const std::string target = dir.file("huge.exe");
    const HANDLE file = CreateFileW(utf16_of(target).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr));
    LARGE_INTEGER end{};
    end.QuadPart = size;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    const std::string tail = executable_bytes(100, 20);
    ASSERT_TRUE(write_at(file, size - 100, tail));
    // A decoy below the 4 GiB mark, where a 32-bit offset would land.
    ASSERT_TRUE(write_at(file, (size - 100) & 0xFFFFFFFF, executable_bytes(100, 20, {9, 9, 9, 9, 9, 9, 9})));
    ASSERT_TRUE(CloseHandle(file));

    const auto started = std::chrono::steady_clock::now();
    const program_result result = run_optctl({target}, "c800\n\r");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('C') + menu(shown_with(2, 800)));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_LT(took, std::chrono::seconds(5));

    EXPECT_EQ(facts_of(target).size, static_cast<std::uint64_t>(size));
    std::string expected = tail;
    place_block(expected, 20, with_word(2, 800));
    EXPECT_EQ(read_at(target, size - 100, 100), expected);
}

}  // namespace
