// optctl --set under the fault library: the menu's own save, so that a signal during it waits for its end and a failed write leaves the old block, reported on standard error.
#include <gtest/gtest.h>

#include <csignal>

#include "executable_bytes.h"
#include "fault_functions.h"
#include "fault_report.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t file_size = 80000;
constexpr std::size_t marker_at = 70000;

struct scripted_save {
    program_result result;
    std::string file_after;
    fault_report report;
};

// Sets option A to 8192 from a script, with what the fault library is to do.
scripted_save set_option_a(const std::vector<std::string>& faults)
{
    temp_dir dir;
    const std::string file = dir.write("editor.exe", executable_bytes(file_size, marker_at));
    const std::string report = dir.file("report");
    run_options options;
    options.environment = {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH,
                           std::string(fault_report_variable) + "=" + report};
    options.environment.insert(options.environment.end(), faults.begin(), faults.end());
    options.timeout_ms = 10000;
    scripted_save run;
    run.result =
        run_program(OPTCTL_PATH, {{"--set", "bucket_size=8192", "editor.exe"}, "", dir.path().string(), -1}, options);
    run.file_after = read_file(file);
    run.report = read_fault_report(report);
    return run;
}

// The save's first pwrite puts the old bytes over themselves, its second
// writes the new ones.
TEST(ScriptedSave, ASignalDuringTheSaveWaitsForItsEnd)
{
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        const scripted_save run = set_option_a({std::string(act_function_variable) + "=pwrite",
                                                std::string(act_call_variable) + "=2",
                                                std::string(act_when_variable) + "=before",
                                                std::string(act_variable) + "=signal:" + std::to_string(signal_number)});
        ASSERT_EQ(run.report.act, "applied");
        EXPECT_EQ(run.result.signal, 0);
        EXPECT_EQ(run.result.exit_status, 0);
        EXPECT_EQ(run.result.out, "");
        EXPECT_EQ(run.result.err, "");
        EXPECT_TRUE(run.file_after == executable_bytes(file_size, marker_at, {8192, 5120, 500, 1000, 400, 0xBEEF, 0x1234}))
            << "the file does not hold the new block";
    }
}

TEST(ScriptedSave, AFailedWriteLeavesTheOldBlockAndSaysSoOnStandardError)
{
    for (const std::string_view mode : {mode_errno, mode_short_then_errno}) {
        SCOPED_TRACE(mode);
        const scripted_save run =
            set_option_a({std::string(fault_function_variable) + "=pwrite", std::string(fault_call_variable) + "=2",
                          std::string(fault_mode_variable) + "=" + std::string(mode)});
        ASSERT_EQ(run.report.fault, "applied");
        EXPECT_EQ(run.result.exit_status, 1);
        EXPECT_EQ(run.result.out, "");
        // One line, with the system's reason for the failed write.
        EXPECT_EQ(run.result.err,
                  "optctl: editor.exe: the option block could not be written: No space left on device; its old values "
                  "are back\n");
        EXPECT_TRUE(run.file_after == executable_bytes(file_size, marker_at)) << "the old block is not back";
    }
}

}  // namespace
