// Reading bindset's command line.
#include "bindset_command.h"

#include <cstring>
#include <utility>

namespace {

// Turns the argument words into one bindset_command. The first word picks a row of command_words,
// whose operand count then bounds the walk over the rest: options fill fields, other words fill
// operands in order. A refusal is built by refused, which relies on usage_error being the default
// action, so a caller sees it from the action and finds the text in reason. The command keeps
// pointers into argv, so argv must outlive it.
struct command_word {
    const char* word;
    bindset_action action;
    // The exact count required. It may not exceed 2, the size of bindset_command::operands,
    // because the parser bounds its writes to that array by this number.
    int operands;
};

constexpr command_word command_words[] = {
    {"decompile", bindset_action::decompile, 1},
    {"compile", bindset_action::compile, 1},
    {"check", bindset_action::check, 1},
    {"diff", bindset_action::diff, 2},
};

bindset_command refused(std::string reason)
{
    bindset_command command;
    command.reason = std::move(reason);
    return command;
}

bool is_option_word(const char* word)
{
    // A lone "-" fails the second test and so stays an operand, while "-x" and "--x" pass.
    return word[0] == '-' && word[1] != '\0';
}

}  // namespace

bindset_command parse_bindset_command(int argc, const char* const* argv)
{
    if (argc < 2)
        return refused("a command is missing: decompile, compile, check or diff");
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        bindset_command command;
        command.action = bindset_action::help;
        return command;
    }
    if (std::strcmp(first, "--version") == 0) {
        bindset_command command;
        command.action = bindset_action::version;
        return command;
    }
    const command_word* chosen = nullptr;
    for (const command_word& c : command_words) {
        if (std::strcmp(first, c.word) == 0)
            chosen = &c;
    }
    if (chosen == nullptr)
        return refused("unknown command: the first word is decompile, compile, check or diff");

    bindset_command command;
    command.action = chosen->action;
    int operands = 0;
    bool options_ended = false;
    for (int i = 2; i < argc; ++i) {
        const char* word = argv[i];
        if (!options_ended && std::strcmp(word, "--") == 0) {
            options_ended = true;
        } else if (!options_ended && std::strcmp(word, "-s") == 0) {
            command.single_key = true;
        } else if (!options_ended && std::strcmp(word, "-o") == 0 && chosen->action == bindset_action::compile) {
            if (i + 1 == argc)
                return refused("-o needs the name of the output, or - for standard output");
            if (command.output != nullptr)
                return refused("-o is given twice");
            // Takes the next word whatever it looks like, so "-o -- f" names the output "--".
            // Moving i on keeps the loop from reading that word again.
            command.output = argv[++i];
        } else if (!options_ended && (std::strcmp(word, "--help") == 0 || std::strcmp(word, "--version") == 0)) {
            return refused("--help and --version stand alone, without a command");
        } else if (!options_ended && is_option_word(word)) {
            // Also reached by -o with a command other than compile, as the branch for -o asks for
            // compile.
            return refused(std::string("unknown option '") + word + "'");
        } else if (operands == chosen->operands) {
            // Tested before a word is stored, so the index below stays under chosen->operands.
            return refused(chosen->operands == 1 ? "one file only: more than one operand"
                                                 : "diff compares two files: more than two operands");
        } else {
            command.operands[operands++] = word;
        }
    }
    if (operands < chosen->operands)
        return refused(chosen->operands == 1 ? "the file is missing" : "diff compares two files: A or B is missing");
    if (chosen->action == bindset_action::compile && command.output == nullptr)
        return refused("compile writes only where -o OUTPUT says (-o - for standard output)");
    return command;
}
