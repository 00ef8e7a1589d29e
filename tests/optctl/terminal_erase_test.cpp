// Erase at the terminal takes back one character as the terminal itself counts them: a byte without IUTF8, a UTF-8 sequence with it; and shows nothing where the terminal echoes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;

TEST(TerminalErase, BackspaceTakesOneCharacterInTheTerminalsOwnTerms)
{
    struct erase_case {
        const char* name;
        const char* stty;   // how the terminal takes its input
        std::string typed;  // at the prompt for option B; DEL is the terminal's erase
        std::string echo;
    };
    // A digit typed after the erase shows how much it took: only what it
    // should have taken leaves 12.
    const std::vector<erase_case> cases = {
        {"a Latin-1 byte without IUTF8", "-iutf8", "12\xA9\x7F\r", "12\xA9\b \b\n"},
        {"a Latin-1 byte without IUTF8, a digit after", "-iutf8", "1\xA9\x7F" "2\r", "1\xA9\b \b" "2\n"},
        {"the two bytes of a UTF-8 pair without IUTF8", "-iutf8", "1\xC3\xA9\x7F\x7F" "2\r",
         "1\xC3\xA9\b \b\b \b" "2\n"},
        {"a three-byte sequence with IUTF8", "iutf8", "1\xE2\x80\x9B\x7F" "2\r", "1\xE2\x80\x9B\b \b" "2\n"},
        {"a lone continuation byte with IUTF8", "iutf8", "1\x80\x7F" "2\r", "1\x80\b \b" "2\n"},
        {"nothing of the line shown where the terminal echoes nothing", "-echo iutf8", "1\xC3\xA9\x7F" "2\r", ""},
    };
    for (const erase_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const std::string bytes = executable_bytes(70000, marker_at);
        dir.write("tq.exe", bytes);
        // The terminal is set up by stty on the very terminal the program
        // then runs at, in a C locale, as a user with such a terminal has it.
        terminal_session session("/bin/sh", {"-c", std::string("stty ") + c.stty + " && exec \"$0\"", OPTCTL_PATH},
                                 dir.path().string(), {"LC_ALL=C"});
        session.set_patience(std::chrono::seconds(5));
        ASSERT_TRUE(session.wait_for_output(on_terminal("Escape to Abort\n"))) << session.output();
        ASSERT_TRUE(session.wait_for_raw(true));
        session.send("b");
        ASSERT_TRUE(session.wait_for_output(prompt('B')));
        session.send(c.typed);
        const std::string menu_after = menu({2048, 12288, 500, 1000, 400});
        ASSERT_TRUE(session.wait_for_output(on_terminal(menu_after))) << session.output();
        session.send("\x1b");
        const int status = session.wait_for_end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
        EXPECT_EQ(session.output(), on_terminal(banner + menu({2048, 5120, 500, 1000, 400}) + prompt('B') + c.echo +
                                                menu_after));
    }
}

}  // namespace
