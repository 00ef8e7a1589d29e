// What bindlist's command line asks for, worked out from the arguments alone, before any file is opened.
#include "bindlist_command_line.h"

#include <cstring>

namespace {

bool is(const char* argument, const char* word)
{
    return std::strcmp(argument, word) == 0;
}

// Only the whole word is the switch, in either letter case; "-sx" is a name.
bool is_single_key_switch(const char* argument)
{
    return is(argument, "-s") || is(argument, "-S");
}

bool looks_like_long_option(const char* argument)
{
    // The bare "--" matches too, so the parser has to test for it and for the known options first.
    return std::strncmp(argument, "--", 2) == 0;
}

bindlist_command usage_error(const char* reason, const char* word = nullptr)
{
    bindlist_command command;
    command.action = command_action::usage_error;
    command.reason = reason;
    command.word = word;
    return command;
}

}  // namespace

// One pass gathers the flags, the operand count and the first file; the action is chosen only
// afterwards, so "--json --help" and "--help --json" both ask for help.
bindlist_command parse_command_line(int argc, const char* const* argv)
{
    bool help = false, version = false, json = false, html = false;
    bool single_key = false;
    int operands = 0;           // files, and the switch as the first one
    const char* first_file = nullptr;
    const char* unknown_option = nullptr;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!options_ended) {
            // From here on each argument is an operand: "-- -s" names a file called -s.
            if (is(argument, "--")) {
                options_ended = true;
                continue;
            }
            if (is(argument, "--help")) {
                help = true;
                continue;
            }
            if (is(argument, "--version")) {
                version = true;
                continue;
            }
            if (is(argument, "--json")) {
                json = true;
                continue;
            }
            if (is(argument, "--html")) {
                html = true;
                continue;
            }
            if (looks_like_long_option(argument)) {
                if (unknown_option == nullptr)
                    unknown_option = argument;
                continue;
            }
            // The switch counts only as the first operand, though long options may precede it; in
            // "a -s" it is a second file.
            if (operands == 0 && is_single_key_switch(argument)) {
                single_key = true;
                ++operands;
                continue;
            }
        }
        // The switch already took place 1, so its file is operand 2. "-s a b" ends with operands
        // 3, first_file a and files 2.
        if (++operands == (single_key ? 2 : 1))
            first_file = argument;
    }
    const int files = single_key ? operands - 1 : operands;

    bindlist_command command;
    // Help wins over version, and both win over an unknown option or a wrong count of files.
    if (help) {
        command.action = command_action::help;
        return command;
    }
    if (version) {
        command.action = command_action::version;
        return command;
    }
    if (unknown_option != nullptr)
        return usage_error("unknown option", unknown_option);
    // usage_error builds a command of its own, so the mode set here does not reach the errors
    // returned below.
    command.mode = single_key ? file_kind::single_key : file_kind::table;
    if (!json && !html) {
        // The old forms, as they always were.
        if (single_key) {
            command.action = files == 1 ? command_action::report : command_action::old_switch_count;
        } else {
            command.action = files == 1 ? command_action::report : command_action::old_usage;
        }
        // A file is given only when exactly one was named; with none or several it is null, and
        // the action tells which usage applies.
        command.file = files == 1 ? first_file : nullptr;
        return command;
    }
    if (json && html)
        return usage_error("--json and --html cannot be used together");
    if (files == 0)
        return usage_error(single_key ? "-s needs the name of a single-key file" : "no file named");
    if (files > 1)
        return usage_error(single_key ? "-s takes one single-key file, not more" : "one file at a time");
    // Exactly one file is left at this point, so first_file is set.
    command.action = command_action::report;
    command.form = json ? report_form::json : report_form::html;
    command.file = first_file;
    return command;
}
