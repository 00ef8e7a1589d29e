// What bindset's command line asks for, worked out from the arguments alone, before any file is opened.
#pragma once

#include <string>

enum class bindset_action : unsigned char { decompile, compile, check, diff, help, version, usage_error };

struct bindset_command {
    bindset_action action = bindset_action::usage_error;
    bool single_key = false;         // -s: single-key files and their sources
    const char* output = nullptr;    // compile: -o OUTPUT, "-" for standard output
    const char* operands[2] = {};    // the FILE, SOURCE, or A and B
    std::string reason;              // usage_error: one line, without the tool's name
};

// The first word is the command, or --help or --version. After it, "-s",
// "-o OUTPUT" (compile only) and "--" may stand anywhere before the operands
// end; "--" ends the options, and "-" alone is an operand (standard input).
// argv[0] is the program's name.
bindset_command parse_bindset_command(int argc, const char* const* argv);
