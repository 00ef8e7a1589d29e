// The programs as shipped do what the built ones do: the same output, status and file effects on the samples.
//
// With no environment the programs under test are the built ones. CI runs this
// program again on each artifact, naming its programs:
//   TARVO_SHIPPED_PROGRAMS  the folder that holds bindlist, bindset and optctl
//   TARVO_SHIPPED_RUNNER    words put before each program, such as "/usr/bin/setarch -R wine"
//                           or a valgrind command line; the first is an absolute path
//   TARVO_SHIPPED_EDITION   "windows" for the .exe programs of the Windows edition, whose
//                           console output ends its lines with CR LF and names its edition
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool windows_edition()
{
    return environment("TARVO_SHIPPED_EDITION") == "windows";
}

std::string examples_folder()
{
    return std::string(PROJECT_SOURCE_PATH) + "/examples";
}

std::string built_program(const std::string& name)
{
    return (std::filesystem::path(BINDLIST_PATH).parent_path() / name).string();
}

// Runs the program under test: the shipped one through its runner, or the built one.
program_result run_shipped(const std::string& name, program_run run)
{
    std::string folder = environment("TARVO_SHIPPED_PROGRAMS");
    if (folder.empty())
        folder = std::filesystem::path(BINDLIST_PATH).parent_path().string();
    // Absolute, since the runs on the samples start in their folder.
    const std::string program =
        (std::filesystem::absolute(folder) / (name + (windows_edition() ? ".exe" : ""))).string();
    std::istringstream words(environment("TARVO_SHIPPED_RUNNER"));
    std::vector<std::string> runner;
    for (std::string word; words >> word;)
        runner.push_back(word);
    if (runner.empty())
        return run_program(program, run);
    std::vector<std::string> args(runner.begin() + 1, runner.end());
    args.push_back(program);
    args.insert(args.end(), run.args.begin(), run.args.end());
    run.args = args;
    return run_program(runner.front(), run);
}

program_result run_built(const std::string& name, const program_run& run)
{
    return run_program(built_program(name), run);
}

// A console line of the Windows edition as the POSIX edition prints it.
std::string as_posix_console(std::string text)
{
    if (!windows_edition())
        return text;
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            lines += text[at];
    const std::string windows = "Windows edition, ";
    for (std::size_t at = lines.find(windows); at != std::string::npos; at = lines.find(windows, at))
        lines.replace(at, windows.size(), "POSIX edition, ");
    return lines;
}

// How a run's standard output is compared: console text, whose line ends
// are the platform's, or a document whose bytes are the same everywhere.
enum class output_form { console_text, exact_bytes };

struct same_run {
    const char* program;
    std::vector<std::string> args;
    output_form form;
};

std::vector<same_run> sample_runs()
{
    std::vector<same_run> runs = {
        {"bindlist", {"sample.set"}, output_form::console_text},
        {"bindlist", {"--html", "sample.set"}, output_form::console_text},
        {"bindset", {"--version"}, output_form::console_text},
        {"bindset", {"decompile", "sample.set"}, output_form::exact_bytes},
        {"bindset", {"diff", "-s", "function.key", "macro.key"}, output_form::console_text},
        {"bindset", {"check", "sample.keys"}, output_form::console_text},
        {"optctl", {"--get", "tq.exe"}, output_form::console_text},
    };
    for (const char* single_key : {"function.key", "macro.key", "recorded.key", "skrib.key"}) {
        runs.push_back({"bindlist", {"-s", single_key}, output_form::console_text});
        runs.push_back({"bindset", {"decompile", "-s", single_key}, output_form::exact_bytes});
    }
    return runs;
}

std::string described(const same_run& run)
{
    std::string text = run.program;
    for (const std::string& arg : run.args)
        text += " " + arg;
    return text;
}

TEST(ShippedPrograms, PrintWhatTheBuiltOnesPrintOnTheSamples)
{
    for (const same_run& run : sample_runs()) {
        SCOPED_TRACE(described(run));
        program_run how;
        how.args = run.args;
        how.working_directory = examples_folder();
        const program_result shipped = run_shipped(run.program, how);
        const program_result built = run_built(run.program, how);
        EXPECT_EQ(shipped.exit_status, built.exit_status);
        if (run.form == output_form::exact_bytes) {
            EXPECT_EQ(shipped.printed, built.printed);
        } else {
            EXPECT_EQ(as_posix_console(shipped.printed), built.printed);
        }
        EXPECT_EQ(as_posix_console(shipped.err), built.err);
    }
}

// Each sample's source, as the built bindset writes it, compiles to the sample's bytes.
TEST(ShippedPrograms, BindsetCompilesEachSampleSourceToTheSample)
{
    temp_dir work;
    for (const char* sample : {"sample.set", "function.key", "macro.key", "recorded.key", "skrib.key"}) {
        SCOPED_TRACE(sample);
        const std::string name = sample;
        std::vector<std::string> form;
        if (name != "sample.set")
            form = {"-s"};
        program_run decompile;
        decompile.args = {"decompile"};
        decompile.args.insert(decompile.args.end(), form.begin(), form.end());
        decompile.args.push_back(examples_folder() + "/" + name);
        const std::string source = work.write(name + ".source", run_built("bindset", decompile).printed);

        program_run compile;
        compile.args = {"compile"};
        compile.args.insert(compile.args.end(), form.begin(), form.end());
        compile.args.insert(compile.args.end(), {"-o", work.file(name), source});
        EXPECT_EQ(run_shipped("bindset", compile).exit_status, 0);
        EXPECT_EQ(read_file(work.file(name)), read_file(examples_folder() + "/" + name));

        program_run diff;
        diff.args = {"diff"};
        diff.args.insert(diff.args.end(), form.begin(), form.end());
        diff.args.insert(diff.args.end(), {examples_folder() + "/" + name, source});
        const program_result differences = run_shipped("bindset", diff);
        EXPECT_EQ(differences.exit_status, 0);
        EXPECT_EQ(differences.printed, "");
    }
    // and from standard input
    program_run from_input;
    from_input.args = {"compile", "-o", work.file("from-input.set"), "-"};
    from_input.input = read_file(work.file("sample.set.source"));
    EXPECT_EQ(run_shipped("bindset", from_input).exit_status, 0);
    EXPECT_EQ(read_file(work.file("from-input.set")), read_file(examples_folder() + "/sample.set"));
}

// optctl saves the same bytes as the built one, from the menu and from a
// script; a menu left without a save leaves the file as it was.
TEST(ShippedPrograms, OptctlSavesWhatTheBuiltOneSaves)
{
    struct save {
        const char* what;
        std::vector<std::string> args;
        std::string keys;
        int status;
    };
    const std::vector<save> saves = {
        {"the menu's Enter", {}, "a8\n\r", 1},
        {"the menu left by Escape", {}, "b3\n\033", 255},
        {"--set", {"--set", "bucket_size=8192", "--set", "skrib_stack_size=800"}, "", 0},
    };
    const std::string original = read_file(examples_folder() + "/tq.exe");
    for (const save& each : saves) {
        SCOPED_TRACE(each.what);
        temp_dir work;
        const std::string shipped_target = work.write("shipped.exe", original);
        const std::string built_target = work.write("built.exe", original);
        program_run how;
        how.input = each.keys;
        how.args = each.args;
        how.args.push_back(shipped_target);
        EXPECT_EQ(run_shipped("optctl", how).exit_status, each.status);
        how.args.back() = built_target;
        EXPECT_EQ(run_built("optctl", how).exit_status, each.status);
        EXPECT_EQ(read_file(shipped_target), read_file(built_target));
        if (each.status == 255) {
            EXPECT_EQ(read_file(shipped_target), original);
        } else {
            EXPECT_NE(read_file(shipped_target), original);
        }
    }
}

// The fuzz seeds, hostile tables and single-key files among them: the same
// source, status and messages, and the same bytes compiled from each source.
TEST(ShippedPrograms, BindsetTreatsTheFuzzSeedsAsTheBuiltOneDoes)
{
    temp_dir work;
    int seeds = 0;
    for (const char* corpus : {"key_set_table", "single_key_file"}) {
        const std::filesystem::path folder = std::filesystem::path(PROJECT_SOURCE_PATH) / "fuzz" / "corpus" / corpus;
        std::vector<std::string> form;
        if (std::string(corpus) == "single_key_file")
            form = {"-s"};
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            program_run decompile;
            decompile.args = {"decompile"};
            decompile.args.insert(decompile.args.end(), form.begin(), form.end());
            decompile.args.push_back(entry.path().string());
            const program_result shipped = run_shipped("bindset", decompile);
            const program_result built = run_built("bindset", decompile);
            ASSERT_EQ(shipped.exit_status, built.exit_status);
            EXPECT_EQ(shipped.printed, built.printed);
            EXPECT_EQ(as_posix_console(shipped.err), built.err);
            ++seeds;
            if (built.exit_status != 0)
                continue;
            const std::string source = work.write("seed.source", built.printed);
            program_run compile;
            compile.args = {"compile"};
            compile.args.insert(compile.args.end(), form.begin(), form.end());
            compile.args.insert(compile.args.end(), {"-o", work.file("shipped.compiled"), source});
            const int shipped_status = run_shipped("bindset", compile).exit_status;
            compile.args[compile.args.size() - 2] = work.file("built.compiled");
            const int built_status = run_built("bindset", compile).exit_status;
            ASSERT_EQ(shipped_status, built_status);
            if (built_status == 0) {
                EXPECT_EQ(read_file(work.file("shipped.compiled")), read_file(work.file("built.compiled")));
            }
        }
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
