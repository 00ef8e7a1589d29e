// The runs the fault test fails call by call: bindlist on each kind of file, optctl piped and at a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class scenario_program { bindlist, optctl_script, optctl_terminal };

struct fault_scenario {
    std::string name;
    scenario_program program;
    std::string file_name;  // written anew into an empty directory before every run
    std::string file_bytes;
    std::vector<std::string> args;
    // optctl_script: its standard input. optctl_terminal: the key pressed at
    // the second menu, after a, then 4 and Enter at the prompt.
    std::string keys;
    bool saves = false;  // optctl: the keys end in Enter (save) rather than Escape
    // The functions of fault_plan.h that the unfaulted run calls, each of which
    // the fault test fails in turn. Listed rather than found at each start so
    // that the tests are the same in every run; the unfaulted run checks the
    // list, so that a call the programs stop or start making shows.
    std::vector<std::string> calls;
};

const std::vector<fault_scenario>& fault_scenarios();

// A single-key macro whose report outgrows a stdio buffer while its file is
// still open, so that output written where it should not be shows.
const fault_scenario& long_macro_scenario();

// Where the 14 bytes of the option block lie in the optctl scenarios' file.
std::size_t option_block_offset();
