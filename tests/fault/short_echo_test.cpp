// optctl's echo of a value line at a terminal whose writes come back short: the terminal still receives each echo once, byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "fault_functions.h"
#include "fault_report.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

constexpr std::size_t marker_at = 60000;
constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};

// Typed at option C's prompt: three digits, an erase, two more, a line kill
// that takes all four, and the value.
const std::string typed = "123\x7f"
                          "45\x15"
                          "800\r";
const std::string rub_out = "\b \b";
const std::string echoed = "123" + rub_out + "45" + rub_out + rub_out + rub_out + rub_out + "800\n";

struct echo_run {
    std::string output;
    int status = -1;
    fault_report report;
    std::string file_after;
};

echo_run type_value(const std::vector<std::string>& fault)
{
    temp_dir dir;
    const std::string target = dir.write("tq.exe", executable_bytes(70000, marker_at));
    const std::string report = dir.file("report");
    std::vector<std::string> environment = {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH,
                                            std::string(fault_report_variable) + "=" + report};
    environment.insert(environment.end(), fault.begin(), fault.end());
    terminal_session session(OPTCTL_PATH, {}, dir.path().string(), environment);
    echo_run run;
    if (session.wait_for_output(on_terminal("Escape to Abort\n")) && session.wait_for_raw(true)) {
        session.send("c");
        if (session.wait_for_output(prompt('C'))) {
            session.send(typed);
            if (session.wait_for_output(on_terminal("Escape to Abort\n"), 2))
                session.send("\r");
        }
    }
    run.status = session.wait_for_end();
    run.output = session.output();
    run.report = read_fault_report(report);
    run.file_after = read_file(target);
    return run;
}

void expect_echoed_whole(const echo_run& run)
{
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
    EXPECT_EQ(run.output, on_terminal(banner + menu(shown_at_start) + prompt('C') + echoed +
                                      menu({2048, 5120, 800, 1000, 400})));
    EXPECT_EQ(words_at(run.file_after, marker_at), (option_words{2048, 5120, 800, 1000, 400, 0xBEEF, 0x1234}));
}

// Each write of the terminal's echo cut short in turn, and every write from
// the first one on moving a byte at a time: what is left of an echo is
// written after what was, and nothing past its end.
TEST(ShortEcho, EachEchoReachesTheTerminalWholeAndOnce)
{
    const echo_run counted = type_value({});
    expect_echoed_whole(counted);
    const long writes = calls_of(counted.report, "write");
    // One write for each key typed, the line kill's four rub-outs in one.
    ASSERT_GE(writes, static_cast<long>(typed.size()));
    // An interrupted write is made again, as a short one is continued. The
    // erase's and the line kill's are the writes of several bytes.
    for (long call = 1; call <= writes; ++call) {
        for (const std::string_view mode : {mode_short, mode_eintr}) {
            SCOPED_TRACE("write " + std::to_string(call) + " " + std::string(mode));
            const echo_run run =
                type_value({std::string(fault_function_variable) + "=write",
                            std::string(fault_call_variable) + "=" + std::to_string(call),
                            std::string(fault_mode_variable) + "=" + std::string(mode)});
            // A write of one byte cannot come back short; it goes through whole.
            if (mode == mode_eintr) {
                EXPECT_EQ(run.report.fault, "applied");
            }
            expect_echoed_whole(run);
        }
    }
    SCOPED_TRACE("every write a byte at a time");
    const echo_run run = type_value({std::string(fault_function_variable) + "=write",
                                     std::string(fault_call_variable) + "=1",
                                     std::string(fault_mode_variable) + "=" + std::string(mode_one_byte)});
    EXPECT_EQ(run.report.fault, "applied");
    expect_echoed_whole(run);
}

// A write of the echo that fails is given up, not tried for ever: the
// screen lacks that echo, and the line is as typed.
TEST(ShortEcho, AFailedEchoIsLeftOutAndTheLineStands)
{
    const echo_run run = type_value({std::string(fault_function_variable) + "=write",
                                     std::string(fault_call_variable) + "=4",
                                     std::string(fault_mode_variable) + "=" + std::string(mode_errno)});
    EXPECT_EQ(run.report.fault, "applied");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
    EXPECT_EQ(run.output, on_terminal(banner + menu(shown_at_start) + prompt('C') + "12345" + rub_out + rub_out +
                                      rub_out + rub_out + "800\n" + menu({2048, 5120, 800, 1000, 400})));
    EXPECT_EQ(words_at(run.file_after, marker_at), (option_words{2048, 5120, 800, 1000, 400, 0xBEEF, 0x1234}));
}

}  // namespace
