// The built bindset end to end: its command line, the round trip of the samples, its errors with OUTPUT untouched, and diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// Runs the built bindset as a separate process and checks what a user would see: exit status,
// standard output, standard error and the files left behind. The Bindset fixture gives each test a
// fresh temporary folder as working directory, so tests share no files and can use bare names.
// Most tests write an input or take a sample, run one command and often feed its output to the
// next. Tests of failure also check that an existing output file is untouched.
constexpr int done = 0;
constexpr int input_error = 1;
// The same numbers mean different things by command: for diff, 1 says that the files differ and 2
// that they could not be compared, as with the usual diff. For the other commands 1 is a faulty
// input and 2 a wrong command line.
constexpr int differ = 1;
constexpr int usage = 2;
constexpr int trouble = 2;

// Gives a full path into the source tree, because the programs run in the temporary folder, where
// a relative one would not lead there.
std::string sample(const std::string& name)
{
    return std::string(PROJECT_SOURCE_PATH) + "/examples/" + name;
}

// Text without a newline comes back whole, since substr cuts a length of npos down to what is
// there.
std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// GoogleTest builds a new fixture object for each test, and with it a new dir, so nothing one test
// writes is seen by another.
class Bindset : public testing::Test {
protected:
    // Runs bindset with input as its standard input and expects plain line ends in its output. Use
    // it for sources and tables; help and version text go through run_for_text.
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

    // A run whose standard output is text: on Windows its lines end in CR LF.
    program_result run_for_text(const std::vector<std::string>& args)
    {
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        return run_program(BINDSET_PATH, how);
    }

    // Runs the separate listing program in the same folder, so that a compiled table can be
    // checked by something other than bindset itself.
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
    // None of the files named here exist in the folder, so the command line has to be judged
    // before any file is opened. Otherwise a missing file would be reported instead.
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
        // The newline in front requires the usage to begin a line of its own after the message.
        EXPECT_NE(result.err.find("\nUsage: bindset decompile [-s] [--] FILE\n"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(Bindset, HelpAndVersionGoToStandardOutput)
{
    const program_result version = run_for_text({"--version"});
    // The version macro is a string literal that the compiler joins to its neighbours, so the test
    // follows the version of the build.
    EXPECT_EQ(version.out, "bindset (Tarvo tools) " TARVO_TOOLS_VERSION "\n");
    EXPECT_EQ(version.exit_status, done);
    const program_result help = run_for_text({"--help"});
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
            // Each match begins at the newline before a bind line, so the search for the line's
            // end starts one further on. Only bind lines are held to having no 0x; other lines may
            // contain numbers.
            for (std::size_t at = source.out.find("\nbind "); at != std::string::npos;
                 at = source.out.find("\nbind ", at + 1))
                EXPECT_EQ(source.out.substr(at, source.out.find('\n', at + 1) - at).find("0x"), std::string::npos);
        }
        std::vector<std::string> compile = {"compile"};
        compile.insert(compile.end(), c.form.begin(), c.form.end());
        // The source comes in on standard input and the result goes to a file, so its bytes can be
        // compared with those of the sample.
        compile.insert(compile.end(), {"-o", "out", "-"});
        const program_result compiled = run(compile, source.out);
        ASSERT_EQ(compiled.exit_status, done) << compiled.err;
        EXPECT_EQ(read_file(dir.file("out")), read_file(sample(c.file)));
    }
}

// A tail is spelt \\xHH a byte: the source of a table near 1 MiB is
// several times larger, and must still compile.
TEST_F(Bindset, ATableOfAlmostOneMebibyteComesBackThroughItsSource)
{
    std::string table = read_file(sample("sample.set"));
    // Appends a tail until the table is 16 bytes short of 1 MiB. As 251 is prime, i * 131 % 251
    // goes through all values from 0 to 250 before it repeats (0, 131, 11, 142 and so on), so the
    // tail holds zeros, control bytes and bytes above 127.
    for (std::size_t i = 0; table.size() < 1024 * 1024 - 16; ++i)
        table.push_back(static_cast<char>(i * 131 % 251));
    dir.write("big.set", table);
    const program_result source = run({"decompile", "big.set"});
    ASSERT_EQ(source.exit_status, done) << source.err;
    // Shows that the source really is large. At four characters a byte, almost 1 MiB of tail gives
    // well over 3 MiB, so an input limit set by the size of tables would fail here.
    ASSERT_GT(source.out.size(), 3u * 1024 * 1024);
    const program_result compiled = run({"compile", "-o", "again.set", "-"}, source.out);
    EXPECT_EQ(compiled.exit_status, done) << compiled.err;
    EXPECT_EQ(read_file(dir.file("again.set")), table);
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
    // The table is bytes and not lines of text, so printed is compared here and not out, which the
    // checks of text use.
    EXPECT_EQ(compiled.printed, read_file(sample("sample.set")));
}

TEST_F(Bindset, ErrorsAreToldAtTheirPlaceAndLeaveTheOutputAsItWas)
{
    const std::string old_output = "the output as it was";
    const std::string output = dir.write("out.set", old_output);
    // Taken before any run, so that a rewrite shows even if it should leave the same bytes.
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

TEST_F(Bindset, EveryKindOfErrorLeavesAnExistingOutputAsItWasAndNoFileBeside)
{
    struct error_case {
        std::string source;
        std::string place;  // FILE:LINE:COL of the first error
    };
    const std::string t = "tarvo-keyset 1\n";
    // The line is 4102 characters long with its "# ", and the error is expected at column 4097,
    // the first one past 4096. Being a comment does not exempt a line from the limit.
    std::string long_line = t + "# " + std::string(4100, 'x') + "\n";
    std::string many = t;
    for (int i = 0; i < 501; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "bind 0x%04X function help\n", 0x1000 + i);
        many += line;
    }
    // six lists of 1001 words each: the sixth goes past the 5050 words of the pool
    std::string big_pool = t;
    for (const char* key : {"f1", "f2", "f3", "f4", "f5", "f6"})
        big_pool += std::string("bind ") + key + " macro \"" + std::string(1000, 'a') + "\"\n";
    // Each place is traced from its text. In "bind f1+f2+f3+f4" the fourth key starts at column
    // 15, one key too many. The string with a zero byte is given its length of 20, since it would
    // otherwise end at that byte. The recorded form is refused here although a single-key file may
    // hold it. A pool of two words has indexes 0 and 1, so "at 0x0002" points just past its end.
    const std::vector<error_case> cases = {
        {"", "bad.keys: error"},
        {"tarvo-keyset 2\n", "bad.keys:1:"},
        {t + "bnid f1 function help\n", "bad.keys:2:1"},
        {t + "bind f13 function help\n", "bad.keys:2:6"},
        {t + "bind f1 function serach\n", "bad.keys:2:18"},
        {t + "bind f1+f2+f3+f4 function help\n", "bad.keys:2:15"},
        {t + "bind @k++ function help\n", "bad.keys:2:9"},
        {t + "bind 0x10000 function help\n", "bad.keys:2:6"},
        {t + "bind f1 macro \"\\q\"\n", "bad.keys:2:16"},
        {t + "bind f1 macro \"abc\n", "bad.keys:2:15"},
        {t + std::string("bind f1 macro \"a\0b\"\n", 20), "bad.keys:2:17"},
        {long_line, "bad.keys:2:4097"},
        {t + "bind f1 function help\nbind f1 function search\n", "bad.keys:3:6"},
        {many, "bad.keys:502:1"},
        {big_pool, "bad.keys:7:"},
        {t + "bind f1 skrib \"a\\x00b\"\n", "bad.keys:2:15"},
        {t + "bind f1 character 0x2710\n", "bad.keys:2:19"},
        {t + "bind f1 macro \"a\\x00\"\n", "bad.keys:2:15"},
        {t + "bind f1 macro 0x3B00\n", "bad.keys:2:15"},
        {t + "bind f1 recorded \"a\"\n", "bad.keys:2:9"},
        {t + "pool 0x0001 0x0000\nbind f1 macro at 0x0002\n", "bad.keys:3:"},
    };
    // The old output is a real table, as it would be when a user compiles over earlier work. It is
    // written once and must last through all the cases.
    const std::string old_output = read_file(sample("sample.set"));
    const std::string output = dir.write("out.set", old_output);
    const auto old_time = std::filesystem::last_write_time(path_of(output));
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.place);
        dir.write("bad.keys", c.source);
        const program_result result = run({"compile", "-o", "out.set", "bad.keys"});
        EXPECT_EQ(result.exit_status, input_error);
        EXPECT_TRUE(result.err.starts_with("bindset: " + c.place)) << result.err;
        EXPECT_NE(first_line(result.err).find("error: "), std::string::npos) << result.err;
        EXPECT_EQ(read_file(output), old_output);
        EXPECT_EQ(std::filesystem::last_write_time(path_of(output)), old_time);
        // The folder should hold just bad.keys and out.set. A third entry would be something that
        // a failed run left behind.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++files;
        EXPECT_EQ(files, 2u) << "a file was left beside the output";
    }
}

TEST_F(Bindset, AFolderAsTheOutputIsRefusedBeforeAnythingIsWritten)
{
    // The output name is taken by an empty folder, while the source is a good one, so the refusal
    // can only come from the output. The folder must still be empty afterwards.
    std::filesystem::create_directory(dir.path() / "out");
    const program_result result = run({"compile", "-o", "out", sample("sample.keys")});
    EXPECT_EQ(result.exit_status, input_error);
    EXPECT_EQ(result.err, "bindset: out: is a folder, not a file\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "out"));
}

TEST_F(Bindset, StandardInputIsNamedSoInItsErrors)
{
    // With - there is no file name to show, so <stdin> takes its place in front of the line
    // number.
    const program_result result = run({"check", "-"}, "tarvo-keyset 2\n");
    EXPECT_EQ(result.exit_status, input_error);
    EXPECT_TRUE(result.err.starts_with("bindset: <stdin>:1:")) << result.err;
}

TEST_F(Bindset, AtMostFiftyErrorsAreToldThenHowManyMore)
{
    std::string source = "tarvo-keyset 1\n";
    // Each of the 60 lines is an error of its own. The first 50 are told one to a line and the
    // last line counts the other 10, which makes 51 lines.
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
    // The reason after the second colon is the system's own text for a file that does not exist.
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
    // Stops here if the sample no longer has this binding, because replace with npos as its
    // position would throw.
    ASSERT_NE(at, std::string::npos) << source;
    source.replace(at, old_line.size(), "bind f7 function search\n");
    dir.write("changed.keys", source);
    // One side is a table and the other a source, so diff has to take both kinds and compare what
    // they bind.
    const program_result changed = run({"diff", sample("sample.set"), "changed.keys"});
    EXPECT_EQ(changed.exit_status, differ);
    EXPECT_EQ(changed.out, "- bind f7 function again\n"
                           "+ bind f7 function search\n");
    // Goes on to show that the edit reaches the compiled table: the separate listing program must
    // report the new function for f7.
    const program_result compiled = run({"compile", "-o", "changed.set", "changed.keys"});
    ASSERT_EQ(compiled.exit_status, done) << compiled.err;
    EXPECT_NE(bindlist({"changed.set"}).out.find("\nf7                             Function: 'search'\n"),
              std::string::npos);
}

TEST_F(Bindset, DiffOfFilesItCannotReadIsTrouble)
{
    dir.write("bad.keys", "tarvo-keyset 1\nbind\n");
    // The status must be 2 and not 1, since a script would take 1 to mean that the files were
    // compared and differ. The unusable file is B in the first run and A in the second, once
    // missing and once not a valid source.
    EXPECT_EQ(run({"diff", sample("sample.set"), "nosuch.set"}).exit_status, trouble);
    EXPECT_EQ(run({"diff", "bad.keys", sample("sample.set")}).exit_status, trouble);
}

}  // namespace
