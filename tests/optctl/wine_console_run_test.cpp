// The Windows optctl.exe at a console: Wine's console on a pseudo-terminal turns the keys typed there into console key events.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <vector>

#include "executable_bytes.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;

// The status Ctrl+C ends a console program with, 0xC000013A, as Wine hands
// its low byte on to the POSIX side.
constexpr int status_control_c_exit_low_byte = 0x3A;

option_words words_with(std::size_t word, std::uint16_t value)
{
    option_words words = sample_words;
    words[word] = value;
    return words;
}

// The arguments of /bin/sh running the script with optctl.exe under Wine as
// its "$@", the address space laid out the same every time where the build
// found that setarch can.
std::vector<std::string> under_wine(const std::string& script)
{
    std::vector<std::string> args{"-c", script, "sh"};
    if (*WINE_LAYOUT_FIXER != '\0')
        args.insert(args.end(), {WINE_LAYOUT_FIXER, "-R"});
    args.insert(args.end(), {WINE_PATH, WINDOWS_OPTCTL_PATH});
    return args;
}

class WineConsoleRun : public ::testing::Test {
protected:
    void start()
    {
        bytes = executable_bytes(70000, marker_at);
        target = dir.write("tq.exe", bytes);
        session = std::make_unique<terminal_session>("/bin/sh", under_wine("exec \"$@\" tq.exe"), dir.path().string());
    }

    // The same at the console, standard input redirected from a file of input.
    void start_with_input_from(const std::string& input)
    {
        bytes = executable_bytes(70000, marker_at);
        target = dir.write("tq.exe", bytes);
        dir.write("input.txt", input);
        session = std::make_unique<terminal_session>("/bin/sh", under_wine("exec \"$@\" tq.exe <input.txt"),
                                                     dir.path().string());
    }

    // Wine's console takes the terminal out of its line mode on its own
    // time: keys sent before would still be cooked by the terminal.
    void await_menu(int count = 1)
    {
        ASSERT_TRUE(session->wait_for_drawn("Escape to Abort", count)) << session->output();
        ASSERT_TRUE(session->wait_for_raw(true));
    }

    temp_dir dir;
    std::string bytes;
    std::string target;
    std::unique_ptr<terminal_session> session;
};

// Each case sends its keys in bursts, the next once the screen shows its cue.
TEST_F(WineConsoleRun, KeyEventsDriveTheMenuAndTheValueLines)
{
    struct burst {
        std::string keys;
        std::string then_await;  // drawn text to wait for before the next burst; empty: none
    };
    struct console_case {
        const char* name;
        std::vector<burst> bursts;
        int expected_status;
        option_words expected_words;
    };
    const std::vector<console_case> cases = {
        {"a lone Escape abandons at once", {{"\x1b", ""}}, 255, sample_words},
        {"a value typed at the prompt, then Enter",
         {{"a", "New Value for Option [A]? "}, {"4\r", "[4096]"}, {"\r", ""}}, 1, words_with(0, 4096)},
        {"two values and the save in one burst", {{"a8\rc800\r\r", ""}}, 1,
         option_words{8192, 5120, 800, 1000, 400, 0xBEEF, 0x1234}},
        {"Backspace takes back a character", {{"a19\x7f" "2\r\r", ""}}, 1, words_with(0, 12288)},
        {"cursor, function and Alt keys are passed over",
         {{"\x1b[A", ""}, {"\x1bOP", ""}, {"\x1b[15~", ""}, {"\x1bx", ""}, {"d", "New Value for Option [D]? "},
          {"4000\r", "[4000]"}, {"\r", ""}},
         1, words_with(3, 4000)},
        {"a refused value, then Escape", {{"e99\r", "Escape to Abort"}, {"\x1b", ""}}, 255, sample_words},
    };
    for (const console_case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        await_menu();
        for (const burst& b : c.bursts) {
            session->send(b.keys);
            if (!b.then_await.empty()) {
                ASSERT_TRUE(session->wait_for_drawn(b.then_await)) << session->output();
            } else {
                // Wine's console takes an Escape that nothing follows for a while as Escape.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        }
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.expected_status) << status;
        EXPECT_EQ(words_at(read_file(target), marker_at), c.expected_words);
    }
}

// Keys come from the console whatever standard input is: a file there can
// press none of them. Wine's console reads the terminal through standard
// input, so with it redirected no key from the terminal arrives either: the
// run can only be watched waiting at its menu, where a program that took
// its keys from the file would have saved at once.
TEST_F(WineConsoleRun, ARedirectedStandardInputPressesNoKey)
{
    start_with_input_from("a8\n\r");
    ASSERT_TRUE(session->wait_for_drawn("Escape to Abort")) << session->output();
    session->set_patience(std::chrono::seconds(3));
    EXPECT_EQ(session->wait_for_end(), -1) << "the program ended by itself";
    EXPECT_EQ(read_file(target), bytes);
    EXPECT_FALSE(session->wait_for_drawn("Escape to Abort", 2));
}

TEST_F(WineConsoleRun, CtrlCEndsTheProgramWithItsStatusAndWritesNothing)
{
    for (const bool at_prompt : {false, true}) {
        SCOPED_TRACE(at_prompt ? "at the value prompt" : "at the menu");
        start();
        await_menu();
        session->send("b3\r");
        await_menu(2);
        if (at_prompt) {
            session->send("e");
            ASSERT_TRUE(session->wait_for_drawn("New Value for Option [E]? "));
        }
        session->send("\x03");
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == status_control_c_exit_low_byte) << status;
        EXPECT_EQ(read_file(target), bytes);
    }
}

// A console is a terminal too: a name that would clear it and retitle its
// window is shown with its control bytes in caret notation.
TEST(WineConsoleName, AFileThatCannotBeOpenedIsNamedVisibly)
{
    temp_dir dir;
    terminal_session session(WINE_PATH, {WINDOWS_OPTCTL_PATH, "\x1b[2J\x1b]0;owned\x07.exe"}, dir.path().string());
    EXPECT_TRUE(session.wait_for_drawn("Unable to open ^[[2J^[]0;owned^G.exe.")) << session.output();
    const int status = session.wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
