// The built bindset end to end: its command line, the round trip of the samples, its errors with OUTPUT untouched, and diff.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr int done = 0;
constexpr int input_error = 1;
constexpr int differ = 1;
constexpr int usage = 2;
constexpr int trouble = 2;

std::string sample(const std::string& name)
{
    return std::string(PROJECT_SOURCE_PATH) + "/examples/" + name;
}

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

class Bindset : public testing::Test {
protected:
    program_result run(const std::vector<std::string>& args, const std::string& input = "")
    {
        program_run how;
        how.args = args;
        how.input = input;
        how.working_directory = dir.path().string();
        run_options options;
        options.output_line_ends_plain = true;
        return run_program(BINDSET_PATH, how, options);
    }

    program_result bindlist(const std::vector<std::string>& args)
    {
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        return run_program(BINDLIST_PATH, how);
    }

    temp_dir dir;
};

TEST_F(Bindset, AWrongCommandLineIsOneLineAndTheUsageOnStandardError)
{
    struct usage_case {
        std::vector<std::string> args;
        std::string first_line;
    };
    const std::vector<usage_case> cases = {
        {{}, "bindset: a command is missing: decompile, compile, check or diff"},
        {{"list", "t.set"}, "bindset: unknown command: the first word is decompile, compile, check or diff"},
        {{"compile", "t.keys"}, "bindset: compile writes only where -o OUTPUT says (-o - for standard output)"},
        {{"compile", "-o"}, "bindset: -o needs the name of the output, or - for standard output"},
        {{"decompile", "-x", "t.set"}, "bindset: unknown option '-x'"},
        {{"decompile", "-o", "u.set", "t.set"}, "bindset: unknown option '-o'"},
        {{"decompile", "a.set", "b.set"}, "bindset: one file only: more than one operand"},
        {{"check"}, "bindset: the file is missing"},
        {{"diff", "a.set"}, "bindset: diff compares two files: A or B is missing"},
        {{"diff", "a", "b", "c"}, "bindset: diff compares two files: more than two operands"},
    };
    for (const usage_case& c : cases) {
        SCOPED_TRACE(c.first_line);
        const program_result result = run(c.args);
        EXPECT_EQ(result.exit_status, usage);
        EXPECT_EQ(first_line(result.err), c.first_line);
        EXPECT_NE(result.err.find("\nUsage: bindset decompile [-s] [--] FILE\n"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(Bindset, HelpAndVersionGoToStandardOutput)
{
    const program_result version = run({"--version"});
    EXPECT_EQ(version.out, "bindset (Tarvo tools) " TARVO_TOOLS_VERSION "\n");
    EXPECT_EQ(version.exit_status, done);
    const program_result help = run({"--help"});
    EXPECT_EQ(help.exit_status, done);
    EXPECT_TRUE(help.out.starts_with("Usage: bindset decompile [-s] [--] FILE\n"));
    EXPECT_TRUE(help.out.ends_with("See bindset(1) and tarvo-keyset(5) for more.\n"));
    EXPECT_EQ(help.err, "");
}

TEST_F(Bindset, TheSamplesDecompileToNamesAloneAndCompileBackByteForByte)
{
    struct sample_case {
        std::string file;
        std::vector<std::string> form;
    };
    const std::vector<sample_case> cases = {
        {"sample.set", {}},      {"function.key", {"-s"}}, {"macro.key", {"-s"}},
        {"recorded.key", {"-s"}}, {"skrib.key", {"-s"}},
    };
    for (const sample_case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> decompile = {"decompile"};
        decompile.insert(decompile.end(), c.form.begin(), c.form.end());
        decompile.push_back(sample(c.file));
        const program_result source = run(decompile);
        ASSERT_EQ(source.exit_status, done) << source.err;
        EXPECT_EQ(source.err, "");
        // Every number of the sample has a name, but for the SKRIB index of
        // a single-key file, which has no pool to name.
        if (c.file != "skrib.key") {
            for (std::size_t at = source.out.find("\nbind "); at != std::string::npos;
                 at = source.out.find("\nbind ", at + 1))
                EXPECT_EQ(source.out.substr(at, source.out.find('\n', at + 1) - at).find("0x"), std::string::npos);
        }
        std::vector<std::string> compile = {"compile"};
        compile.insert(compile.end(), c.form.begin(), c.form.end());
        compile.insert(compile.end(), {"-o", "out", "-"});
        const program_result compiled = run(compile, source.out);
        ASSERT_EQ(compiled.exit_status, done) << compiled.err;
        EXPECT_EQ(read_file(dir.file("out")), read_file(sample(c.file)));
    }
}

TEST_F(Bindset, ATableWrittenOverItselfThroughAPipeComesBackWhole)
{
    const std::string table = read_file(sample("sample.set"));
    dir.write("t.set", table);
    const program_result source = run({"decompile", "t.set"});
    ASSERT_EQ(source.exit_status, done);
    const program_result compiled = run({"compile", "-o", "t.set", "-"}, source.out);
    EXPECT_EQ(compiled.exit_status, done) << compiled.err;
    EXPECT_EQ(read_file(dir.file("t.set")), table);
}

TEST_F(Bindset, CompileToStandardOutputWritesTheBytes)
{
    const program_result compiled = run({"compile", "-o", "-", sample("sample.keys")});
    EXPECT_EQ(compiled.exit_status, done) << compiled.err;
    EXPECT_EQ(compiled.printed, read_file(sample("sample.set")));
}

TEST_F(Bindset, ErrorsAreToldAtTheirPlaceAndLeaveTheOutputAsItWas)
{
    const std::string old_output = "the output as it was";
    const std::string output = dir.write("out.set", old_output);
    const auto old_time = std::filesystem::last_write_time(path_of(output));
    dir.write("bad.keys", "tarvo-keyset 1\n"
                          "bind f1 function help\n"
                          "bind f2 function no_such_function\n");
    for (const std::string command : {"compile", "check"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command};
        if (command == "compile")
            args.insert(args.end(), {"-o", "out.set"});
        args.push_back("bad.keys");
        const program_result result = run(args);
        EXPECT_EQ(result.exit_status, input_error);
        EXPECT_TRUE(result.err.starts_with("bindset: bad.keys:3:18: error: ")) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(read_file(output), old_output);
        EXPECT_EQ(std::filesystem::last_write_time(path_of(output)), old_time);
    }
}

TEST_F(Bindset, StandardInputIsNamedSoInItsErrors)
{
    const program_result result = run({"check", "-"}, "tarvo-keyset 2\n");
    EXPECT_EQ(result.exit_status, input_error);
    EXPECT_TRUE(result.err.starts_with("bindset: <stdin>:1:")) << result.err;
}

TEST_F(Bindset, AtMostFiftyErrorsAreToldThenHowManyMore)
{
    std::string source = "tarvo-keyset 1\n";
    for (int i = 0; i < 60; ++i)
        source += "nonsense\n";
    const program_result result = run({"check", "-"}, source);
    EXPECT_EQ(result.exit_status, input_error);
    std::size_t lines = 0;
    for (const char c : result.err)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 51u) << result.err;
    EXPECT_TRUE(result.err.ends_with("bindset: <stdin>: 10 more errors not shown\n")) << result.err;
}

TEST_F(Bindset, MissingInputsAreToldWithTheirCause)
{
    const program_result result = run({"decompile", "nosuch.set"});
    EXPECT_EQ(result.exit_status, input_error);
    EXPECT_EQ(result.err, "bindset: nosuch.set: cannot be read: No such file or directory\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(Bindset, DiffOfATableAndItsOwnSourceIsEmpty)
{
    dir.write("sample.keys", run({"decompile", sample("sample.set")}).out);
    const program_result same = run({"diff", sample("sample.set"), "sample.keys"});
    EXPECT_EQ(same.exit_status, done) << same.err;
    EXPECT_EQ(same.out, "");
}

TEST_F(Bindset, DiffShowsAChangedBindingAsItsTwoSides)
{
    std::string source = run({"decompile", sample("sample.set")}).out;
    const std::string old_line = "bind f7 function again\n";
    const std::size_t at = source.find(old_line);
    ASSERT_NE(at, std::string::npos) << source;
    source.replace(at, old_line.size(), "bind f7 function search\n");
    dir.write("changed.keys", source);
    const program_result changed = run({"diff", sample("sample.set"), "changed.keys"});
    EXPECT_EQ(changed.exit_status, differ);
    EXPECT_EQ(changed.out, "- bind f7 function again\n"
                           "+ bind f7 function search\n");
    const program_result compiled = run({"compile", "-o", "changed.set", "changed.keys"});
    ASSERT_EQ(compiled.exit_status, done) << compiled.err;
    EXPECT_NE(bindlist({"changed.set"}).out.find("\nf7                             Function: 'search'\n"),
              std::string::npos);
}

TEST_F(Bindset, DiffOfFilesItCannotReadIsTrouble)
{
    dir.write("bad.keys", "tarvo-keyset 1\nbind\n");
    EXPECT_EQ(run({"diff", sample("sample.set"), "nosuch.set"}).exit_status, trouble);
    EXPECT_EQ(run({"diff", "bad.keys", sample("sample.set")}).exit_status, trouble);
}

}  // namespace
