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
// save's search, the third its check after the flush; the first pwrite puts
// the old bytes over themselves, the second writes the new ones, and the
// first fsync flushes them.
hostile_run run_with(const act_choice& act, const std::vector<std::string>& fault = {}, std::size_t marker = marker_at,
                     long max_file_size = -1, const std::string& keys_pressed = keys)
{
    temp_dir dir;
    const std::string file = dir.write("editor.exe", executable_bytes(file_size, marker));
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
    run.result = run_program(OPTCTL_PATH, {{"editor.exe"}, keys_pressed, dir.path().string(), max_file_size}, options);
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

// The file keeps its length, but someone wrote over the marker while the
// new block went to the disk: what the file now holds is no block of the
// editor's, and the save cannot vouch for it.
TEST(HostileSave, AMarkerOverwrittenDuringTheSaveIsNoSave)
{
    const hostile_run run = run_with({"fsync", 1, "before", "overwrite:" + std::to_string(marker_at) + ":58"});
    ASSERT_EQ(run.report.act, "applied");
    EXPECT_EQ(run.result.out, not_saved);
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_EQ(run.file_after.size(), file_size);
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

namespace {

std::vector<std::string> fault_of(const std::string& function, long call, std::string_view mode)
{
    return {std::string(fault_function_variable) + "=" + function,
            std::string(fault_call_variable) + "=" + std::to_string(call),
            std::string(fault_mode_variable) + "=" + std::string(mode)};
}

const act_choice no_act = {"", 0, "before", ""};

std::string saved_file(std::size_t marker)
{
    std::string saved = executable_bytes(file_size, marker);
    place_block(saved, marker, {8192, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
    return saved;
}

// A pipe, a network file system or a signal may move fewer bytes than asked;
// the save goes on from where the call stopped.
TEST(HostileSave, ReadsAndWritesOfOneByteEachSaveTheWholeBlock)
{
    for (const char* function : {"pwrite", "pread"}) {
        SCOPED_TRACE(function);
        const hostile_run run = run_with(no_act, fault_of(function, 1, mode_one_byte));
        ASSERT_EQ(run.report.fault, "applied");
        EXPECT_EQ(run.result.out, menu_shown);
        EXPECT_EQ(run.result.exit_status, 1);
        EXPECT_TRUE(run.file_after == saved_file(marker_at)) << "the file does not hold the new block";
    }
    // The block's 14 bytes, each written by a call of its own: first the old
    // ones over themselves, then the new.
    EXPECT_EQ(calls_of(run_with(no_act, fault_of("pwrite", 1, mode_one_byte)).report, "pwrite"), 2 * 14);
}

// A file cut under the reader: a short read, then the end of the file. What
// was read is all there is; a block beyond it is no block.
TEST(HostileSave, AFileThatEndsWithinAReadIsTakenAsFarAsItWasRead)
{
    const std::string original = executable_bytes(file_size, marker_at);
    struct cut_case {
        const char* name;
        long pread_call;
        std::size_t marker;
        std::string out;
        int exit_status;
        std::string file_after;  // empty: whatever the save wrote
    };
    // The read at start asks for the last 50 000 bytes and gets the first 25 000
    // of them: from 30 000, where the window begins, to 55 000.
    const std::vector<cut_case> cases = {
        {"at start, the block beyond the part read", 1, marker_at, banner, 0, original},
        {"at start, the block within the part read", 1, 40000, menu_shown, 1, saved_file(40000)},
        {"at the save's search", 2, marker_at, not_saved, 0, original},
        // The block is written and flushed, but the check cannot read it back.
        {"at the check after the flush", 3, marker_at, not_saved, 0, ""},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostile_run run = run_with(no_act, fault_of("pread", c.pread_call, mode_short_then_eof), c.marker);
        ASSERT_EQ(run.report.fault, "applied");
        EXPECT_FALSE(run.result.timed_out);
        EXPECT_EQ(run.result.out, c.out);
        EXPECT_EQ(run.result.exit_status, c.exit_status);
        if (!c.file_after.empty()) {
            EXPECT_TRUE(run.file_after == c.file_after) << "the file is not as it should be";
        }
    }
}

}  // namespace

namespace {

const std::string original = executable_bytes(file_size, marker_at);

// Options A and E lie in the two halves of the block, so that half a block
// written shows.
const std::string keys_for_both_halves = "a8\ne200\n\r";

bool block_is_old_or_new(const std::string& file)
{
    std::string saved = original;
    place_block(saved, marker_at, {8192, 5120, 500, 1000, 200, 0xBEEF, 0x1234});
    return file == original || file == saved;
}

// Another program writes to the file while the new block goes to the disk,
// or just after. The outcome is what the block then holds: the new bytes
// are a save, however the file grew; anything else is none, and the other
// program's bytes are left as it wrote them.
TEST(HostileSave, WhatTheBlockHoldsAfterTheFlushIsWhatIsReported)
{
    std::string third = saved_file(marker_at);
    place_block(third, marker_at, {4096, 5120, 500, 1000, 400, 0xBEEF, 0x1234});
    const std::string written_over = "optctl: editor.exe: another program wrote into the option block during the save\n";
    struct change_case {
        const char* name;
        std::string act;
        std::string file_after;
        int exit_status;
        std::string out;
        std::string err;
    };
    const std::vector<change_case> cases = {
        {"a byte appended", "overwrite:" + std::to_string(file_size) + ":00", saved_file(marker_at) + '\0', 1,
         menu_shown, ""},
        {"a third value written into the block", "overwrite:" + std::to_string(block_at) + ":" + hex_of(third.substr(block_at, option_block_size)),
         third, 0, not_saved, written_over},
        {"the old bytes written back", "overwrite:" + std::to_string(block_at) + ":" + hex_of(original.substr(block_at, option_block_size)),
         original, 0, not_saved, written_over},
    };
    for (const change_case& c : cases) {
        for (const char* when : {"before", "after"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + when + " the flush");
            const hostile_run run = run_with({"fsync", 1, when, c.act});
            ASSERT_EQ(run.report.act, "applied");
            EXPECT_EQ(run.result.exit_status, c.exit_status);
            EXPECT_EQ(run.result.out, c.out);
            EXPECT_EQ(run.result.err, c.err);
            EXPECT_TRUE(run.file_after == c.file_after) << "the file is not as the other program left it";
        }
    }
}

// The first write of the save comes back short and the next fails, as on a
// full disk when the block lies over a hole of a sparse file. The program
// may be killed at any call that follows: the block is then all old or all
// new, never half of each, and the file keeps its length.
TEST(HostileSave, AShortWriteNeverLeavesTheBlockHalfWritten)
{
    const std::vector<std::string> disk_full = {std::string(fault_function_variable) + "=pwrite",
                                                std::string(fault_call_variable) + "=1",
                                                std::string(fault_mode_variable) + "=" + std::string(mode_short_then_errno),
                                                std::string(fault_errno_variable) + "=28"};
    for (const char* function : {"pwrite", "fsync"}) {
        for (const long call : {1, 2, 3}) {
            for (const char* when : {"before", "after"}) {
                if (std::string(function) == "pwrite" && call == 1 && std::string(when) == "before")
                    continue;  // killed before anything was written
                SCOPED_TRACE(std::string("killed ") + when + " " + function + " " + std::to_string(call));
                const hostile_run run = run_with({function, call, when, "signal:" + std::to_string(SIGKILL)}, disk_full,
                                                 marker_at, -1, keys_for_both_halves);
                EXPECT_FALSE(run.result.timed_out);
                EXPECT_EQ(run.file_after.size(), file_size);
                EXPECT_TRUE(block_is_old_or_new(run.file_after)) << "the block is torn";
            }
        }
    }
    SCOPED_TRACE("not killed");
    const hostile_run run = run_with(no_act, disk_full, marker_at, -1, keys_for_both_halves);
    ASSERT_EQ(run.report.fault, "applied");
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_TRUE(run.result.out.ends_with("Unable to update [editor.exe]!!\n"));
    EXPECT_TRUE(run.file_after == original) << "the old block is not back";
}

// A file size limit that ends inside the block would let a write put in its
// first bytes only; the save is refused before it writes anything, so no
// kill can find the block half written.
TEST(HostileSave, AFileSizeLimitInsideTheBlockRefusesTheSave)
{
    const long inside_block = static_cast<long>(block_at + option_block_size / 2);
    for (const long call : {1, 2}) {
        SCOPED_TRACE("a kill at pwrite " + std::to_string(call));
        const hostile_run run = run_with({"pwrite", call, "before", "signal:" + std::to_string(SIGKILL)}, {}, marker_at,
                                         inside_block, keys_for_both_halves);
        EXPECT_EQ(run.result.signal, 0);
        EXPECT_EQ(run.report.act, "not-reached");
        EXPECT_EQ(run.result.exit_status, 0);
        EXPECT_TRUE(run.result.out.ends_with("Unable to update [editor.exe]!!\n"));
        EXPECT_EQ(run.result.err, "optctl: editor.exe: the file size limit ends inside the option block\n");
        EXPECT_TRUE(run.file_after == original) << "the block is not as it was";
    }
}

// The new bytes went in by half and the rest failed; before the old ones can
// go back, another program cuts the file inside the block. What is left of
// it is neither block, and the save says so.
TEST(HostileSave, ABlockThatCannotBeMendedIsReportedAsTorn)
{
    const std::vector<std::string> half_then_full = {std::string(fault_function_variable) + "=pwrite",
                                                     std::string(fault_call_variable) + "=2",
                                                     std::string(fault_mode_variable) + "=" + std::string(mode_short_then_errno)};
    const std::size_t cut_at = block_at + option_block_size / 2;
    // The tenth fstat is the mend's look at the length, its last before the
    // close (each open looks at what it opened too, and the read at start
    // whether it is a regular file and how long).
    const hostile_run run = run_with({"fstat", 10, "before", "truncate:" + std::to_string(cut_at)}, half_then_full,
                                     marker_at, -1, keys_for_both_halves);
    ASSERT_EQ(run.report.fault, "applied");
    ASSERT_EQ(run.report.act, "applied");
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_TRUE(run.result.out.ends_with("Unable to update [editor.exe]!!\n"));
    EXPECT_EQ(run.result.err, "optctl: editor.exe: the option block could not be written, nor its old values put back\n");
    EXPECT_EQ(run.file_after.size(), cut_at);
}

}  // namespace
