// What bindlist's command line asks for, worked out from the arguments alone, before any file is opened.
#pragma once

#include "binding_description.h"

// The form a report is written in.
enum class report_form : unsigned char { listing, json, html };

enum class command_action : unsigned char {
    report,           // write the report of file in form
    help,             // the usage text on standard output
    version,          // the one version line
    usage_error,      // an unknown option, or a wrong combination of the new ones: reason says which
    // The old forms' own answers, kept as they were: the credit lines, then
    old_usage,        // the old usage text (no file, or two files without the switch)
    old_switch_count, // nothing more (the switch without exactly one file)
};

struct bindlist_command {
    command_action action = command_action::old_usage;
    report_form form = report_form::listing;
    file_kind mode = file_kind::table;
    const char* file = nullptr;    // report: the file as named
    const char* reason = nullptr;  // usage_error: one line, without the tool's name
    const char* word = nullptr;    // usage_error: the word it is about, quoted after the reason; or nullptr
};

// The words --help, --version, --json and --html are options wherever they
// stand before a "--", which ends the options; any other word before it that
// begins with "--" is an unknown option, a usage error in every form (a file
// of such a name is reached after "--" or as "./--colour"). Every other word
// is an operand. "-s" or "-S" is the single-key switch only as the first
// operand before "--". Without --json or --html the operands mean what they
// always meant: "-x" and "-sx" are names of tables. --help wins over all
// else, then --version, then the first unknown option. argv[0] is the
// program's name; argv[argc] need not be a null pointer.
bindlist_command parse_command_line(int argc, const char* const* argv);
