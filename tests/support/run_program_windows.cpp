// Runs a built program on Windows as a user would, without a console, and hands back what it printed.
#include "run_program.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <thread>
#include <vector>

#include "windows_text.h"

namespace {

// Quoted so that the program's start-up code splits the command line back
// into exactly these arguments: backslashes count only before a quote.
void append_argument(std::wstring& command_line, const std::wstring& argument)
{
    if (!command_line.empty())
        command_line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        command_line += argument;
        return;
    }
    command_line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        command_line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        command_line += c;
    }
    command_line.append(2 * backslashes, L'\\');
    command_line += L'"';
}

// Paths the build gives are absolute POSIX paths under Wine: made absolute
// here, they get the drive that the test started on, which the child's own
// working directory might not have.
std::wstring absolute_name(const std::string& path)
{
    return std::filesystem::absolute(std::filesystem::path(utf16_of(path))).wstring();
}

void pipe_or_abort(HANDLE& read_end, HANDLE& write_end, bool child_reads)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inheritable, 0))
        std::abort();
    // Only the child's end is inherited, or the parent would never see the
    // pipe's end of file.
    SetHandleInformation(child_reads ? write_end : read_end, HANDLE_FLAG_INHERIT, 0);
}

void drain(HANDLE from, std::string& into)
{
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0)
        into.append(chunk, got);
}

// CR LF back to "\n", so that one expected text serves both platforms.
std::string with_plain_line_ends(const std::string& text, const char* stream)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ADD_FAILURE() << stream << " has a line feed without a carriage return at byte " << i;
        plain += text[i];
    }
    return plain;
}

// The test's own environment with the entries of extra put in, as the block
// that CreateProcessW takes: NAME=value strings, each ended by a zero, and
// one more zero at the end.
std::wstring environment_with(const std::vector<std::string>& extra)
{
    std::vector<std::wstring> entries;
    if (wchar_t* const inherited = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = inherited; *entry != L'\0'; entry += std::wcslen(entry) + 1)
            entries.emplace_back(entry);
        FreeEnvironmentStringsW(inherited);
    }
    for (const std::string& added : extra) {
        const std::wstring entry = utf16_of(added);
        const std::wstring name = entry.substr(0, entry.find(L'=') + 1);
        std::erase_if(entries, [&](const std::wstring& old) { return _wcsnicmp(old.c_str(), name.c_str(), name.size()) == 0; });
        entries.push_back(entry);
    }
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    block += L'\0';
    return block;
}

}  // namespace

program_result run_program(const std::string& path, const program_run& run)
{
    return run_program(path, run, {});
}

program_result run_program(const std::string& path, const program_run& run, const run_options& options)
{
    if (run.max_file_size >= 0)
        ADD_FAILURE() << "Windows has no file size limit for a child";
    if (options.standard_output == output_target::dev_full)
        ADD_FAILURE() << "Windows has no device that is always full";
    if (options.standard_output == output_target::file)
        ADD_FAILURE() << "output to a file is for file size limits, which Windows does not have";
    HANDLE input_read, input_write, output_read, output_write, error_read, error_write;
    pipe_or_abort(input_read, input_write, true);
    pipe_or_abort(output_read, output_write, false);
    pipe_or_abort(error_read, error_write, false);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read;
    startup.hStdOutput = options.standard_output == output_target::closed ? INVALID_HANDLE_VALUE : output_write;
    startup.hStdError = error_write;

    const std::wstring program = absolute_name(path);
    std::wstring command_line;
    append_argument(command_line, program);
    for (const std::string& argument : run.args)
        append_argument(command_line, utf16_of(argument));
    const std::wstring directory = run.working_directory.empty() ? std::wstring() : absolute_name(run.working_directory);
    std::wstring environment = environment_with(options.environment);

    PROCESS_INFORMATION process{};
    // Without a console, as a script under CI runs it: standard input is the
    // keyboard then.
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        ADD_FAILURE() << path << " could not be started: error " << GetLastError();
        for (const HANDLE handle : {input_read, input_write, output_read, output_write, error_read, error_write})
            CloseHandle(handle);
        return {};
    }
    CloseHandle(process.hThread);
    CloseHandle(input_read);
    CloseHandle(output_write);
    CloseHandle(error_write);

    // Feed standard input and drain both outputs side by side, so that
    // neither side can stall the other on a full pipe.
    std::thread feeder([&] {
        DWORD put = 0;
        for (std::size_t done = 0; done < run.input.size(); done += put) {
            const DWORD size = static_cast<DWORD>(std::min<std::size_t>(run.input.size() - done, 1 << 16));
            if (!WriteFile(input_write, run.input.data() + done, size, &put, nullptr) || put == 0)
                break;
        }
        CloseHandle(input_write);
    });
    program_result result;
    std::string output, error;
    std::thread output_reader([&] { drain(output_read, output); });
    std::thread error_reader([&] { drain(error_read, error); });

    const DWORD wait = options.timeout_ms >= 0 ? static_cast<DWORD>(options.timeout_ms) : INFINITE;
    if (WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        result.timed_out = true;
    }
    output_reader.join();
    error_reader.join();
    feeder.join();
    CloseHandle(output_read);
    CloseHandle(error_read);

    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    result.exit_status = static_cast<int>(status);
    result.printed = output;
    result.out = options.output_line_ends_plain ? output : with_plain_line_ends(output, "standard output");
    result.err = with_plain_line_ends(error, "standard error");
    return result;
}
