// Where the terminal runs stand on Windows: they need a pseudo-terminal, which only the POSIX test build has.
#include <gtest/gtest.h>

namespace {

TEST(TerminalRun, RunsOnAPseudoTerminal)
{
    GTEST_SKIP() << "the terminal runs need a pseudo-terminal and job control, which only POSIX has; the POSIX test "
                    "build drives wine optctl.exe on one where the Windows build is given to it";
}

}  // namespace
