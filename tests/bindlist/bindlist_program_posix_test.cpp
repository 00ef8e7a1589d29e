// The built bindlist on what only POSIX systems have: a full device, FIFOs, permission bits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bindlist_run.h"

namespace {

// A report that runs into a full disk fails with the cause, whatever its size.
TEST_F(Bindlist, AReportOnAFullDiskFailsWithTheCause)
{
    write_report_files();
    struct output_case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<output_case> cases = {
        {"a short table", {"one.set"}},
        {"a table of 500 rows", {"full.set"}},
        {"a single-key report", {"-s", "one.key"}},
        {"the usage text", {}},
        {"a JSON document", {"--json", "one.set"}},
        {"a JSON document of 500 bindings", {"--json", "full.set"}},
        {"a single-key JSON document", {"--json", "-s", "one.key"}},
        {"the help text", {"--help"}},
        {"the version line", {"--version"}},
    };
    for (const output_case& c : cases) {
        SCOPED_TRACE(c.name);
        const program_result result = run_with_output(c.args, output_target::dev_full);
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.err, "bindlist: standard output: No space left on device\n");
    }
}

// Beside the file made read-only, which every platform's test refuses: any
// permission without a write bit is refused, and any write bit is enough,
// for whoever may open it so.
TEST_F(Bindlist, SingleKeyFilesWithoutAWriteBitGetNoReport)
{
    const std::string text = single_key_text({15104, 0, 0, 0, 10004});
    const std::string path = dir.write("locked.key", text);
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        expect_run({"-s", "locked.key"}, "Single Key Save of [locked.key]\n", file_unusable,
                   failure_line("locked.key", "a single-key file must be writable, as the editor opens it for "
                                              "update: Permission denied"));
    }
    ASSERT_EQ(chmod(path.c_str(), geteuid() == 0 ? 0020 : 0600), 0);
    expect_run({"-s", "locked.key"}, "Single Key Save of [locked.key]\n\n" + field("f1") + "Function: 'help'\n",
               report_ran);
}

// A FIFO that a writer keeps full is no file the editor saved: it gets no
// report, and its bytes are left for the reader they were meant for.
TEST_F(Bindlist, ANamedPipeHoldingAKeyGetsNoReportAndKeepsItsBytes)
{
    const std::string path = dir.file("pipe.key");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    // Open for both reading and writing, the FIFO has a writer without
    // waiting for a reader, and the bytes can be read back here.
    const int pipe = open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const std::string text = single_key_text({15104, 0, 0, 0, 10004});
    ASSERT_EQ(write(pipe, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const program_result result = run_within_a_second({"-s", "pipe.key"});
    EXPECT_EQ(result.out, banner + "Single Key Save of [pipe.key]\n");
    EXPECT_EQ(result.err, "bindlist: pipe.key: not a regular file\n");
    EXPECT_EQ(result.exit_status, file_unusable);
    std::string left(text.size() + 1, '\0');
    const ssize_t got = read(pipe, left.data(), left.size());
    close(pipe);
    ASSERT_GE(got, 0);
    left.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(left, text);
}

// A table may come through a pipe: once a writer is there, or comes within
// a moment, the pipe is read to its end and listed as the file would be. A
// FIFO that no program writes to holds nothing, and reads as an empty file
// would, without a wait for a writer that may never come.
TEST_F(Bindlist, TablesComeThroughPipesThatHaveAWriter)
{
    write_report_files();
    const std::string listed = run({"full.set"}).out;
    const std::string heading = "Table Info of [full.set]\n";
    ASSERT_EQ(listed.substr(0, banner.size() + heading.size()), banner + heading);
    const std::string listing = listed.substr(banner.size() + heading.size());
    ASSERT_NE(listing, "");

    const std::string fifo = dir.file("pipe.set");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    {
        SCOPED_TRACE("a FIFO with no writer");
        const program_result result = run_within_a_second({"pipe.set"});
        EXPECT_EQ(result.out, banner + "Table Info of [pipe.set]\nIncompatible Key file\n");
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.err, failure_line("pipe.set", "an empty file, not a key set table"));
    }
    struct writer_case {
        const char* name;
        std::string command;
    };
    const std::vector<writer_case> cases = {
        {"a pipe on standard input", "cat full.set | exec \"$0\" /dev/stdin"},
        {"a FIFO with a writer that comes a moment later", "(sleep 0.2; cat full.set > pipe.set) & exec \"$0\" pipe.set"},
        {"a FIFO whose writer opens it at once and writes later",
         "(exec 3> pipe.set; sleep 1; cat full.set >&3) & exec \"$0\" pipe.set"},
    };
    for (const writer_case& c : cases) {
        SCOPED_TRACE(c.name);
        program_run how;
        how.args = {"-c", c.command, BINDLIST_PATH};
        how.working_directory = dir.path().string();
        run_options options;
        options.timeout_ms = 10000;
        const program_result result = run_program("/bin/sh", how, options);
        const std::string name = c.command.find("/dev/stdin") != std::string::npos ? "/dev/stdin" : "pipe.set";
        EXPECT_EQ(result.out, banner + "Table Info of [" + name + "]\n" + listing);
        EXPECT_EQ(result.exit_status, report_ran);
        EXPECT_EQ(result.err, "");
    }
}

// Started with standard output and standard error both closed, the files
// bindlist opens must not take their numbers: the report fails for want of
// an output, and the user's file is left byte for byte as it was.
TEST_F(Bindlist, BothOutputsClosedLeaveTheFileAndFailTheReport)
{
    write_report_files();
    std::vector<long long> long_macro = {0x3B00, 0, 0, 1, 0};
    for (int step = 0; step < 3000; ++step)
        long_macro.push_back('a');
    long_macro.push_back(0);
    dir.write("long.key", single_key_text(long_macro));
    const std::vector<std::vector<std::string>> cases = {{"-s", "long.key"}, {"full.set"}};
    for (const std::vector<std::string>& args : cases) {
        const std::string file_name = args.back();
        SCOPED_TRACE(file_name);
        const std::string before = read_file(dir.file(file_name));
        program_run how;
        how.args = {"-c", "exec \"$0\" \"$@\" >&- 2>&-", BINDLIST_PATH};
        how.args.insert(how.args.end(), args.begin(), args.end());
        how.working_directory = dir.path().string();
        const program_result result = run_program("/bin/sh", how);
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(dir.file(file_name)), before);
    }
}

// The page on bindlist shows the listing of the sample table; it must be
// what the program prints for it, banner and all.
TEST(BindlistSample, DocumentationShowsTheListingAsPrinted)
{
    program_run how;
    how.args = {"examples/sample.set"};
    how.working_directory = PROJECT_SOURCE_PATH;
    const program_result result = run_program(BINDLIST_PATH, how);
    ASSERT_EQ(result.exit_status, report_ran);
    ASSERT_NE(result.out.find("Macro\n"), std::string::npos);
    ASSERT_NE(result.out.find("SKRIB: '"), std::string::npos);
    const std::string page = read_file(std::string(PROJECT_SOURCE_PATH) + "/docs/bindlist.md");
    EXPECT_NE(page.find("```\n" + result.out + "```\n"), std::string::npos)
        << "docs/bindlist.md should show, in a block of its own:\n"
        << result.out;
}

// The README shows the listing cut short: each run of its lines between the
// "..." lines is a run of the program's own lines, in the program's order.
TEST(BindlistSample, ReadmeShowsPartsOfTheListingAsPrinted)
{
    program_run how;
    how.args = {"examples/sample.set"};
    how.working_directory = PROJECT_SOURCE_PATH;
    const program_result result = run_program(BINDLIST_PATH, how);
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string readme = read_file(std::string(PROJECT_SOURCE_PATH) + "/README.md");
    const std::string opening = "```\n" + result.out.substr(0, result.out.find("Table Info"));
    const std::size_t block = readme.find(opening);
    ASSERT_NE(block, std::string::npos) << "README.md should show the listing's banner in a block of its own";
    const std::size_t end = readme.find("```\n", block + 4);
    ASSERT_NE(end, std::string::npos);
    const std::string shown = readme.substr(block + 4, end - block - 4);
    std::size_t from = 0;
    std::size_t searched = 0;
    int parts = 0;
    while (from < shown.size()) {
        std::size_t cut = shown.find("...\n", from);
        if (cut == std::string::npos)
            cut = shown.size();
        const std::string part = shown.substr(from, cut - from);
        if (!part.empty()) {
            const std::size_t found = result.out.find(part, searched);
            ASSERT_NE(found, std::string::npos) << "not a run of the listing's lines, in order:\n" << part;
            EXPECT_TRUE(found == 0 || result.out[found - 1] == '\n') << part;
            searched = found + part.size();
            ++parts;
        }
        from = cut + 4;
    }
    EXPECT_GE(parts, 2);
}

}  // namespace

namespace {

// The JSON form refuses what the listing refuses, with one line and nothing on standard output.
TEST_F(Bindlist, JsonOfAReadOnlyOrPipeSingleKeyFileIsOneLineOfFailure)
{
    const std::string path = dir.write("locked.key", single_key_text({15104, 0, 0, 0, 10004}));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.key").c_str(), 0644), 0);
    struct row {
        const char* file;
        std::string err;
    };
    const std::vector<row> rows = {
        {"locked.key", "bindlist: \"locked.key\": read-only: not a file the editor could have saved\n"},
        {"pipe.key", "bindlist: \"pipe.key\": not a regular file\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        const program_result result = run({"--json", "-s", r.file});
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.printed, "");
        EXPECT_EQ(result.err, r.err);
    }
}

}  // namespace
