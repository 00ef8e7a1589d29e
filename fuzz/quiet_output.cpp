// Start-up shared by the harnesses whose code prints reports: the reports go nowhere.
#include <cstdio>
#include <cstdlib>

// Writing to a terminal or a log would set the pace of the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    // Reports of hundreds of lines in few writes: the system calls would cost
    // more than the code under test.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return 0;
}
