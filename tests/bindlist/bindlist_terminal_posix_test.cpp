// The built bindlist at a terminal, where control bytes of its inputs show in caret notation, and through a pipe, where they stay as they are.
#include <string>
#include <vector>

#include "bindlist_run.h"
#include "line_ends.h"
#include "run_at_terminal.h"

namespace {

struct hostile_case {
    const char* what;
    std::vector<std::string> args;
    std::string raw;      // after the banner, through a pipe or into a file
    std::string visible;  // after the banner, at a terminal
};

class HostileInputs : public Bindlist {
protected:
    void SetUp() override
    {
        dir.write("\x1b]0;owned\x07.set", key_set_bytes(one_binding_table()));
        dir.write("t\xc3\xa4st\xc3\xa4-\xe2\x82\xac.set", key_set_bytes(one_binding_table()));

        key_set_image typing;
        typing.bindings.push_back({0x3B00, 0, 0, 0, 0x1B});
        const std::uint16_t steps =
            add_macro_steps(typing, {'a', 0x1B, '[', '2', 'J', '\r', 0xC3, 0xA9, 0xC2, 0x9B, 0x7F, '\b'});
        typing.bindings.push_back({0x3C00, 0, 0, 1, steps});
        typing.bindings.push_back({0x3D00, 0, 0, 2, add_pool_text(typing, "\x1b[6n\x9b")});
        // A key without a name is named by the character it types, here ESC.
        typing.bindings.push_back({0x1B, 0, 0, 0, 'x'});
        // A run that ends in the middle of a character.
        typing.bindings.push_back({0x3E00, 0, 0, 1, add_macro_steps(typing, {'x', 0xE2, 0x82})});
        dir.write("typing.set", key_set_bytes(typing));

        // A key without a name is named by the character it types, here ESC.
        dir.write("\x1b[2J.key", single_key_text({0x1B, 0, 0, 1, 0, 'x', 0x1B, 'c', 0}));
    }

    const std::vector<hostile_case> cases = {
        {"a table name that retitles the window",
         {"\x1b]0;owned\x07.set"},
         "Table Info of [\x1b]0;owned\x07.set]\n" + field("f1") + "Function: 'help'\n",
         "Table Info of [^[]0;owned^G.set]\n" + field("f1") + "Function: 'help'\n"},
        {"a table name beyond ASCII",
         {"t\xc3\xa4st\xc3\xa4-\xe2\x82\xac.set"},
         "Table Info of [t\xc3\xa4st\xc3\xa4-\xe2\x82\xac.set]\n" + field("f1") + "Function: 'help'\n",
         "Table Info of [t\xc3\xa4st\xc3\xa4-\xe2\x82\xac.set]\n" + field("f1") + "Function: 'help'\n"},
        {"a table that types escape sequences",
         {"typing.set"},
         "Table Info of [typing.set]\n" + field("\x1b") + "Key: 'x'\n" + field("f1") + "Key: '\x1b'\n" + field("f2") +
             "Macro\n     Keystrokes: 'a\x1b[2J\r\xc3\xa9\xc2\x9b\x7f\b'\n" + field("f3") + "SKRIB: '\x1b[6n\x9b'\n" + field("f4") +
             "Macro\n     Keystrokes: 'x\xe2\x82'\n",
         "Table Info of [typing.set]\n" + field("^[") + "Key: 'x'\n" + field("f1") + "Key: '^['\n" + field("f2") +
             "Macro\n     Keystrokes: 'a^[[2J^M\xc3\xa9M-BM-^[^?^H'\n" + field("f3") + "SKRIB: '^[[6nM-^['\n" + field("f4") +
             "Macro\n     Keystrokes: 'x\xe2M-^B'\n"},
        {"a single-key file whose name, key and steps hold ESC",
         {"-s", "\x1b[2J.key"},
         "Single Key Save of [\x1b[2J.key]\n\n" + field("\x1b") + "Macro\n\tKeystrokes: 'x\x1b" "c'\n",
         "Single Key Save of [^[[2J.key]\n\n" + field("^[") + "Macro\n\tKeystrokes: 'x^[c'\n"},
    };
};

TEST_F(HostileInputs, AtATerminalTheirControlBytesShowInCaretNotation)
{
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.what);
        const terminal_result result =
            run_at_terminal(BINDLIST_PATH, c.args, dir.path().string(), 15000, {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.received, with_crlf(banner + c.visible));
        EXPECT_TRUE(WIFEXITED(result.wait_status) && WEXITSTATUS(result.wait_status) == report_ran)
            << result.wait_status;
    }
}

// A terminal that does not decode UTF-8 takes every byte of 0x80-0x9F for a
// C1 control, 0x9B for CSI: U+201B (e2 80 9b) may not reach it whole.
TEST_F(HostileInputs, AtATerminalOfAnotherCharacterSetEveryC1ByteShows)
{
    key_set_image image;
    image.bindings.push_back({0x3B00, 0, 0, 2, add_pool_text(image, "q\xe2\x80\x9bq \xc3\xa9")});
    dir.write("c1\xe2\x80\x9b.set", key_set_bytes(image));
    const std::string raw = "Table Info of [c1\xe2\x80\x9b.set]\n" + field("f1") + "SKRIB: 'q\xe2\x80\x9bq \xc3\xa9'\n";
    const std::string latin = "Table Info of [c1\xe2M-^@M-^[.set]\n" + field("f1") + "SKRIB: 'q\xe2M-^@M-^[q \xc3\xa9'\n";
    struct row {
        std::vector<std::string> environment;
        std::string shown;
    };
    const std::vector<row> rows = {
        {{"LC_ALL=C"}, latin},
        {{"LC_ALL=", "LC_CTYPE=", "LANG=C"}, latin},
        {{"LC_ALL=", "LC_CTYPE=", "LANG="}, latin},
        {{"LC_ALL=", "LC_CTYPE=", "LANG=de_DE.ISO-8859-1"}, latin},
        {{"LC_ALL=", "LC_CTYPE=en_US.utf8", "LANG=C"}, raw},
        {{"LC_ALL=C.UTF-8", "LANG=C"}, raw},
        {{"LC_ALL=", "LC_CTYPE=", "LANG=sr_RS.UTF-8@latin"}, raw},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.environment));
        const terminal_result result =
            run_at_terminal(BINDLIST_PATH, {"c1\xe2\x80\x9b.set"}, dir.path().string(), 15000, r.environment);
        EXPECT_EQ(result.received, with_crlf(banner + r.shown));
    }
    // Through a pipe the bytes stay as they are under every locale.
    program_run how;
    how.args = {"c1\xe2\x80\x9b.set"};
    how.working_directory = dir.path().string();
    run_options options;
    options.environment = {"LC_ALL=C"};
    EXPECT_EQ(run_program(BINDLIST_PATH, how, options).printed, banner + raw);
}

// The line that says why a listing ended names the file as the heading does.
TEST_F(HostileInputs, AFailureLineShowsTheNameVisiblyAtATerminal)
{
    const terminal_result result =
        run_at_terminal(BINDLIST_PATH, {"\x1b[2Jgone.set"}, dir.path().string(), 15000, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(result.received, with_crlf(banner + "Table Info of [^[[2Jgone.set]\n" +
                                         failure_line("^[[2Jgone.set", no_such_file)));
    EXPECT_TRUE(WIFEXITED(result.wait_status) && WEXITSTATUS(result.wait_status) == file_unusable)
        << result.wait_status;
}

TEST_F(HostileInputs, ThroughAPipeEveryByteStaysAsItIs)
{
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.what);
        const program_result result = run(c.args);
        EXPECT_EQ(result.printed, banner + c.raw);
        EXPECT_EQ(result.exit_status, report_ran);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
