// bindset at a terminal: the bytes of a compiled file are never sent to one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "run_at_terminal.h"
#include "temp_dir.h"

namespace {

TEST(BindsetAtATerminal, CompileToStandardOutputIsRefusedAsAWrongCommandLine)
{
    temp_dir dir;
    const terminal_result result = run_at_terminal(
        BINDSET_PATH, {"compile", "-o", "-", std::string(PROJECT_SOURCE_PATH) + "/examples/sample.keys"},
        dir.path().string());
    ASSERT_TRUE(WIFEXITED(result.wait_status));
    EXPECT_EQ(WEXITSTATUS(result.wait_status), 2);
    EXPECT_TRUE(result.received.starts_with("bindset: -o - would write the file's bytes to a terminal: redirect "
                                            "standard output, or name a file\r\n"))
        << result.received;
    // Not one byte of the table: its version word, 0x36 0x01, would come first.
    EXPECT_EQ(result.received.find('\x01'), std::string::npos);
}

}  // namespace
