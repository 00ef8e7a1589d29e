// optctl's command line as a value: which mode a run is in, its file, and what --get or --set asked for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "option_assignment.h"
#include "option_table.h"

enum class command_mode {
    menu,         // the old form: the menu for the first operand, the rest ignored
    help,
    version,
    get,
    set,          // with dry_run, only what would change is printed
    usage_error,  // an unknown option or a wrong combination: one line of what is wrong, then where help is
    refused,      // a bad assignment or name: one line naming it, no usage text
};

enum class command_problem {
    none,
    // usage errors
    unknown_option,  // subject is the first word of two dashes that is no option
    get_with_set,
    dry_run_without_set,
    set_without_assignment,
    too_many_get_operands,
    too_many_set_operands,
    // refusals; subject is the word refused
    bad_assignment,    // fault says what is wrong with it
    repeated_option,   // the second assignment of one option
    unknown_get_name,
};

// A plain value that takes no memory of its own: every text in it is a view
// into the arguments, so that parsing can never fail for want of memory.
struct optctl_command {
    command_mode mode = command_mode::menu;
    std::string_view target = "tq.exe";  // the executable: the default, or an operand as given
    std::optional<std::size_t> get_row;  // --get NAME; empty for all five
    std::array<option_assignment, option_rows.size()> assignments{};  // --set, in the order given
    std::size_t assignment_count = 0;  // each option at most once
    bool dry_run = false;
    command_problem problem = command_problem::none;
    assignment_fault fault = assignment_fault::none;
    std::string_view subject;

    std::span<const option_assignment> given() const { return {assignments.data(), assignment_count}; }
};

// The new options are the exact words --help, --version, --get, --set
// (which takes the next word as its NAME=VALUE) and --dry-run, wherever they
// stand before a "--". Any other word before it that begins with "--" is an
// unknown option, a usage error in every form, the menu's too; everything
// else, and everything after "--", is an operand, so "-x" stays a file name
// and a file named "--colour" is reached as "./--colour" or after "--".
// --help wins over all else, then --version, then the first unknown option.
optctl_command parse_command_line(std::span<const char* const> args);

// What is wrong with a usage_error or refused command, as its one line says
// it after "optctl: ", the subject as given.
void put_problem(std::FILE* stream, const optctl_command& command);

// The text that --help prints.
void put_usage(std::FILE* stream);

// The line a usage error ends with, which says where the help is.
void put_try_help(std::FILE* stream);
