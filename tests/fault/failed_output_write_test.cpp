// bindlist when one write of its report fails and those after it succeed: a report with a hole is no report.
#include <gtest/gtest.h>

#include "fault_functions.h"
#include "fault_report.h"
#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// 800 function steps list as some 20 KiB, five buffers of a pipe's 4 KiB:
// a write that fails has others after it.
std::vector<std::uint16_t> long_macro()
{
    return std::vector<std::uint16_t>(800, 10020);
}

std::string long_table()
{
    key_set_image image;
    // The steps go into the image first because the macro's row must carry the position they were
    // given there as its value.
    const std::uint16_t steps = add_macro_steps(image, long_macro());
    image.bindings = {{0x3B00, 0, 0, 1, steps}, {0x3C00, 0, 0, 0, 10004}};
    return key_set_bytes(image);
}

std::string long_single_key()
{
    // Three keys, kind 1 for a macro and a fifth number come before the steps; the 0 pushed last
    // ends the list.
    std::vector<long long> numbers = {24576, 0, 0, 1, 0};
    numbers.insert(numbers.end(), 800, 10020);
    numbers.push_back(0);
    return single_key_text(numbers, "\r\n");
}

TEST(FailedOutputWrite, BindlistFailsThoughTheWritesAfterItSucceed)
{
    struct report_case {
        const char* name;
        std::string file_name;
        std::string bytes;
        std::vector<std::string> args;
    };
    const std::vector<report_case> reports = {
        {"a table", "long.set", long_table(), {"long.set"}},
        {"a single-key file", "long.key", long_single_key(), {"-s", "long.key"}},
    };
    for (const report_case& report : reports) {
        temp_dir dir;
        dir.write(report.file_name, report.bytes);
        // A run without the fault library gives the full report, against which the damaged ones
        // are measured.
        const program_result whole = run_program(BINDLIST_PATH, {report.args, "", dir.path().string(), -1});
        ASSERT_EQ(whole.exit_status, 0) << report.name;
        // More than 8192 bytes means at least three writes of 4 KiB, so that even when the second
        // one fails another must follow.
        ASSERT_GT(whole.out.size(), 8192u) << report.name << ": the report fits in two writes";
        // Failing the first and then the second write covers a hole at the start of the report and
        // one after output has already arrived.
        for (const long failed_write : {1, 2}) {
            SCOPED_TRACE(std::string(report.name) + ", write " + std::to_string(failed_write) + " failing");
            const std::string report_path = dir.file("fault-report");
            const program_result result = run_program(
                BINDLIST_PATH, {report.args, "", dir.path().string(), -1},
                {{std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH, std::string(fault_report_variable) + "=" + report_path,
                  std::string(fault_function_variable) + "=output",
                  std::string(fault_call_variable) + "=" + std::to_string(failed_write),
                  std::string(fault_mode_variable) + "=" + std::string(mode_errno)},
                 output_target::captured,
                 10000,
                 {}});
            const fault_report faults = read_fault_report(report_path);
            ASSERT_EQ(faults.fault, "applied");
            // With write 2 failing, at least three calls must be counted. Otherwise the failure
            // would be the last write, and the run would not show that an early error outlives
            // later successes.
            ASSERT_GT(calls_of(faults, "output"), failed_write) << "no write came after the failed one";
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_EQ(result.err, "bindlist: standard output: No space left on device\n");
            // The later writes do arrive, so the lost piece shows only as a shorter output; the
            // exit status and the message are what tell the caller.
            EXPECT_LT(result.out.size(), whole.out.size());
        }
    }
}

}  // namespace
