// The built bindlist's new options: --help, --version, usage errors, "--", and the old forms kept beside them.
#include <string>
#include <vector>

#include "bindlist_run.h"
#include "tool_version.h"

namespace {

using namespace std::string_literals;

class BindlistOptions : public Bindlist {
protected:
    void SetUp() override
    {
        const std::string table = key_set_bytes(one_binding_table());
        for (const char* name : {"t.set", "-x", "--colour", "-sx", "--json", "--html", "--help", "--version", "--", "-s"})
            dir.write(name, table);
        dir.write("k.key", single_key_text({15104, 0, 0, 0, 10011}));
        dir.write("tq.exe", table);
    }

    const std::string listing = field("f1") + "Function: 'help'\n";
};

TEST_F(BindlistOptions, HelpAndVersionWinAndOpenNoFile)
{
    const std::string version_line = "bindlist (Tarvo tools) "s + tools_version + "\n";
    struct row {
        std::vector<std::string> args;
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
            EXPECT_EQ(result.out.rfind("Usage: bindlist", 0), 0u) << result.out;
            EXPECT_EQ(result.out.find("Tarvo 3.10"), std::string::npos);  // no credit lines
        } else {
            EXPECT_EQ(result.out, version_line);
        }
    }
    EXPECT_NE(std::string(tools_version).find('.'), std::string::npos);
}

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
    const program_result help = run({"--help"});
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const program_result result = run(r.args);
        EXPECT_EQ(result.exit_status, wrong_arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, r.line + help.out);
    }
}

TEST_F(BindlistOptions, OldFormsAndFilesNamedLikeOptions)
{
    const std::string single = "\n" + field("f1") + "Function: 'quit'\n";
    struct row {
        std::vector<std::string> args;
        std::string after_banner;
        int status;
    };
    const std::vector<row> rows = {
        {{"-x"}, "Table Info of [-x]\n" + listing, report_ran},
        {{"--colour"}, "Table Info of [--colour]\n" + listing, report_ran},
        {{"-sx"}, "Table Info of [-sx]\n" + listing, report_ran},
        {{"./--json"}, "Table Info of [./--json]\n" + listing, report_ran},
        {{"--", "--json"}, "Table Info of [--json]\n" + listing, report_ran},
        {{"--", "--help"}, "Table Info of [--help]\n" + listing, report_ran},
        {{"--", "-s"}, "Table Info of [-s]\n" + listing, report_ran},
        {{"./--"}, "Table Info of [./--]\n" + listing, report_ran},
        {{"--", "--"}, "Table Info of [--]\n" + listing, report_ran},
        {{"-s", "--", "k.key"}, "Single Key Save of [k.key]\n" + single, report_ran},
        {{"--"}, usage, wrong_arguments},  // "--" is no file name any more
        {{"t.set", "-s"}, usage, wrong_arguments},
        {{"-s", "--"}, "", wrong_arguments},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        expect_run(r.args, r.after_banner, r.status);
    }
}

TEST_F(BindlistOptions, JsonOptionStandsAnywhereBeforeTheEnd)
{
    const program_result before = run_document({"--json", "--", "--html"});
    EXPECT_EQ(before.exit_status, report_ran);
    EXPECT_EQ(before.err, "");
    EXPECT_EQ(before.out.rfind("{\n  \"file\": \"--html\",", 0), 0u) << before.out;
    const program_result after = run({"--html", "--json"});  // both are options: a usage error
    EXPECT_EQ(after.exit_status, wrong_arguments);
    const program_result behind = run_document({"t.set", "--json"});
    EXPECT_EQ(behind.exit_status, report_ran);
    EXPECT_EQ(behind.out.rfind("{\n  \"file\": \"t.set\",", 0), 0u) << behind.out;
}

}  // namespace
