// One run of a scenario, unfaulted or with one call failed, and what the checks look at afterwards.
#include "fault_runs.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>

#include "expected_output.h"
#include "fault_functions.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace {

using namespace std::chrono_literals;

// An unfaulted run takes a few milliseconds. A piped run has no reason to
// wait at all; at a terminal every run that hangs costs a few patiences, and
// there are a dozen such runs. TARVO_FAULT_PATIENCE_MS gives a slow machine more.
constexpr int piped_run_timeout_ms = 5000;
constexpr auto default_terminal_patience = 500ms;

std::chrono::milliseconds terminal_patience()
{
    const char* text = std::getenv("TARVO_FAULT_PATIENCE_MS");
    const long ms = text != nullptr ? std::atol(text) : 0;
    return ms > 0 ? std::chrono::milliseconds(ms) : default_terminal_patience;
}

std::vector<std::string> fault_environment(const fault_choice& fault, const std::string& report_path)
{
    std::vector<std::string> environment = {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH,
                                            std::string(fault_report_variable) + "=" + report_path};
    if (!fault.function.empty()) {
        environment.push_back(std::string(fault_function_variable) + "=" + fault.function);
        environment.push_back(std::string(fault_call_variable) + "=" + std::to_string(fault.call));
        environment.push_back(std::string(fault_mode_variable) + "=" + fault.mode);
    }
    return environment;
}

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

int occurrences(const std::string& text, const std::string& part)
{
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

struct terminal_step {
    std::string awaited;  // shown once more before the keys go
    bool raw;             // the terminal state the keys are meant for
    std::string keys;
};

// A user waits for the menu or the prompt before typing, but when an output
// fault keeps it from showing, types on after a while all the same.
void run_at_terminal(const fault_scenario& scenario, const std::string& directory,
                     const std::vector<std::string>& environment, run_record& record)
{
    terminal_session session(OPTCTL_PATH, scenario.args, directory, environment);
    session.set_patience(terminal_patience());
    const std::string menu_end = on_terminal("Escape to Abort\n");
    const terminal_step steps[] = {
        {menu_end, true, "a"}, {on_terminal(prompt('A')), false, "4\r"}, {menu_end, true, scenario.keys}};
    for (const terminal_step& step : steps) {
        session.wait_for_output(step.awaited, occurrences(session.output(), step.awaited) + 1);
        session.wait_for_raw(step.raw);
        if (session.ended())
            break;
        session.send(step.keys);
    }
    session.set_patience(2 * terminal_patience());
    const int status = session.wait_for_end();
    record.out = session.output();
    if (status == -1) {
        record.timed_out = true;  // the session kills it as it goes
        return;
    }
    if (WIFEXITED(status))
        record.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        record.signal = WTERMSIG(status);
    record.terminal_restored = same_settings(session.settings(), session.initial_settings());
}

}  // namespace

run_record run_scenario(const fault_scenario& scenario, const fault_choice& fault, output_target output)
{
    temp_dir dir;
    const std::string file = dir.write(scenario.file_name, scenario.file_bytes);
    const std::string report_path = dir.file("fault-report");
    const std::vector<std::string> environment = fault_environment(fault, report_path);
    run_record record;
    if (scenario.program == scenario_program::optctl_terminal) {
        run_at_terminal(scenario, dir.path().string(), environment, record);
    } else {
        const std::string program =
            scenario.program == scenario_program::bindlist ? BINDLIST_PATH : OPTCTL_PATH;
        const program_result result =
            run_program(program, {scenario.args, scenario.keys, dir.path().string(), -1},
                        {environment, output, piped_run_timeout_ms, {}});
        record.timed_out = result.timed_out;
        record.exit_status = result.exit_status;
        record.signal = result.signal;
        record.out = result.out;
        record.err = result.err;
    }
    record.file_after = read_file(file);
    record.report = read_fault_report(report_path);
    return record;
}

std::string describe(const run_record& record)
{
    std::string text;
    if (record.timed_out)
        text += "killed at its timeout";
    else if (record.signal != 0)
        text += "ended by signal " + std::to_string(record.signal);
    else
        text += "exit status " + std::to_string(record.exit_status);
    text += "; fault " + record.report.fault + "; unsynced writes " + std::to_string(record.report.unsynced);
    if (!record.terminal_restored)
        text += "; terminal settings not restored";
    text += "\n--- standard output\n" + record.out + "\n--- standard error\n" + record.err + "\n---";
    return text;
}
