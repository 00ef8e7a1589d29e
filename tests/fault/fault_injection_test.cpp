// Fails each call the programs make in turn, in each way it can fail, and checks that nothing is lost or
// torn.
//
// One test per scenario and function. A run by hand of a single fault:
//   TARVO_FAULT_ONLY=optctl_script_save/pwrite/1/short-then-errno build/bin/fault_tests
// runs only that one and prints all it did; the names are those in the
// failure messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "fault_checks.h"
#include "fault_plan.h"
#include "fault_runs.h"
#include "fault_scenarios.h"

namespace {

constexpr const char* only_variable = "TARVO_FAULT_ONLY";

struct single_fault {
    std::string scenario;
    std::string function;
    fault_choice choice;
};

// scenario/function/call/mode from TARVO_FAULT_ONLY, when it is set.
std::optional<single_fault> fault_chosen_by_hand()
{
    const char* text = std::getenv(only_variable);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '/');)
        parts.push_back(part);
    if (parts.size() != 4)
        return std::nullopt;
    return single_fault{parts[0], parts[1], {parts[1], std::stol(parts[2]), parts[3]}};
}

std::string fault_name(const fault_scenario& scenario, const fault_choice& fault)
{
    return scenario.name + "/" + fault.function + "/" + std::to_string(fault.call) + "/" + fault.mode;
}

std::string joined(const std::vector<violation>& found)
{
    std::string text;
    for (const violation v : found)
        text += (text.empty() ? "" : ", ") + std::string(violation_names[static_cast<std::size_t>(v)]);
    return text;
}

// The count of runs and of each violation, printed as one line per test so
// that the lines of all the tests add up to a table.
struct tally {
    long runs = 0;
    long faulted = 0;  // runs in which the chosen call was reached and failed
    std::map<violation, long> violations;
    std::vector<std::string> failures;

    void add(const std::string& name, const run_record& record, const std::vector<violation>& found)
    {
        ++runs;
        if (record.report.fault == "applied")
            ++faulted;
        for (const violation v : found)
            ++violations[v];
        if (!found.empty())
            failures.push_back(name + ": " + joined(found));
    }

    void print(const std::string& scenario, const std::string& function) const
    {
        std::cout << "[fault] " << scenario << " " << function << " runs " << runs << " faulted " << faulted;
        for (const auto& [v, count] : violations)
            std::cout << " " << violation_names[static_cast<std::size_t>(v)] << " " << count;
        std::cout << std::endl;
    }

    void expect_none(const std::string& how_to_repeat) const
    {
        if (failures.empty())
            return;
        std::string text;
        for (const std::string& failure : failures)
            text += "  " + failure + "\n";
        ADD_FAILURE() << failures.size() << " of " << runs << " runs went wrong (" << how_to_repeat << "):\n"
                      << text;
    }
};

using scenario_call = std::tuple<std::size_t, std::string>;

// Each scenario with "none", its unfaulted run checked by itself, and with
// each call it makes: a pair whose scenario never makes the call would have
// nothing to fail.
std::vector<scenario_call> scenario_calls()
{
    std::vector<scenario_call> pairs;
    for (std::size_t i = 0; i < fault_scenarios().size(); ++i) {
        pairs.emplace_back(i, "none");
        for (const std::string& function : fault_scenarios()[i].calls)
            pairs.emplace_back(i, function);
    }
    return pairs;
}

// The faultable functions a run called, in the order of fault_targets.
std::string functions_called(const fault_report& report)
{
    std::string names;
    for (const fault_target& target : fault_targets)
        if (calls_of(report, std::string(target.function)) > 0)
            names += (names.empty() ? "" : " ") + std::string(target.function);
    return names;
}

std::string functions_listed(const fault_scenario& scenario)
{
    std::string names;
    for (const fault_target& target : fault_targets)
        for (const std::string& function : scenario.calls)
            if (function == target.function)
                names += (names.empty() ? "" : " ") + function;
    return names;
}

const std::vector<std::string_view>& modes_of(const std::string& function)
{
    for (const fault_target& target : fault_targets)
        if (target.function == function)
            return target.modes;
    static const std::vector<std::string_view> no_modes;
    return no_modes;
}

class EveryCall : public testing::TestWithParam<scenario_call> {};

TEST_P(EveryCall, FailsInTurnWithoutHarm)
{
    const fault_scenario& scenario = fault_scenarios()[std::get<0>(GetParam())];
    const std::string& function = std::get<1>(GetParam());
    const std::optional<single_fault> by_hand = fault_chosen_by_hand();
    if (by_hand && (by_hand->scenario != scenario.name || by_hand->function != function))
        GTEST_SKIP() << "another fault was chosen by " << only_variable;

    const run_record unfaulted = run_scenario(scenario, {});
    ASSERT_EQ(unfaulted_run_problem(scenario, unfaulted), "") << describe(unfaulted);
    const scenario_expectation expected = expectation_from(scenario, unfaulted);

    tally counted;
    const auto try_fault = [&](const fault_choice& fault) {
        const run_record record = run_scenario(scenario, fault);
        counted.add(fault_name(scenario, fault), record, find_violations(scenario, expected, record));
        return record;
    };
    if (by_hand) {
        const run_record record = try_fault(by_hand->choice);
        std::cout << fault_name(scenario, by_hand->choice) << ": " << describe(record) << std::endl;
    } else if (function == "none") {
        EXPECT_EQ(functions_called(unfaulted.report), functions_listed(scenario))
            << "the calls listed for " << scenario.name << " in fault_scenarios.cpp are not those it makes";
        counted.add(scenario.name + " unfaulted", unfaulted,
                    find_violations(scenario, expected, unfaulted));
    } else {
        const long calls = calls_of(unfaulted.report, function);
        ASSERT_GT(calls, 0) << scenario.name << " makes no " << function << " call; fault_scenarios.cpp lists one";
        for (long call = 1; call <= calls; ++call)
            for (const std::string_view mode : modes_of(function))
                try_fault({function, call, std::string(mode)});
    }
    counted.print(scenario.name, function);
    counted.expect_none(std::string("run one alone with ") + only_variable + "=scenario/function/call/mode");
}

std::string test_name(const testing::TestParamInfo<EveryCall::ParamType>& info)
{
    return fault_scenarios()[std::get<0>(info.param)].name + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryCall,
                         testing::ValuesIn(scenario_calls()),
                         test_name);

// Every write failing, as it does when the output itself is at fault: a full
// device, or none at all.
// With its standard output closed, the first file bindlist opens takes its
// place, and what it prints must not land in that file.
TEST(UnwritableOutput, BindlistFailsWhenItsReportCannotBeWritten)
{
    if (fault_chosen_by_hand())
        GTEST_SKIP() << "a single fault was chosen by " << only_variable;
    std::vector<const fault_scenario*> scenarios = {&long_macro_scenario()};
    for (const fault_scenario& scenario : fault_scenarios())
        if (scenario.program == scenario_program::bindlist)
            scenarios.push_back(&scenario);
    const std::pair<output_target, const char*> outputs[] = {{output_target::dev_full, "stdout_dev_full"},
                                                             {output_target::closed, "stdout_closed"}};
    for (const auto& [output, output_name] : outputs) {
        tally counted;
        for (const fault_scenario* scenario : scenarios) {
            const run_record record = run_scenario(*scenario, {}, output);
            counted.add(scenario->name + " with " + output_name, record,
                        find_output_violations(*scenario, record));
        }
        counted.print(output_name, "-");
        counted.expect_none("bindlist run with >/dev/full or >&- shows it");
    }
}

}  // namespace
