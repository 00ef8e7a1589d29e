// What bindlist's arguments ask for: the new options wherever they stand, the switch, "--", and every old form as it was.
#include "command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Words are laid out as main would receive them, parsed, and the resulting command checked against
// tables of expectations. One table covers reports with their form, mode and file, the next covers
// which action wins when words compete, and the last test covers the reason and word of a usage
// error. The command may point into the strings of args, so the caller keeps them alive for as
// long as it reads those fields.
bindlist_command parsed(const std::vector<std::string>& args)
{
    std::vector<const char*> argv = {"bindlist"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // The array ends in a null pointer as main's does, and the count leaves it out: for "--json"
    // and "t.set" the array has four entries and the count is 3.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(argv.size() - 1), argv.data());
}

TEST(CommandLine, ReportsChooseTheirFormModeAndFile)
{
    struct row {
        std::vector<std::string> args;
        report_form form;
        file_mode mode;
        std::string file;
    };
    // A switch counts only as the first word beside the form options and before "--". So "-s" "-s"
    // reads the file "-s" as a single-key file, while "--" "-s" reads it as a table. A word with
    // one dash that is not the switch, such as "-x" or "-sx", is a file name, and so are "-" and
    // the empty word.
    const std::vector<row> rows = {
        {{"t.set"}, report_form::listing, file_mode::table, "t.set"},
        {{"-x"}, report_form::listing, file_mode::table, "-x"},
        {{"--", "--colour"}, report_form::listing, file_mode::table, "--colour"},
        {{"-sx"}, report_form::listing, file_mode::table, "-sx"},
        {{"./--jsonx"}, report_form::listing, file_mode::table, "./--jsonx"},
        {{"-"}, report_form::listing, file_mode::table, "-"},
        {{""}, report_form::listing, file_mode::table, ""},
        {{"./--json"}, report_form::listing, file_mode::table, "./--json"},
        {{"--", "--json"}, report_form::listing, file_mode::table, "--json"},
        {{"--", "-s"}, report_form::listing, file_mode::table, "-s"},
        {{"--", "--"}, report_form::listing, file_mode::table, "--"},
        {{"-s", "k.key"}, report_form::listing, file_mode::single_key, "k.key"},
        {{"-S", "k.key"}, report_form::listing, file_mode::single_key, "k.key"},
        {{"-s", "--", "-s"}, report_form::listing, file_mode::single_key, "-s"},
        {{"-s", "-s"}, report_form::listing, file_mode::single_key, "-s"},
        {{"--json", "t.set"}, report_form::json, file_mode::table, "t.set"},
        {{"t.set", "--json"}, report_form::json, file_mode::table, "t.set"},
        {{"--json", "-s", "k.key"}, report_form::json, file_mode::single_key, "k.key"},
        {{"-S", "k.key", "--json"}, report_form::json, file_mode::single_key, "k.key"},
        {{"-s", "--json", "k.key"}, report_form::json, file_mode::single_key, "k.key"},
        {{"--json", "--", "--html"}, report_form::json, file_mode::table, "--html"},
        {{"--json", "--json", "t.set"}, report_form::json, file_mode::table, "t.set"},
        {{"--html", "t.set"}, report_form::html, file_mode::table, "t.set"},
        {{"--html", "-s", "k.key"}, report_form::html, file_mode::single_key, "k.key"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const bindlist_command command = parsed(r.args);
        // Form, mode and file are compared only once the action is a report; any other action ends
        // the test at that row, leaving later rows unchecked.
        ASSERT_EQ(command.action, command_action::report);
        EXPECT_EQ(command.form, r.form);
        EXPECT_EQ(command.mode, r.mode);
        // The file is still readable here because its characters belong to the row, not to the
        // array built inside parsed.
        EXPECT_EQ(command.file, r.file);
    }
}

TEST(CommandLine, HelpWinsThenVersionThenUsageErrors)
{
    struct row {
        std::vector<std::string> args;
        command_action action;
    };
    // The number of names left after the options decides the old forms' answers: without the
    // switch, none or two give old_usage; with it, the same counts give old_switch_count. Adding a
    // form option turns the same mistake into a usage_error, so "-s" alone is old_switch_count but
    // "--json" "-s" is a usage_error.
    const std::vector<row> rows = {
        {{"--help"}, command_action::help},
        {{"t.set", "--help"}, command_action::help},
        {{"--version", "--help"}, command_action::help},
        {{"--json", "--html", "a", "b", "--help"}, command_action::help},
        {{"-s", "--help"}, command_action::help},
        {{"--version"}, command_action::version},
        {{"--json", "--html", "--version"}, command_action::version},
        {{"a", "b", "--version"}, command_action::version},
        // After "--" they are names.
        {{"--", "--help"}, command_action::report},
        {{"--json", "--", "--version"}, command_action::report},
        {{"-s", "--", "--help"}, command_action::report},
        // Unknown options, in the old forms as in the new; --help and --version still answer.
        {{"--colour"}, command_action::usage_error},
        {{"--colour", "t.set"}, command_action::usage_error},
        {{"-s", "--colour"}, command_action::usage_error},
        {{"--json", "t.set", "--jsonx"}, command_action::usage_error},
        {{"--bogus", "--help"}, command_action::help},
        {{"--bogus", "--version"}, command_action::version},
        // Wrong combinations of the new forms.
        {{"--json", "--html", "t.set"}, command_action::usage_error},
        {{"--json"}, command_action::usage_error},
        {{"--json", "--"}, command_action::usage_error},
        {{"--json", "a", "b"}, command_action::usage_error},
        {{"--json", "-s"}, command_action::usage_error},
        {{"--html", "-S"}, command_action::usage_error},
        {{"--json", "-s", "a", "b"}, command_action::usage_error},
        {{"--html", "a", "--", "b"}, command_action::usage_error},
        // The old forms' own answers.
        {{}, command_action::old_usage},
        {{"--"}, command_action::old_usage},
        {{"a", "b"}, command_action::old_usage},
        {{"a", "-s"}, command_action::old_usage},
        {{"-s"}, command_action::old_switch_count},
        {{"-s", "a", "b"}, command_action::old_switch_count},
        {{"-S", "--"}, command_action::old_switch_count},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const bindlist_command command = parsed(r.args);
        EXPECT_EQ(command.action, r.action);
        // This checks both directions: a usage error must carry a reason, and every other action,
        // the old forms' answers included, must leave it null.
        EXPECT_EQ(command.reason != nullptr, r.action == command_action::usage_error);
    }
}

TEST(CommandLine, AnUnknownOptionIsNamedFirstOfAll)
{
    // The command points into its arguments, which must outlive it.
    const std::vector<std::string> args = {"--json", "--html", "--bogus", "-s", "--colour"};
    // Two mistakes compete here, the clash of "--json" with "--html" and the unknown options. The
    // unknown option wins although it stands later, and of the two unknown ones the first,
    // "--bogus", is named rather than "--colour".
    const bindlist_command command = parsed(args);
    ASSERT_EQ(command.action, command_action::usage_error);
    EXPECT_STREQ(command.reason, "unknown option");
    EXPECT_STREQ(command.word, "--bogus");
    // A clash of two forms is a usage error with no single word to blame, so word stays null. The
    // argument list here is a temporary, which is enough because the pointer is only compared, not
    // followed.
    EXPECT_EQ(parsed({"--json", "--html", "t.set"}).word, nullptr);
}

}  // namespace
