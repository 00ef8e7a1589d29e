// Where the terminal runs stand on Windows: they need a pseudo-terminal, which only the POSIX test build has.
#include <gtest/gtest.h>

namespace {

TEST(TerminalRun, RunsOnAPseudoTerminal)
{
    GTEST_SKIP() << "the terminal runs need a pseudo-terminal and job control, which only POSIX has; given "
                    "TARVO_WINDOWS_OPTCTL, the POSIX build's wine_console_tests drive optctl.exe at Wine's console "
                    "on one instead";
}

}  // namespace
