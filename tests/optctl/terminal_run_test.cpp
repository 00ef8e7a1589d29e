// optctl on a pseudo-terminal: raw keys, Escape told from escape sequences, typed and pasted values, job control, and the settings on every way out.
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
    session->send("4\r");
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
        {"SIGABRT, as abort() and std::terminate raise it", SIGABRT, nullptr, false},
    };
    for (const ending& e : endings) {
        SCOPED_TRACE(e.name);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{"tq.exe"}, dir.path().string());
        await_menu();
        session->send("b");
        ASSERT_TRUE(session->wait_for_output(prompt('B')));
        session->send("3\r");
        await_menu(2);
        if (e.at_prompt) {
            session->send("e");
            ASSERT_TRUE(session->wait_for_output(prompt('E')));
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

// optctl | head, optctl | true: the menu's reader is gone before the menu
// is written. With SIGPIPE at its default the program ends by it; with
// SIGPIPE ignored the write fails, and keys typed meanwhile choose nothing.
// Either way the terminal is given back and the file is left alone.
TEST_F(TerminalRun, AReaderThatGoesAwayLeavesTheTerminalAsItWas)
{
    struct gone_case {
        const char* name;
        session_output output;
        int expected_signal;  // or 0: it exits with status 0
        std::string expected_on_terminal;  // what must show, or with a signal must not
    };
    const std::vector<gone_case> cases = {
        {"SIGPIPE at its default", session_output::reader_gone, SIGPIPE, "optctl:"},
        {"SIGPIPE ignored", session_output::reader_gone_sigpipe_ignored, 0,
         on_terminal("optctl: standard output: Broken pipe\n")},
    };
    for (const gone_case& c : cases) {
        SCOPED_TRACE(c.name);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string(),
                                                     std::vector<std::string>{}, false, c.output);
        // Keys that would save, sent once the terminal is raw; a run that
        // ends before then reads none of them anyway. Should it end just
        // after, the terminal echoes them, so only the program's own line is
        // looked for.
        if (session->wait_for_raw(true))
            session->send("a8\r\r");
        const int status = session->wait_for_end();
        if (c.expected_signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.expected_signal) << status;
            EXPECT_EQ(session->output().find(c.expected_on_terminal), std::string::npos) << session->output();
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_NE(session->output().find(c.expected_on_terminal), std::string::npos) << session->output();
        }
        EXPECT_EQ(read_file(target), bytes);
        expect_restored();
    }
}

// Keys arrive as fast as a paste or a quick typist sends them: each case
// sends its bytes in one write and must give what typing them one at a time
// gives, echo included. A second burst, when there is one, goes once the
// output holds its cue.
TEST_F(TerminalRun, BurstsOfKeysGiveWhatTypingThemGives)
{
    struct burst_case {
        const char* name;
        std::string burst;
        std::string cue;  // empty: no second burst
        std::string second_burst;
        std::string expected_after_first_menu;
        int expected_status;
        option_words expected_words;
    };
    const option_words unchanged = sample_words;
    const auto words_with = [](std::size_t word, std::uint16_t value) {
        option_words words = sample_words;
        words[word] = value;
        return words;
    };
    const auto shown_with = [](std::size_t word, std::int16_t value) {
        std::array<std::int16_t, 5> shown = shown_at_start;
        shown[word] = value;
        return shown;
    };
    const std::vector<burst_case> cases = {
        {"a value and Enter in one burst", "a12\r\r", "", "", prompt('A') + "12\n" + menu(shown_with(0, 12288)), 1,
         words_with(0, 12288)},
        {"two values and the save", "a8\rc800\r\r", "", "",
         prompt('A') + "8\n" + menu(shown_with(0, 8192)) + prompt('C') + "800\n" +
             menu({8192, 5120, 800, 1000, 400}),
         1, option_words{8192, 5120, 800, 1000, 400, 0xBEEF, 0x1234}},
        {"DEL erases", "a19\x7f" "2\r\r", "", "", prompt('A') + "19\b \b2\n" + menu(shown_with(0, 12288)), 1,
         words_with(0, 12288)},
        {"BS erases", "b13\b2\r\r", "", "", prompt('B') + "13\b \b2\n" + menu(shown_with(1, 12288)), 1,
         words_with(1, 12288)},
        {"erase on an empty line does nothing", "a\x7f" "4\r\r", "", "", prompt('A') + "4\n" + menu(shown_with(0, 4096)),
         1, words_with(0, 4096)},
        {"the kill character empties the line", "c99\x15" "800\r\r", "", "",
         prompt('C') + "99\b \b\b \b800\n" + menu(shown_with(2, 800)), 1, words_with(2, 800)},
        {"a line feed ends the line too", "d4000\n\r", "", "", prompt('D') + "4000\n" + menu(shown_with(3, 4000)), 1,
         words_with(3, 4000)},
        {"a burst ending in Escape", "e4000\r\x1b", "", "", prompt('E') + "4000\n" + menu(shown_with(4, 4000)), 255,
         unchanged},
        {"cursor keys at the prompt are passed over", "a\x1b[D\x1b[A" "5\r\r", "", "",
         prompt('A') + "5\n" + menu(shown_with(0, 5120)), 1, words_with(0, 5120)},
        {"end of file on an empty line refuses the entry", "a\x04", prompt('A') + menu(shown_at_start), "\x1b",
         prompt('A') + menu(shown_at_start), 255, unchanged},
        {"a quick Enter after the value saves", "a", prompt('A'), "8\r\r", prompt('A') + "8\n" + menu(shown_with(0, 8192)),
         1, words_with(0, 8192)},
        // The bytes left after the cut are kept in order: Enter still saves.
        {"a sequence cut short by Enter is one key", "a4\r\x1b[\r", "", "", prompt('A') + "4\n" + menu(shown_with(0, 4096)),
         1, words_with(0, 4096)},
        {"a refused value, then a good one", "a17\ra3\r\r", "", "",
         prompt('A') + "17\n" + menu(shown_at_start) + prompt('A') + "3\n" + menu(shown_with(0, 3072)), 1,
         words_with(0, 3072)},
    };
    for (const burst_case& c : cases) {
        SCOPED_TRACE(c.name);
        target = dir.write("tq.exe", bytes);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string());
        await_menu();
        session->send(c.burst);
        if (!c.cue.empty()) {
            ASSERT_TRUE(session->wait_for_output(on_terminal(menu(shown_at_start) + c.cue))) << session->output();
            session->send(c.second_burst);
        }
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.expected_status) << status;
        EXPECT_EQ(session->output(), on_terminal(banner + menu(shown_at_start) + c.expected_after_first_menu));
        EXPECT_EQ(words_at(read_file(target), marker_at), c.expected_words);
        expect_restored();
    }
}

// The steps of a shell's job control, one row per way through them. A job
// stopped or in the background never changes the terminal, and a signal that
// ends it ends it at once.
TEST_F(TerminalRun, JobControlLeavesTheTerminalToTheForegroundJob)
{
    enum step { press_suspend, await_stop, go_background, go_foreground, kill_job, await_settled, await_raw, use_keys };
    struct job_case {
        const char* name;
        bool started_in_background;
        std::vector<step> steps;
        int expected_end;  // the signal that ends it, or 0: it leaves by Escape
    };
    const std::vector<job_case> cases = {
        {"Ctrl+Z, fg: the keys work again", false, {press_suspend, await_stop, go_foreground, use_keys}, 0},
        {"Ctrl+Z, bg, fg: the keys work again", false,
         {press_suspend, await_stop, go_background, await_settled, go_foreground, use_keys}, 0},
        {"Ctrl+Z, fg, Ctrl+Z, fg: the terminal is given back at each stop", false,
         {press_suspend, await_stop, go_foreground, await_raw, press_suspend, await_stop, go_foreground, use_keys}, 0},
        {"Ctrl+Z, kill %1", false, {press_suspend, await_stop, kill_job}, SIGTERM},
        {"Ctrl+Z, bg, kill %1", false, {press_suspend, await_stop, go_background, await_settled, kill_job}, SIGTERM},
        {"started with &, kill %1", true, {await_stop, kill_job}, SIGTERM},
        {"started with &, fg: the keys work", true, {await_stop, go_foreground, use_keys}, 0},
    };
    for (const job_case& c : cases) {
        SCOPED_TRACE(c.name);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string(),
                                                     std::vector<std::string>{}, c.started_in_background);
        if (!c.started_in_background)
            await_menu();
        for (const step s : c.steps) {
            switch (s) {
            case press_suspend:
                session->send("\x1a");
                break;
            case await_stop:
                ASSERT_TRUE(session->wait_for_stop());
                expect_restored();
                break;
            case go_background:
                session->continue_in_background();
                break;
            case go_foreground:
                session->bring_to_foreground();
                break;
            case await_settled:
                // Long enough for a job that would take the terminal to do so.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                expect_restored();
                break;
            case await_raw:
                ASSERT_TRUE(session->wait_for_raw(true));
                break;
            case kill_job:
                // What the shell's kill %1 sends.
                session->signal_program(SIGTERM);
                session->signal_program(SIGCONT);
                break;
            case use_keys:
                ASSERT_TRUE(session->wait_for_output(on_terminal("Escape to Abort\n")));
                ASSERT_TRUE(session->wait_for_raw(true));
                session->send("d");
                ASSERT_TRUE(session->wait_for_output(prompt('D')));
                session->send("4000\r");
                ASSERT_TRUE(session->wait_for_output(on_terminal(menu({2048, 5120, 500, 4000, 400}))));
                session->send("\x1b");
                break;
            }
        }
        const auto started = std::chrono::steady_clock::now();
        const int status = session->wait_for_end();
        if (c.expected_end == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.expected_end) << status;
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        }
        expect_restored();
        EXPECT_EQ(read_file(target), bytes);
    }
}

// As the leader of its own session, as under "xterm -e", the program's
// process group is orphaned: Ctrl+Z gives the terminal back, but the stop is
// refused, and the menu goes on. It must go on raw, reading keys one by one.
TEST_F(TerminalRun, CtrlZThatCannotStopTheLeaderOfTheSessionLeavesTheMenuRaw)
{
    session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string(),
                                                 std::vector<std::string>{}, false, session_output::terminal,
                                                 inherited_signals{}, true);
    await_menu();
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        session->send("\x1a");
        // Long enough for the signal to be handled; nothing may show meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(session->ended());
        EXPECT_EQ(session->settings().c_lflag & (ICANON | ECHO), 0u) << "the menu is left in line mode";
    }
    // Read in line mode, a letter would wait for a line end and be echoed.
    session->set_patience(std::chrono::seconds(3));
    session->send("d");
    ASSERT_TRUE(session->wait_for_output(prompt('D'))) << session->output();
    session->send("4000\r");
    ASSERT_TRUE(session->wait_for_output(on_terminal(menu({2048, 5120, 500, 4000, 400}))));
    session->send("\x1b");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    EXPECT_EQ(session->output(), on_terminal(banner + menu(shown_at_start) + prompt('D') + "4000\n" +
                                             menu({2048, 5120, 500, 4000, 400})));
    expect_restored();
    EXPECT_EQ(read_file(target), bytes);
}

// Started in the background where SIGTTOU would not stop it, the program
// could change the terminal under the job that has it; it refuses instead.
TEST_F(TerminalRun, InTheBackgroundWithoutAStopSignalTheTerminalIsRefused)
{
    struct unstoppable_case {
        const char* name;
        inherited_signals signals;
    };
    const std::vector<unstoppable_case> cases = {
        {"SIGTTOU ignored", {{SIGTTOU}, {}}},
        {"SIGTTOU blocked", {{}, {SIGTTOU}}},
    };
    for (const unstoppable_case& c : cases) {
        SCOPED_TRACE(c.name);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string(),
                                                     std::vector<std::string>{}, true, session_output::terminal,
                                                     c.signals);
        // A program that takes the terminal then stops at its first read.
        session->set_patience(std::chrono::seconds(5));
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(session->output(), on_terminal(banner + "optctl: /dev/tty: not the terminal's foreground job\n"));
        expect_restored();
        EXPECT_EQ(read_file(target), bytes);
    }
}

// nohup, or "optctl &" from a shell without job control: a signal that came
// ignored stays ignored, and the run goes on after it.
TEST_F(TerminalRun, SignalsInheritedAsIgnoredEndNothing)
{
    struct ignored_case {
        const char* name;
        int signal_number;
        const char* typed;  // the terminal key that sends it, or nullptr: sent by kill
    };
    const std::vector<ignored_case> cases = {
        {"Ctrl+C with SIGINT ignored", SIGINT, "\x03"},
        {"a hang-up with SIGHUP ignored", SIGHUP, nullptr},
    };
    for (const ignored_case& c : cases) {
        SCOPED_TRACE(c.name);
        target = dir.write("tq.exe", bytes);
        session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string(),
                                                     std::vector<std::string>{}, false, session_output::terminal,
                                                     inherited_signals{{c.signal_number}, {}});
        await_menu();
        if (c.typed != nullptr)
            session->send(c.typed);
        else
            session->signal_program(c.signal_number);
        // Long enough for a handled signal to end the program; the interrupt
        // key also empties the terminal's input, so the keys go after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        session->send("d4000\r");
        ASSERT_TRUE(session->wait_for_output(on_terminal(menu({2048, 5120, 500, 4000, 400})))) << session->output();
        session->send("\r");
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(words_at(read_file(target), marker_at), (option_words{2048, 5120, 500, 4000, 400, 0xBEEF, 0x1234}));
        expect_restored();
    }
}

// A terminal that goes away, its hang-up signal ignored (nohup): nothing more
// can be read, which ends the menu as Escape does, and nothing is saved. The
// wait was interrupted first (a job brought back with fg), so the error
// number left from then must not make the end look like another interruption.
TEST_F(TerminalRun, ATerminalThatHangsUpEndsTheRunUnsaved)
{
    session = std::make_unique<terminal_session>(OPTCTL_PATH, std::vector<std::string>{}, dir.path().string(),
                                                 std::vector<std::string>{}, false, session_output::terminal,
                                                 inherited_signals{{SIGHUP}, {}});
    await_menu();
    session->signal_program(SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session->hang_up();
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    EXPECT_EQ(read_file(target), bytes);
}

// An Escape whose wait runs out is a key like any other: at the prompt it is
// passed over, and what is typed after the pause is still the entry.
TEST_F(TerminalRun, KeysAfterALoneEscapeAtThePromptAreTheEntry)
{
    await_menu();
    session->send("a");
    ASSERT_TRUE(session->wait_for_output(prompt('A')));
    session->send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    session->send("8\r");
    await_menu(2);
    session->send("\r");
    const int status = session->wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(session->output(),
              on_terminal(banner + menu(shown_at_start) + prompt('A') + "8\n" + menu({8192, 5120, 500, 1000, 400})));
    EXPECT_EQ(words_at(read_file(target), marker_at), (option_words{8192, 5120, 500, 1000, 400, 0xBEEF, 0x1234}));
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
        session->send("4\r");
        await_menu(2);
        ASSERT_EQ(truncate(target.c_str(), static_cast<off_t>(c.new_size)), 0);
        session->send("\r");
        const int status = session->wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.saved ? 1 : 0)) << status;
        EXPECT_EQ(session->output(), on_terminal(banner + menu(shown_at_start) + prompt('A') + "4\n" +
                                                 menu({4096, 5120, 500, 1000, 400}) +
                                                 (c.saved ? ""
                                                          : "optctl: tq.exe: no option block in the last 50000 bytes "
                                                            "any more: the file changed since it was read\n"
                                                            "Unable to update [tq.exe]!!\n")));
        std::string expected = bytes.substr(0, c.new_size);
        if (c.saved)
            place_block(expected, marker_at, {4096, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
        EXPECT_EQ(read_file(target), expected);
        expect_restored();
    }
}

}  // namespace
