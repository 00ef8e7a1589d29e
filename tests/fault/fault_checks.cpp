// What no failed call may lead to, checked on one run against the unfaulted run of the same scenario.
#include "fault_checks.h"

#include <csignal>

#include "fault_functions.h"
#include "option_block.h"

namespace {

std::string block_of(const std::string& file)
{
    return file.size() >= option_block_offset() + option_block_size
               ? file.substr(option_block_offset(), option_block_size)
               : std::string();
}

bool same_outside_block(const std::string& before, const std::string& after)
{
    const std::size_t end = option_block_offset() + option_block_size;
    return before.size() == after.size() &&
           before.compare(0, option_block_offset(), after, 0, option_block_offset()) == 0 &&
           before.compare(end, std::string::npos, after, end, std::string::npos) == 0;
}

// The block the program meant to write: the bytes of its first whole write
// there that are not the old ones (which it may write first, or put back).
// A program that never asked to write new bytes meant nothing but the old block.
std::string intended_block(const run_record& record, const std::string& old_block)
{
    for (const asked_write& write : record.report.writes)
        if (write.offset == static_cast<long>(option_block_offset()) && write.bytes.size() == option_block_size &&
            write.bytes != old_block)
            return write.bytes;
    return old_block;
}

void check_optctl(const fault_scenario& scenario, const scenario_expectation& expected,
                  const run_record& record, std::vector<violation>& found)
{
    if (!scenario.saves) {
        if (record.file_after != scenario.file_bytes)
            found.push_back(violation::written_after_escape);
        return;
    }
    const std::string old_block = block_of(scenario.file_bytes);
    const std::string block = block_of(record.file_after);
    if (!same_outside_block(scenario.file_bytes, record.file_after))
        found.push_back(violation::outside_block);
    if (block != old_block && block != intended_block(record, old_block))
        found.push_back(violation::torn_block);
    if (record.exit_status == 1 && !record.timed_out) {
        if (block != expected.saved_block)
            found.push_back(violation::false_save);
        if (!record.report.found || record.report.unsynced != 0)
            found.push_back(violation::unsynced_save);
    }
    // A failed save that wrote anything, if only half a block, puts the old
    // bytes back and flushes them too.
    if (record.exit_status == 0 && !record.timed_out && record.report.found && record.report.unsynced != 0)
        found.push_back(violation::unsynced_rollback);
}

void check_ending(const run_record& record, std::vector<violation>& found)
{
    if (record.timed_out)
        found.push_back(violation::hang);
    else if (record.signal != 0)
        found.push_back(violation::crash);
}

}  // namespace

std::string unfaulted_run_problem(const fault_scenario& scenario, const run_record& record)
{
    if (record.timed_out || record.signal != 0)
        return "the unfaulted run did not end by itself";
    if (!record.report.found)
        return "the fault library left no report (was it preloaded?)";
    const int wanted = scenario.program == scenario_program::bindlist ? 0 : scenario.saves ? 1 : 255;
    if (record.exit_status != wanted)
        return "the unfaulted run gave exit status " + std::to_string(record.exit_status) + ", not " +
               std::to_string(wanted);
    return "";
}

scenario_expectation expectation_from(const fault_scenario& scenario, const run_record& unfaulted)
{
    if (scenario.program == scenario_program::bindlist)
        return {unfaulted.out, ""};
    return {"", block_of(unfaulted.file_after)};
}

std::vector<violation> find_violations(const fault_scenario& scenario, const scenario_expectation& expected,
                                       const run_record& record)
{
    std::vector<violation> found;
    check_ending(record, found);
    if (scenario.program == scenario_program::bindlist) {
        if (record.exit_status == 0 && !record.timed_out && record.out != expected.report)
            found.push_back(violation::report_differs);
        if (record.file_after != scenario.file_bytes)
            found.push_back(violation::input_changed);
    } else {
        check_optctl(scenario, expected, record, found);
    }
    // Each fault fails one call once, so a restore refused by it is made
    // good by trying again: no faulted run may leave the terminal changed.
    if (!record.timed_out && !record.terminal_restored)
        found.push_back(violation::terminal_left);
    return found;
}

std::vector<violation> find_output_violations(const fault_scenario& scenario, const run_record& record)
{
    std::vector<violation> found;
    check_ending(record, found);
    if (record.exit_status == 0)
        found.push_back(violation::output_error_ignored);
    if (record.file_after != scenario.file_bytes)
        found.push_back(violation::input_changed);
    return found;
}
