// optctl's save when something happens to it from outside: its file rewritten or cut under it, signals arriving.
#include <gtest/gtest.h>

#include <csignal>

#include "executable_bytes.h"
#include "expected_output.h"
#include "fault_functions.h"
#include "fault_report.h"
#include "option_block.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t file_size = 80000;
constexpr std::size_t marker_at = 70000;
constexpr std::size_t block_at = marker_at + option_marker.size();
constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};

// The keys set option A to 8 and save: a save that changes word 0.
const std::string keys = "a8\n\r";
const std::string menu_shown =
    banner + menu(shown_at_start) + prompt('A') + menu({8192, 5120, 500, 1000, 400});

struct act_choice {
    std::string function;
    long call;
    std::string when;  // before or after
    std::string act;
};

struct hostile_run {
    program_result result;
    std::string file_after;
    fault_report report;
};

// In a scripted save the first pread is the read at start, the second the
// save's search, the third its check after the flush; the first pwrite and
// fsync are the save's.
hostile_run run_with(const act_choice& act, const std::vector<std::string>& fault = {})
{
    temp_dir dir;
    const std::string file = dir.write("editor.exe", executable_bytes(file_size, marker_at));
    const std::string report = dir.file("report");
    run_options options;
    options.environment = {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH,
                           std::string(fault_report_variable) + "=" + report,
                           std::string(act_function_variable) + "=" + act.function,
                           std::string(act_call_variable) + "=" + std::to_string(act.call),
                           std::string(act_when_variable) + "=" + act.when,
                           std::string(act_variable) + "=" + act.act};
    options.environment.insert(options.environment.end(), fault.begin(), fault.end());
    options.timeout_ms = 10000;
    hostile_run run;
    run.result = run_program(OPTCTL_PATH, {{"editor.exe"}, keys, dir.path().string(), -1}, options);
    run.file_after = read_file(file);
    run.report = read_fault_report(report);
    return run;
}

std::string hex_of(const std::string& bytes)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0x0F];
    }
    return hex;
}

std::string block_bytes(const option_words& words)
{
    std::string bytes(file_size, '\0');
    place_block(bytes, marker_at, words);
    return bytes.substr(block_at, option_block_size);
}

const std::string not_saved = menu_shown + "Unable to update [editor.exe]!!\n";

TEST(HostileSave, ABlockChangedSinceItWasReadIsNotWrittenOver)
{
    struct change_case {
        const char* name;
        option_words now;
    };
    const std::vector<change_case> cases = {
        {"another run saved option C meanwhile", {2048, 5120, 800, 1000, 400, 0xBEEF, 0x1234}},
        {"a new build with other editor words", {2048, 5120, 500, 1000, 400, 0x0001, 0x0002}},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just after the read at start: while the menu is shown.
        const hostile_run run =
            run_with({"pread", 1, "after", "overwrite:" + std::to_string(block_at) + ":" + hex_of(block_bytes(c.now))});
        ASSERT_EQ(run.report.act, "applied");
        EXPECT_EQ(run.result.out, not_saved);
        EXPECT_EQ(run.result.err, "optctl: editor.exe: the option block changed since it was read\n");
        EXPECT_EQ(run.result.exit_status, 0);
        EXPECT_TRUE(run.file_after == executable_bytes(file_size, marker_at, c.now)) << "the file is not as the other writer left it";
    }
}

// The save holds the lock, but a program that does not ask for it can cut
// the file at any moment.
TEST(HostileSave, AFileCutDuringTheSaveIsNoSaveAndIsNotLengthened)
{
    const std::string original = executable_bytes(file_size, marker_at);
    struct cut_case {
        const char* name;
        act_choice act;
        std::ptrdiff_t length_after;  // -1: whatever the write made of it
    };
    const std::vector<cut_case> cases = {
        {"inside the block, after the search", {"pread", 2, "after", "truncate:70020"}, 70020},
        {"before the marker, as the write starts", {"pwrite", 1, "before", "truncate:60000"}, -1},
        {"through the marker, before the flush", {"fsync", 1, "before", "truncate:70010"}, 70010},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostile_run run = run_with(c.act);
        ASSERT_EQ(run.report.act, "applied");
        EXPECT_EQ(run.result.out, not_saved);
        EXPECT_EQ(run.result.exit_status, 0);
        if (c.length_after >= 0) {
            EXPECT_EQ(run.file_after.size(), static_cast<std::size_t>(c.length_after));
            EXPECT_TRUE(run.file_after == original.substr(0, run.file_after.size())) << "bytes of the file changed";
        }
    }
}

TEST(HostileSave, ASignalDuringTheSaveWaitsForItsEnd)
{
    std::string saved = executable_bytes(file_size, marker_at);
    place_block(saved, marker_at, {8192, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(signal_number);
        const hostile_run run = run_with({"pwrite", 1, "before", "signal:" + std::to_string(signal_number)});
        EXPECT_EQ(run.result.signal, 0);
        ASSERT_EQ(run.report.act, "applied");
        EXPECT_EQ(run.result.exit_status, 1);
        EXPECT_EQ(run.result.out, menu_shown);
        EXPECT_TRUE(run.file_after == saved) << "the file does not hold the new block";
    }
}

TEST(HostileSave, ASignalDuringAFailingSaveWaitsForTheRollback)
{
    const hostile_run run = run_with({"pwrite", 1, "before", "signal:" + std::to_string(SIGTERM)},
                                     {std::string(fault_function_variable) + "=pwrite",
                                      std::string(fault_call_variable) + "=1",
                                      std::string(fault_mode_variable) + "=" + std::string(mode_short_then_errno)});
    EXPECT_EQ(run.result.signal, 0);
    ASSERT_EQ(run.report.act, "applied");
    ASSERT_EQ(run.report.fault, "applied");
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_EQ(run.result.out, not_saved);
    EXPECT_TRUE(run.file_after == executable_bytes(file_size, marker_at)) << "the old block is not back";
}

}  // namespace
