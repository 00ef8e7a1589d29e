// One run of a scenario, unfaulted or with one call failed, and what the checks look at afterwards.
#pragma once

#include <string>

#include "fault_report.h"
#include "fault_scenarios.h"
#include "run_program.h"

struct fault_choice {
    std::string function;  // empty: no fault, the calls are only counted
    long call = 0;
    std::string mode;
};

struct run_record {
    bool timed_out = false;  // killed at the end of its time: a hang
    int exit_status = -1;    // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
    std::string file_after;  // the scenario's file once the run is over
    fault_report report;
    bool terminal_restored = true;  // at a pseudo-terminal: the settings as before the run
};

run_record run_scenario(const fault_scenario& scenario, const fault_choice& fault,
                        output_target output = output_target::captured);

// The run in a few lines, for a failure message or a run by hand.
std::string describe(const run_record& record);
