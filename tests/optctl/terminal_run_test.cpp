// optctl on a pseudo-terminal: raw keys, Escape told from escape sequences, a typed value, and the settings on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;
constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

class TerminalRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = executable_bytes(70000, marker_at);
        target = dir.write("tq.exe", bytes);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string());
    }

    // Waits until the menu has been shown count times and the program reads keys raw.
    void await_menu(int count = 1)
    {
        ASSERT_TRUE(session->wait_for_output(on_terminal("Escape to Abort\n"), count)) << session->output();
        ASSERT_TRUE(session->wait_for_raw(true));
    }

    void expect_restored() const { EXPECT_TRUE(same_settings(session->settings(), session->initial_settings())); }

    temp_dir dir;
    std::string bytes;
    std::string target;
    std::unique_ptr<terminal_session> session;
};

TEST_F(TerminalRun, KeysAreReadRawWithSignalsOn)
{
    await_menu();
    const termios raw = session->settings();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(raw.c_iflag & ICRNL, 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);
    EXPECT_EQ(raw.c_oflag, session->initial_settings().c_oflag);  // line feeds still show as new lines
    session->send("\r");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(read_file(target), bytes);
    expect_restored();
}

TEST_F(TerminalRun, ALoneEscapeAbandons)
{
    await_menu();
    session->send("\x1b");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    EXPECT_EQ(session->output(), on_terminal(banner + menu(shown_at_start)));
    EXPECT_EQ(read_file(target), bytes);
    expect_restored();
}

TEST_F(TerminalRun, ATypedValueIsReadAsALineAndSaved)
{
    await_menu();
    session->send("a");
    ASSERT_TRUE(session->wait_for_output(prompt('A')));
    ASSERT_TRUE(session->wait_for_raw(false));
    EXPECT_TRUE(same_settings(session->settings(), session->initial_settings()));
    session->send("4\r");  // the terminal's own Enter, turned into a line end by the cooked settings
    await_menu(2);
    session->send("\r");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(session->output(),
              on_terminal(banner + menu(shown_at_start) + prompt('A') + "4\n" + menu({4096, 5120, 500, 1000, 400})));
    std::string expected = bytes;
    place_block(expected, marker_at, {4096, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
    EXPECT_EQ(read_file(target), expected);
    expect_restored();
}

TEST_F(TerminalRun, EscapeSequencesAreOneIgnoredKeyEach)
{
    await_menu();
    // Cursor up, F1 both ways, F5, Linux console F1, Alt+a, Alt+cursor down, a letter outside a to e.
    session->send("\x1b[A\x1bOP\x1b[11~\x1b[15~\x1b[[A\x1b"
                  "a\x1b\x1b[Bx");
    // A sequence split across two writes, well within the Escape wait.
    session->send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session->send("[D");
    // A signal during the wait (one the program handles and lives on) does not cut it short.
    session->send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    session->signal_program(SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    session->send("[C");
    session->send("c");
    ASSERT_TRUE(session->wait_for_output(prompt('C')));
    ASSERT_TRUE(session->wait_for_raw(false));
    session->send("800\r");
    await_menu(2);
    session->send("\r");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(session->output(),
              on_terminal(banner + menu(shown_at_start) + prompt('C') + "800\n" + menu({2048, 5120, 800, 1000, 400})));
    EXPECT_EQ(words_at(read_file(target), marker_at), (option_words{2048, 5120, 800, 1000, 400, 0xBEEF, 0x1234}));
}

TEST_F(TerminalRun, EndingSignalsRestoreTheTerminalAndEndTheProgramByThemselves)
{
    struct ending {
        const char* name;
        int signal_number;
        const char* typed;  // the terminal key that sends it, or nullptr: sent by kill
        bool at_prompt;
    };
    const std::vector<ending> endings = {
        {"Ctrl+C at the menu", SIGINT, "\x03", false},
        {"Ctrl+C at the value prompt", SIGINT, "\x03", true},
        {"Ctrl+\\ at the menu", SIGQUIT, "\x1c", false},
        {"SIGTERM", SIGTERM, nullptr, false},
        {"SIGHUP", SIGHUP, nullptr, false},
    };
    for (const ending& e : endings) {
        SCOPED_TRACE(e.name);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{"tq.exe"}, dir.path().string());
        await_menu();
        session->send("b");
        ASSERT_TRUE(session->wait_for_output(prompt('B')));
        ASSERT_TRUE(session->wait_for_raw(false));
        session->send("3\r");
        await_menu(2);
        if (e.at_prompt) {
            session->send("e");
            ASSERT_TRUE(session->wait_for_output(prompt('E')));
            ASSERT_TRUE(session->wait_for_raw(false));
        }
        if (e.typed != nullptr)
            session->send(e.typed);
        else
            session->signal_program(e.signal_number);
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.signal_number) << status;
        expect_restored();
        EXPECT_EQ(read_file(target), bytes);
    }
}

TEST_F(TerminalRun, AStoppedProgramGivesTheTerminalBackAndTakesItUpAgain)
{
    await_menu();
    session->send("\x1a");  // the terminal's suspend key
    ASSERT_TRUE(session->wait_for_stop());
    expect_restored();
    session->signal_program(SIGCONT);
    ASSERT_TRUE(session->wait_for_raw(true));
    session->send("d");
    ASSERT_TRUE(session->wait_for_output(prompt('D')));
    ASSERT_TRUE(session->wait_for_raw(false));
    session->send("4000\r");
    await_menu(2);
    session->send("\x1b");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    EXPECT_EQ(read_file(target), bytes);
    expect_restored();
}

// The file loses its end while the menu waits; Enter then searches it anew.
TEST_F(TerminalRun, ATargetThatShrinksBeforeTheSaveIsNeverWrittenPastItsEnd)
{
    struct shrink_case {
        const char* name;
        std::size_t new_size;
        bool saved;
    };
    const std::vector<shrink_case> cases = {
        {"below 50000 bytes", 49999, false},
        {"block cut off its end", marker_at + 30, false},
        {"block still within the last 50000 bytes", 65000, true},
    };
    for (const shrink_case& c : cases) {
        SCOPED_TRACE(c.name);
        target = dir.write("tq.exe", bytes);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string());
        await_menu();
        session->send("a");
        ASSERT_TRUE(session->wait_for_output(prompt('A')));
        ASSERT_TRUE(session->wait_for_raw(false));
        session->send("4\r");
        await_menu(2);
        ASSERT_EQ(truncate(target.c_str(), static_cast<off_t>(c.new_size)), 0);
        session->send("\r");
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.saved ? 1 : 0)) << status;
        EXPECT_EQ(session->output(), on_terminal(banner + menu(shown_at_start) + prompt('A') + "4\n" +
                                                 menu({4096, 5120, 500, 1000, 400}) +
                                                 (c.saved ? "" : "Unable to update [tq.exe]!!\n")));
        std::string expected = bytes.substr(0, c.new_size);
        if (c.saved)
            place_block(expected, marker_at, {4096, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
        EXPECT_EQ(read_file(target), expected);
        expect_restored();
    }
}

}  // namespace
