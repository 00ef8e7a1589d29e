// Start-up shared by the harnesses whose code prints reports: the reports and the failure lines go nowhere.
#include <cstdio>
#include <cstdlib>
#include <vector>

// Writing to a terminal or a log would set the pace of the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    // Reports of hundreds of lines in few writes: the system calls would cost
    // more than the code under test.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    // A file that fails gets its line on standard error, in several writes,
    // which libFuzzer shares. Its flag -close_fd_mask=2 moves libFuzzer's own
    // output and the sanitizers' reports to a copy of the descriptor and
    // sends the tools' lines nowhere. It goes first, so that the same flag
    // on the command line still has the last word.
    static char quiet_errors[] = "-close_fd_mask=2";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, quiet_errors);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}
