// What no failed call may lead to, checked on one run against the unfaulted run of the same scenario.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fault_runs.h"
#include "fault_scenarios.h"

enum class violation : std::size_t {
    crash,                 // ended by a signal the test did not send
    hang,                  // still running at its timeout
    report_differs,        // bindlist exit 0 without the whole report, byte for byte
    input_changed,         // bindlist changed the file it reports on
    output_error_ignored,  // bindlist exit 0 though its standard output could not be written
    false_save,            // optctl exit 1 without the 14 block bytes the keys asked for
    unsynced_save,         // optctl exit 1 without a successful fsync after its last write
    outside_block,         // optctl changed a byte outside the block, or the file's length
    torn_block,            // the block is neither as it was nor as optctl meant to write it
    written_after_escape,  // optctl changed the file in a run that ended in Escape
    terminal_left,         // the terminal's settings differ from those before the run
    unsynced_rollback,     // optctl exit 0 after writing, without a successful fsync after its last write
};

inline constexpr std::array<std::string_view, 12> violation_names = {
    "crash",         "hang",          "report_differs", "input_changed", "output_error_ignored",
    "false_save",    "unsynced_save", "outside_block",  "torn_block",    "written_after_escape",
    "terminal_left", "unsynced_rollback",
};

// What the unfaulted run of a scenario produced, the measure of every faulted one.
struct scenario_expectation {
    std::string report;       // bindlist: its whole standard output
    std::string saved_block;  // optctl: the 14 block bytes after the save
};

// Empty when the unfaulted run went as the scenario says (the report
// printed, the save or the Escape done), else what went wrong.
std::string unfaulted_run_problem(const fault_scenario& scenario, const run_record& record);

scenario_expectation expectation_from(const fault_scenario& scenario, const run_record& unfaulted);

std::vector<violation> find_violations(const fault_scenario& scenario, const scenario_expectation& expected,
                                       const run_record& record);

// For a bindlist run whose standard output could not be written at all.
std::vector<violation> find_output_violations(const fault_scenario& scenario, const run_record& record);
