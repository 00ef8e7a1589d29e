// The runs the fault test fails call by call: bindlist on each kind of file, optctl piped and at a terminal.
#include "fault_scenarios.h"

#include <utility>

#include "executable_bytes.h"
#include "key_set_writer.h"
#include "option_block.h"

namespace {

constexpr std::size_t executable_size = 80000;
constexpr std::size_t marker_at = 70000;

std::string table_bytes()
{
    key_set_image image;
    const std::uint16_t steps = add_macro_steps(image, {10018, 'x', 0x5000, 'y'});
    const std::uint16_t name = add_pool_text(image, "count_words");
    image.bindings = {
        {0x3B00, 0, 0, 0, 10004},       // f1: a function
        {0x7800, 0, 0, 0, '|'},         // #1: a character
        {0x2500, 0x3000, 0, 0, 10051},  // two keys
        {0x3C00, 0x3D00, 0, 1, steps},  // a macro of a function, keystrokes and a key
        {0x1100, 0, 0, 2, name},        // a SKRIB function
    };
    return key_set_bytes(image);
}

// The editor writes single-key files in DOS text mode.
std::string single_key_file(const std::vector<long long>& numbers)
{
    return single_key_text(numbers, "\r\n");
}

// isatty: whether a name may be shown as it is.
const std::vector<std::string> single_key_calls = {"open", "fstat", "isatty", "getc", "fflush", "fclose"};

fault_scenario bindlist_single(const std::string& kind, const std::vector<long long>& numbers)
{
    return {"bindlist_single_" + kind,
            scenario_program::bindlist,
            kind + ".key",
            single_key_file(numbers),
            {"-s", kind + ".key"},
            "",
            false,
            single_key_calls};
}

fault_scenario optctl(const std::string& name, scenario_program program, const std::string& keys, bool saves,
                      std::vector<std::string> calls)
{
    return {name, program, "editor.exe", executable_bytes(executable_size, marker_at), {"editor.exe"}, keys, saves,
            std::move(calls)};
}

}  // namespace

const std::vector<fault_scenario>& fault_scenarios()
{
    static const std::vector<fault_scenario> scenarios = {
        {"bindlist_table",
         scenario_program::bindlist,
         "keys.set",
         table_bytes(),
         {"keys.set"},
         "",
         false,
         {"open", "fstat", "isatty", "fread", "fflush", "fclose"}},
        bindlist_single("function", {15104, 0, 0, 0, 10011}),
        bindlist_single("macro", {24576, 0, 0, 1, 0, 10020, 'h', 'i', 7181, 0}),
        bindlist_single("skrib", {7936, 0, 0, 2, 0}),
        bindlist_single("recorded", {24832, 0, 0, 3, 0, 'o', 'k', 7181, 10032, 0}),
        // Options A and E lie in the two halves of the block, so that half a
        // block written shows.
        optctl("optctl_script_save", scenario_program::optctl_script, "a8\ne200\n\r", true,
               {"open", "pread", "pwrite", "close", "fstat", "fsync", "isatty", "getc", "fflush"}),
        optctl("optctl_script_escape", scenario_program::optctl_script, "b3\n\x1b", false,
               {"open", "pread", "close", "fstat", "isatty", "getc", "fflush"}),
        optctl("optctl_terminal_save", scenario_program::optctl_terminal, "\r", true,
               {"open", "read", "pread", "pwrite", "write", "close", "fstat", "fsync", "tcgetattr", "tcsetattr",
                "tcgetpgrp", "isatty", "poll", "fflush"}),
        optctl("optctl_terminal_escape", scenario_program::optctl_terminal, "\x1b", false,
               {"open", "read", "pread", "write", "close", "fstat", "tcgetattr", "tcsetattr", "tcgetpgrp", "isatty",
                "poll", "fflush"}),
    };
    return scenarios;
}

const fault_scenario& long_macro_scenario()
{
    static const fault_scenario scenario = [] {
        std::vector<long long> numbers = {24576, 0, 0, 1, 0};
        numbers.insert(numbers.end(), 400, 10020);
        numbers.push_back(0);
        return bindlist_single("long_macro", numbers);
    }();
    return scenario;
}

std::size_t option_block_offset()
{
    return marker_at + option_marker.size();
}
