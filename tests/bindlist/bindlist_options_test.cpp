// The built bindlist's new options: --help, --version, usage errors, "--", and the old forms kept beside them.
#include <string>
#include <vector>

#include "bindlist_run.h"
#include "tool_version.h"

namespace {

using namespace std::string_literals;

// Gives the tests a directory where words that look like options are also names of real files. A
// program that took such a word for a file would print a listing instead of the expected answer,
// so the mistake shows.
class BindlistOptions : public Bindlist {
protected:
    void SetUp() override
    {
        // One table serves for the files named below, so their listings differ only in the name in
        // the heading.
        const std::string table = key_set_bytes(one_binding_table());
        for (const char* name : {"t.set", "-x", "--colour", "-sx", "--json", "--html", "--help", "--version", "--", "-s"})
            dir.write(name, table);
        // 15104 is 0x3B00, the key listed as f1. The function 10011 is listed as 'quit' where the
        // table has 'help', so the output tells which of the two kinds of file was read.
        dir.write("k.key", single_key_text({15104, 0, 0, 0, 10011}));
        dir.write("tq.exe", table);
    }

    // What follows the heading line for a file that holds the table from SetUp.
    const std::string listing = field("f1") + "Function: 'help'\n";
    // The second and last line of standard error after a usage error or an unknown option; the
    // tests join it to the first line and compare the whole.
    const std::string try_help = "Try 'bindlist --help' for more information.\n";
};

// Help wins over version in either order, and both win over what would otherwise be an error:
// --json with --html, two files, or -s without a name. No file called "missing" is written, yet
// that row must succeed with nothing on standard error.
TEST_F(BindlistOptions, HelpAndVersionWinAndOpenNoFile)
{
    // The s suffix makes the first operand a std::string, so + joins text even if tools_version is
    // a plain character array.
    const std::string version_line = "bindlist (Tarvo tools) "s + tools_version + "\n";
    struct row {
        std::vector<std::string> args;
        // True when the usage text must come out, false when the version line must.
        bool help;
    };
    const std::vector<row> rows = {
        {{"--help"}, true},
        {{"t.set", "--help"}, true},
        {{"--version", "--help"}, true},
        {{"--json", "--html", "a", "b", "--help"}, true},
        {{"-s", "--help"}, true},
        {{"--help", "--", "--version"}, true},
        {{"--version"}, false},
        {{"--json", "--html", "--version"}, false},
        {{"-s", "--version", "k.key"}, false},
        {{"missing", "--version"}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const program_result result = run(r.args);
        EXPECT_EQ(result.exit_status, report_ran);
        EXPECT_EQ(result.err, "");
        if (r.help) {
            for (const char* option : {"--json", "--html", "--help", "--version", "-s", "--"})
                EXPECT_NE(result.out.find(option), std::string::npos) << option;
            // With a start position of 0, rfind matches only at the very beginning, so nothing may
            // come before the usage line.
            EXPECT_EQ(result.out.rfind("Usage: bindlist", 0), 0u) << result.out;
            EXPECT_EQ(result.out.find("Tarvo 3.10"), std::string::npos);  // no credit lines
        } else {
            // Compared whole: the version stands alone, without a banner.
            EXPECT_EQ(result.out, version_line);
        }
    }
    // The comparison above builds its line from the same constant and would hold for an empty one
    // too, so the constant itself must at least contain a dot.
    EXPECT_NE(std::string(tools_version).find('.'), std::string::npos);
}

// The files named here exist, so the errors come from the arguments alone. In the last row --json
// is still an option after -S and not its file name, though SetUp wrote a file called --json.
TEST_F(BindlistOptions, WrongCombinationsAreUsageErrors)
{
    struct row {
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<row> rows = {
        {{"--json", "--html", "t.set"}, "bindlist: --json and --html cannot be used together\n"},
        {{"t.set", "--html", "--json"}, "bindlist: --json and --html cannot be used together\n"},
        {{"--json"}, "bindlist: no file named\n"},
        {{"--json", "--"}, "bindlist: no file named\n"},
        {{"--json", "t.set", "k.key"}, "bindlist: one file at a time\n"},
        {{"--json", "-s", "k.key", "t.set"}, "bindlist: -s takes one single-key file, not more\n"},
        {{"--json", "-s"}, "bindlist: -s needs the name of a single-key file\n"},
        {{"-S", "--json"}, "bindlist: -s needs the name of a single-key file\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const program_result result = run(r.args);
        EXPECT_EQ(result.exit_status, wrong_arguments);
        // The arguments are judged before anything is printed, so not even the banner appears.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, r.line + try_help);
    }
}

// A word with a single dash that is not exactly -s is a file name, so -sx is listed. A leading ./
// or an earlier -- turns a word of two dashes into a name, and of two -- the second is the file.
TEST_F(BindlistOptions, OldFormsAndFilesNamedLikeOptions)
{
    // Unlike a table's listing, a single-key report has an empty line between its heading and its
    // fields.
    const std::string single = "\n" + field("f1") + "Function: 'quit'\n";
    struct row {
        std::vector<std::string> args;
        std::string after_banner;
        int status;
    };
    const std::vector<row> rows = {
        {{"-x"}, "Table Info of [-x]\n" + listing, report_ran},
        {{"./--colour"}, "Table Info of [./--colour]\n" + listing, report_ran},
        {{"--", "--colour"}, "Table Info of [--colour]\n" + listing, report_ran},
        {{"-sx"}, "Table Info of [-sx]\n" + listing, report_ran},
        {{"./--json"}, "Table Info of [./--json]\n" + listing, report_ran},
        {{"--", "--json"}, "Table Info of [--json]\n" + listing, report_ran},
        {{"--", "--help"}, "Table Info of [--help]\n" + listing, report_ran},
        {{"--", "-s"}, "Table Info of [-s]\n" + listing, report_ran},
        {{"./--"}, "Table Info of [./--]\n" + listing, report_ran},
        {{"--", "--"}, "Table Info of [--]\n" + listing, report_ran},
        {{"-s", "--", "k.key"}, "Single Key Save of [k.key]\n" + single, report_ran},
        {{"--"}, usage, wrong_arguments},  // "--" ends the options: it is no file name
        {{"t.set", "-s"}, usage, wrong_arguments},
        {{"-s", "--"}, "", wrong_arguments},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        expect_run(r.args, r.after_banner, r.status);
    }
}

// Before "--", a word of two dashes that is no option is named, in every
// form, and nothing is opened: a file of that name exists here.
TEST_F(BindlistOptions, UnknownOptionsAreNamedInEveryForm)
{
    // The word field is the one the message must quote. An option with a value attached, as in
    // --json=yes, counts as unknown and is quoted whole, and so does a word of three dashes.
    struct row {
        std::vector<std::string> args;
        std::string word;
    };
    const std::vector<row> rows = {
        {{"--colour"}, "--colour"},
        {{"--colour", "t.set"}, "--colour"},
        {{"t.set", "--colour"}, "--colour"},
        {{"-s", "--colour"}, "--colour"},
        {{"-s", "k.key", "--bogus"}, "--bogus"},
        {{"--json", "--bogus", "t.set"}, "--bogus"},
        {{"--html", "t.set", "--jsonx"}, "--jsonx"},
        {{"--json", "--html", "--bogus"}, "--bogus"},  // named before the wrong combination
        {{"--bogus", "--colour", "t.set"}, "--bogus"},  // the first of them
        {{"--json=yes", "t.set"}, "--json=yes"},
        {{"---", "t.set"}, "---"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const program_result result = run(r.args);
        EXPECT_EQ(result.exit_status, wrong_arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "bindlist: unknown option '" + r.word + "'\n" + try_help);
    }
    // --help and --version still answer: they are what the reader needs.
    EXPECT_EQ(run({"--colour", "--help"}).exit_status, report_ran);
    // The unknown word comes before --help above and after --version here: its place makes no
    // difference.
    EXPECT_EQ(run({"--version", "--colour"}).exit_status, report_ran);
}

// A name that could be a mistyped option, when no such file exists, says
// where the options are; one that exists is listed like any other file.
TEST_F(BindlistOptions, MissingFilesNamedLikeOptionsPointToTheHelp)
{
    // Follows the usual reason on the same line when the name has a dash and something after it. A
    // lone dash and a plain h get the reason without it.
    const std::string hint = " (for the options, see bindlist --help)";
    struct row {
        std::vector<std::string> args;
        std::string after_banner;
        std::string err;
    };
    const std::vector<row> rows = {
        {{"-h"}, "Table Info of [-h]\n", failure_line("-h", no_such_file + hint)},
        {{"-help"}, "Table Info of [-help]\n", failure_line("-help", no_such_file + hint)},
        {{"--", "--bogus"}, "Table Info of [--bogus]\n", failure_line("--bogus", no_such_file + hint)},
        {{"-s", "-v"}, "Single Key Save of [-v]\n", failure_line("-v", no_such_file + hint)},
        {{"-"}, "Table Info of [-]\n", failure_line("-", no_such_file)},
        {{"h"}, "Table Info of [h]\n", failure_line("h", no_such_file)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        // These words are file names, not usage errors: the heading is already printed when
        // opening fails, and the status is that of an unusable file.
        expect_run(r.args, r.after_banner, file_unusable, r.err);
    }
}

// The help is read at a terminal of 80 columns: it names every option and
// status, shows examples and says where more is.
TEST_F(BindlistOptions, HelpNamesEveryOptionAndStatusWithinSeventyNineColumns)
{
    const program_result result = run({"--help"});
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string& help = result.out;
    // The blanks around -- and the status numbers make the search find their own entries in the
    // help, and not the start of --json or a digit inside other text.
    for (const char* part : {"-s, -S", "--json", "--html", "--help", "--version", "  --  ", "Exit status:", "  0  ",
                             "  1  ", "  2  ", "Examples:", "  bindlist examples/sample.set\n"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_TRUE(help.ends_with("\nSee bindlist(1) for more.\n")) << help;
    std::size_t start = 0;
    // Measures the text between line feeds. For "ab\ncd\n" start goes 0, 3, 6 and both lengths are
    // 2.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    // Text after the last line feed would escape the loop unmeasured; start reaches the size only
    // when there is none.
    EXPECT_EQ(start, help.size());
}

TEST_F(BindlistOptions, JsonOptionStandsAnywhereBeforeTheEnd)
{
    // After -- the word --html names the file SetUp wrote, so it neither conflicts with --json nor
    // asks for a page.
    const program_result before = run_document({"--json", "--", "--html"});
    EXPECT_EQ(before.exit_status, report_ran);
    EXPECT_EQ(before.err, "");
    EXPECT_EQ(before.out.rfind("{\n  \"file\": \"--html\",", 0), 0u) << before.out;
    const program_result after = run({"--html", "--json"});  // both are options: a usage error
    EXPECT_EQ(after.exit_status, wrong_arguments);
    // The option also counts when it comes after the file name.
    const program_result behind = run_document({"t.set", "--json"});
    EXPECT_EQ(behind.exit_status, report_ran);
    EXPECT_EQ(behind.out.rfind("{\n  \"file\": \"t.set\",", 0), 0u) << behind.out;
}

}  // namespace
