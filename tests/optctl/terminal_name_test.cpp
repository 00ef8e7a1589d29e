// optctl's messages that name the executable: control bytes of the name shown in caret notation at a terminal, left as they are through a pipe.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "run_program.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

// A name that wipes the screen and retitles the window.
const std::string hostile_name = "\x1b[2J\x1b]0;owned\x07.exe";
const std::string hostile_shown = "^[[2J^[]0;owned^G.exe";

TEST(TerminalName, AFileThatCannotBeOpenedIsNamedVisibly)
{
    temp_dir dir;
    terminal_session session(OPTCTL_PATH, {hostile_name}, dir.path().string());
    const int status = session.wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // At a terminal the line is ended, so that the prompt does not run on
    // after it; why it failed follows on standard error.
    EXPECT_EQ(session.output(), on_terminal(banner + "Unable to open " + hostile_shown + ".\n" + "optctl: " +
                                            hostile_shown + ": cannot be opened: No such file or directory\n"));
}

TEST(TerminalName, AFailedSaveNamesTheFileVisibly)
{
    temp_dir dir;
    const std::string target = dir.write(hostile_name, executable_bytes(70000, 60000));
    terminal_session session(OPTCTL_PATH, {hostile_name}, dir.path().string());
    ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n"))) << session.output();
    ASSERT_TRUE(session.wait_for_raw(true));
    ASSERT_EQ(std::remove(target.c_str()), 0);  // the save then cannot open it
    session.send("\r");
    const int status = session.wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string failure =
        on_terminal("Unable to open " + hostile_shown + ".Unable to update [" + hostile_shown + "]!!\n");
    const std::string& output = session.output();
    ASSERT_GE(output.size(), failure.size()) << output;
    EXPECT_EQ(output.substr(output.size() - failure.size()), failure);
    EXPECT_EQ(output.find('\x1b'), output.npos) << output;
}

TEST(TerminalName, TheReasonOnStandardErrorNamesTheFileVisibly)
{
    temp_dir dir;
    dir.write(hostile_name, executable_bytes(70000, 60000));
    terminal_session session(OPTCTL_PATH, {hostile_name}, dir.path().string());
    ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n"))) << session.output();
    ASSERT_TRUE(session.wait_for_raw(true));
    option_words changed = sample_words;
    changed[5] = 0x4321;  // a new build's own word: the save must not undo it
    dir.write(hostile_name, executable_bytes(70000, 60000, changed));
    session.send("\r");
    const int status = session.wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string& output = session.output();
    EXPECT_NE(output.find(on_terminal("optctl: " + hostile_shown + ": the option block changed since it was read\n")),
              output.npos)
        << output;
    EXPECT_EQ(output.find('\x1b'), output.npos) << output;
}

TEST(TerminalName, ThroughAPipeTheNameStaysAsItIs)
{
    temp_dir dir;
    program_run how;
    how.args = {hostile_name};
    how.working_directory = dir.path().string();
    const program_result result = run_program(OPTCTL_PATH, how);
    EXPECT_EQ(result.printed, banner + "Unable to open " + hostile_name + ".");
    EXPECT_EQ(result.err, "optctl: " + hostile_name + ": cannot be opened: No such file or directory\n");
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
