// parse_command_line: the option words wherever they stand before "--", the operands, and every wrong combination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optctl_command_line.h"

namespace {

optctl_command parse(const std::vector<std::string>& words)
{
    std::vector<const char*> args;
    for (const std::string& word : words)
        args.push_back(word.c_str());
    return parse_command_line(args);
}

std::string joined(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words)
        line += "[" + word + "] ";
    return line;
}

TEST(CommandLine, OldFormsKeepTheMenuForTheirFirstOperand)
{
    struct menu_case {
        std::vector<std::string> words;
        std::string target;
    };
    const std::vector<menu_case> cases = {
        {{}, "tq.exe"},
        {{"ed.exe"}, "ed.exe"},
        {{"ed.exe", "extra", "-x"}, "ed.exe"},
        {{"-x"}, "-x"},
        {{"-help"}, "-help"},
        {{"./--colour"}, "./--colour"},
        {{"--", "--colour"}, "--colour"},
        {{"-s", "x"}, "-s"},
        {{""}, ""},
        // "--" ends the options; a file of that name is "./--".
        {{"--"}, "tq.exe"},
        {{"--", "--help"}, "--help"},
        {{"--", "--", "x"}, "--"},
        {{"ed.exe", "--", "--version"}, "ed.exe"},
        {{"./--"}, "./--"},
    };
    for (const menu_case& c : cases) {
        SCOPED_TRACE(joined(c.words));
        const optctl_command command = parse(c.words);
        EXPECT_EQ(command.mode, command_mode::menu);
        EXPECT_EQ(command.target, c.target);
    }
}

TEST(CommandLine, HelpWinsOverEverythingThenVersion)
{
    struct precedence_case {
        std::vector<std::string> words;
        command_mode mode;
    };
    const std::vector<precedence_case> cases = {
        {{"--help"}, command_mode::help},
        {{"tq.exe", "--help"}, command_mode::help},
        {{"--version", "--help"}, command_mode::help},
        {{"--get", "--set", "x", "--dry-run", "a", "b", "c", "--help"}, command_mode::help},
        {{"--set", "--help"}, command_mode::help},
        {{"--set", "A=+1", "--help"}, command_mode::help},
        {{"--version"}, command_mode::version},
        {{"a", "b", "--version"}, command_mode::version},
        {{"--get", "--set", "x", "--version"}, command_mode::version},
        {{"--dry-run", "--version"}, command_mode::version},
        {{"--set", "--version", "--set", "bucket_size=4096"}, command_mode::version},
        {{"--version", "--", "--help"}, command_mode::version},
        {{"--bogus", "--help"}, command_mode::help},
        {{"--version", "--bogus"}, command_mode::version},
        {{"--", "--help", "--version"}, command_mode::menu},
    };
    for (const precedence_case& c : cases) {
        SCOPED_TRACE(joined(c.words));
        EXPECT_EQ(parse(c.words).mode, c.mode);
    }
}

TEST(CommandLine, GetTakesANameBeforeTheEndOfOptionsAndAFile)
{
    struct get_case {
        std::vector<std::string> words;
        std::optional<std::size_t> row;
        std::string target;
    };
    const std::vector<get_case> cases = {
        {{"--get"}, std::nullopt, "tq.exe"},
        {{"--get", "bucket_count"}, 1, "tq.exe"},
        {{"skrib_functions", "--get"}, 4, "tq.exe"},
        {{"--get", "ed.exe"}, std::nullopt, "ed.exe"},
        {{"--get", "A"}, std::nullopt, "A"},
        {{"--get", "--", "bucket_size"}, std::nullopt, "bucket_size"},
        {{"--get", "skrib_variables", "ed.exe"}, 3, "ed.exe"},
        {{"--get", "--", "-x"}, std::nullopt, "-x"},
        {{"--get", "--", "skrib_stack_size", "bucket_size"}, 2, "bucket_size"},
    };
    for (const get_case& c : cases) {
        SCOPED_TRACE(joined(c.words));
        const optctl_command command = parse(c.words);
        ASSERT_EQ(command.mode, command_mode::get);
        EXPECT_EQ(command.get_row, c.row);
        EXPECT_EQ(command.target, c.target);
    }
}

TEST(CommandLine, SetTakesTheNextWordAsItsAssignmentAndOneFile)
{
    // The command's texts are views into the words, which must outlive it.
    const std::vector<std::string> words = {"--set", "skrib_functions=-1", "ed.exe", "--dry-run", "--set",
                                            "bucket_size=8192"};
    const optctl_command command = parse(words);
    ASSERT_EQ(command.mode, command_mode::set);
    EXPECT_TRUE(command.dry_run);
    EXPECT_EQ(command.target, "ed.exe");
    ASSERT_EQ(command.assignment_count, 2u);
    EXPECT_EQ(command.assignments[0].row, 4u);
    EXPECT_EQ(command.assignments[0].value, -1);
    EXPECT_EQ(command.assignments[1].row, 0u);
    EXPECT_EQ(command.assignments[1].value, 8192);

    const std::vector<std::string> plain_words = {"--set", "bucket_count=2048"};
    const optctl_command plain = parse(plain_words);
    ASSERT_EQ(plain.mode, command_mode::set);
    EXPECT_FALSE(plain.dry_run);
    EXPECT_EQ(plain.target, "tq.exe");
    // What follows "--" is the file, whatever it looks like.
    EXPECT_EQ(parse({"--set", "bucket_count=2048", "--", "--dry-run"}).target, "--dry-run");
    EXPECT_FALSE(parse({"--set", "bucket_count=2048", "--", "--dry-run"}).dry_run);
}

TEST(CommandLine, WrongCombinationsAreUsageErrors)
{
    struct usage_case {
        std::vector<std::string> words;
        command_problem problem;
    };
    const std::vector<usage_case> cases = {
        {{"--get", "--set", "bucket_size=4096"}, command_problem::get_with_set},
        {{"--set", "bucket_size=4096", "--get"}, command_problem::get_with_set},
        {{"--dry-run"}, command_problem::dry_run_without_set},
        {{"--get", "--dry-run"}, command_problem::dry_run_without_set},
        {{"tq.exe", "--dry-run"}, command_problem::dry_run_without_set},
        {{"--set"}, command_problem::set_without_assignment},
        {{"--set", "--dry-run"}, command_problem::set_without_assignment},
        {{"--set", "--", "bucket_size=4096"}, command_problem::set_without_assignment},
        // No option word is ever taken for an assignment.
        {{"--set", "--get"}, command_problem::get_with_set},
        {{"--set", "--set", "bucket_size=4096"}, command_problem::set_without_assignment},
        {{"--set", "bucket_size=4096", "--set"}, command_problem::set_without_assignment},
        {{"--get", "bucket_size", "a.exe", "b.exe"}, command_problem::too_many_get_operands},
        {{"--get", "a", "b", "--", "c"}, command_problem::too_many_get_operands},
        {{"--set", "bucket_size=4096", "a.exe", "b.exe"}, command_problem::too_many_set_operands},
        {{"--set", "bucket_size=4096", "a.exe", "--", "b.exe"}, command_problem::too_many_set_operands},
        // A usage error comes before any assignment is judged.
        {{"--set", "A=+1", "a.exe", "b.exe"}, command_problem::too_many_set_operands},
        // A word of two dashes before "--" that is no option, in every form; the first is named.
        {{"--colour"}, command_problem::unknown_option},
        {{"--HELP", "tq.exe"}, command_problem::unknown_option},
        {{"--get=bucket_size"}, command_problem::unknown_option},
        {{"tq.exe", "--bogus"}, command_problem::unknown_option},
        {{"--get", "--bogus"}, command_problem::unknown_option},
        {{"--set", "bucket_size=4096", "---"}, command_problem::unknown_option},
        {{"--get", "--set", "x", "--bogus"}, command_problem::unknown_option},
        {{"--set", "A=+1", "--bogus", "--colour"}, command_problem::unknown_option},
    };
    for (const usage_case& c : cases) {
        SCOPED_TRACE(joined(c.words));
        const optctl_command command = parse(c.words);
        EXPECT_EQ(command.mode, command_mode::usage_error);
        EXPECT_EQ(command.problem, c.problem);
    }
    EXPECT_EQ(parse({"--set", "A=+1", "--bogus", "--colour"}).subject, "--bogus");
    // The word after --set is its assignment, whatever it looks like.
    EXPECT_EQ(parse({"--set", "--bogus"}).problem, command_problem::bad_assignment);
}

TEST(CommandLine, BadAssignmentsAndNamesAreRefusedNamingThem)
{
    struct refusal_case {
        std::vector<std::string> words;
        command_problem problem;
        std::string subject;
        assignment_fault fault;
    };
    const std::vector<refusal_case> cases = {
        {{"--set", "A=4096"}, command_problem::bad_assignment, "A=4096", assignment_fault::unknown_name},
        {{"--set", "bucket_size=+4096"}, command_problem::bad_assignment, "bucket_size=+4096",
         assignment_fault::not_a_number},
        {{"--set", "bucket_size"}, command_problem::bad_assignment, "bucket_size", assignment_fault::no_equals_sign},
        {{"--set", "bucket_size=70000"}, command_problem::bad_assignment, "bucket_size=70000",
         assignment_fault::beyond_a_word},
        {{"--set", "bucket_size=4096", "--set", "bucket_size=4096"}, command_problem::repeated_option,
         "bucket_size=4096", assignment_fault::none},
        // Every form first, then names and repeats, each in the order given.
        {{"--set", "x=1", "--set", "bucket_size=1x", "--set", "bucket_size="}, command_problem::bad_assignment,
         "bucket_size=1x", assignment_fault::not_a_number},
        {{"--set", "bucket_size=1", "--set", "x=1", "--set", "bucket_size=2"}, command_problem::bad_assignment, "x=1",
         assignment_fault::unknown_name},
        {{"--set", "bucket_size=1", "--set", "bucket_size=2", "--set", "x=1"}, command_problem::repeated_option,
         "bucket_size=2", assignment_fault::none},
        {{"--get", "bucket", "tq.exe"}, command_problem::unknown_get_name, "bucket", assignment_fault::none},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(joined(c.words));
        const optctl_command command = parse(c.words);
        EXPECT_EQ(command.mode, command_mode::refused);
        EXPECT_EQ(command.problem, c.problem);
        EXPECT_EQ(command.subject, c.subject);
        EXPECT_EQ(command.fault, c.fault);
    }
}

// Each option once, however many words there are.
TEST(CommandLine, SetHoldsAtMostFiveAssignments)
{
    std::vector<std::string> words;
    for (const char* name : {"bucket_size", "bucket_count", "skrib_stack_size", "skrib_variables", "skrib_functions"})
        words.insert(words.end(), {"--set", std::string(name) + "=1"});
    EXPECT_EQ(parse(words).assignment_count, 5u);
    words.insert(words.end(), {"--set", "bucket_size=2"});
    EXPECT_EQ(parse(words).problem, command_problem::repeated_option);
}

}  // namespace
