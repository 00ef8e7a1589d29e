// Telling optctl's modes apart: the option words, the operands, and the wrong combinations.
#include "optctl_command_line.h"

#include "visible_text.h"

namespace {

constexpr std::string_view end_of_options = "--";

enum class word_kind {
    help,
    version,
    get,
    set,
    set_without_assignment,
    dry_run,
    end_of_options,
    unknown_option,
    operand,
};

bool is_option_word(std::string_view word)
{
    return word == "--help" || word == "--version" || word == "--get" || word == "--set" || word == "--dry-run" ||
           word == end_of_options;
}

// Hands visit each word with its kind; --set with the word after it, its
// assignment, unless that is an option word: "--set --help" still shows the
// help. after_end tells an operand that followed "--".
template <typename Visit> void walk_words(std::span<const char* const> args, Visit visit)
{
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (options_ended)
            visit(word_kind::operand, word, true);
        else if (word == end_of_options)
            options_ended = true;
        else if (word == "--help")
            visit(word_kind::help, word, false);
        else if (word == "--version")
            visit(word_kind::version, word, false);
        else if (word == "--get")
            visit(word_kind::get, word, false);
        else if (word == "--dry-run")
            visit(word_kind::dry_run, word, false);
        else if (word != "--set")
            visit(word.starts_with("--") ? word_kind::unknown_option : word_kind::operand, word, false);
        else if (i + 1 < args.size() && !is_option_word(args[i + 1]))
            visit(word_kind::set, std::string_view(args[++i]), false);
        else
            visit(word_kind::set_without_assignment, word, false);
    }
}

struct operand {
    std::string_view text;
    bool after_end = false;
};

struct word_summary {
    bool help = false;
    bool version = false;
    bool get = false;
    bool set = false;
    bool set_without_assignment = false;
    bool dry_run = false;
    std::string_view unknown_option;  // the first; empty for none
    std::size_t operand_count = 0;
    std::array<operand, 2> operands{};  // the first two; no mode uses more
};

word_summary summarize(std::span<const char* const> args)
{
    word_summary words;
    walk_words(args, [&words](word_kind kind, std::string_view word, bool after_end) {
        switch (kind) {
        case word_kind::help:
            words.help = true;
            break;
        case word_kind::version:
            words.version = true;
            break;
        case word_kind::get:
            words.get = true;
            break;
        case word_kind::set:
            words.set = true;
            break;
        case word_kind::set_without_assignment:
            words.set = words.set_without_assignment = true;
            break;
        case word_kind::dry_run:
            words.dry_run = true;
            break;
        case word_kind::end_of_options:
            break;
        case word_kind::unknown_option:
            if (words.unknown_option.empty())
                words.unknown_option = word;
            break;
        case word_kind::operand:
            if (words.operand_count < words.operands.size())
                words.operands[words.operand_count] = {word, after_end};
            ++words.operand_count;
            break;
        }
    });
    return words;
}

optctl_command failed(command_mode mode, command_problem problem, std::string_view subject = {},
                      assignment_fault fault = assignment_fault::none)
{
    optctl_command command;
    command.mode = mode;
    command.problem = problem;
    command.subject = subject;
    command.fault = fault;
    return command;
}

// The form of every assignment first, then their names and repeats, each in
// the order given; the ranges need the stored values and wait for the file.
optctl_command set_command(std::span<const char* const> args, const word_summary& words)
{
    optctl_command command;
    command.mode = command_mode::set;
    command.dry_run = words.dry_run;
    if (words.operand_count == 1)
        command.target = words.operands[0].text;
    parsed_assignment bad_form;
    walk_words(args, [&bad_form](word_kind kind, std::string_view word, bool) {
        if (kind != word_kind::set || bad_form.fault != assignment_fault::none)
            return;
        const parsed_assignment parsed = parse_assignment(word);
        if (parsed.fault != assignment_fault::none && parsed.fault != assignment_fault::unknown_name)
            bad_form = parsed;
    });
    if (bad_form.fault != assignment_fault::none)
        return failed(command_mode::refused, command_problem::bad_assignment, bad_form.assignment.text, bad_form.fault);

    std::array<bool, option_rows.size()> assigned{};
    optctl_command refusal;
    walk_words(args, [&](word_kind kind, std::string_view word, bool) {
        if (kind != word_kind::set || refusal.mode == command_mode::refused)
            return;
        const parsed_assignment parsed = parse_assignment(word);
        if (parsed.fault != assignment_fault::none)
            refusal = failed(command_mode::refused, command_problem::bad_assignment, word, parsed.fault);
        else if (assigned[parsed.assignment.row])
            refusal = failed(command_mode::refused, command_problem::repeated_option, word);
        else {
            assigned[parsed.assignment.row] = true;
            command.assignments[command.assignment_count++] = parsed.assignment;
        }
    });
    return refusal.mode == command_mode::refused ? refusal : command;
}

// One operand is a NAME only when it is one of the five and stands before
// "--"; a file may have any name.
optctl_command get_command(const word_summary& words)
{
    optctl_command command;
    command.mode = command_mode::get;
    if (words.operand_count == 2) {
        const std::string_view name = words.operands[0].text;
        command.get_row = option_row_named(name);
        if (!command.get_row)
            return failed(command_mode::refused, command_problem::unknown_get_name, name);
        command.target = words.operands[1].text;
    } else if (words.operand_count == 1) {
        const operand& only = words.operands[0];
        command.get_row = only.after_end ? std::nullopt : option_row_named(only.text);
        if (!command.get_row)
            command.target = only.text;
    }
    return command;
}

// The word as given, made visible at a terminal.
void put_quoted(std::FILE* stream, std::string_view text)
{
    std::fputs("'", stream);
    put_outside_text(stream, text.data(), text.size());
    std::fputs("'", stream);
}

}  // namespace

optctl_command parse_command_line(std::span<const char* const> args)
{
    const word_summary words = summarize(args);
    if (words.help)
        return failed(command_mode::help, command_problem::none);
    if (words.version)
        return failed(command_mode::version, command_problem::none);
    if (!words.unknown_option.empty())
        return failed(command_mode::usage_error, command_problem::unknown_option, words.unknown_option);
    if (words.get && words.set)
        return failed(command_mode::usage_error, command_problem::get_with_set);
    if (words.dry_run && !words.set)
        return failed(command_mode::usage_error, command_problem::dry_run_without_set);
    if (words.set_without_assignment)
        return failed(command_mode::usage_error, command_problem::set_without_assignment);
    if (words.get && words.operand_count > 2)
        return failed(command_mode::usage_error, command_problem::too_many_get_operands);
    if (words.set && words.operand_count > 1)
        return failed(command_mode::usage_error, command_problem::too_many_set_operands);
    if (words.get)
        return get_command(words);
    if (words.set)
        return set_command(args, words);
    optctl_command command;
    if (words.operand_count > 0)
        command.target = words.operands[0].text;
    return command;
}

void put_problem(std::FILE* stream, const optctl_command& command)
{
    switch (command.problem) {
    case command_problem::none:
        break;
    case command_problem::unknown_option:
        std::fputs("unknown option ", stream);
        put_quoted(stream, command.subject);
        break;
    case command_problem::get_with_set:
        std::fputs("--get and --set cannot be used together", stream);
        break;
    case command_problem::dry_run_without_set:
        std::fputs("--dry-run needs --set", stream);
        break;
    case command_problem::set_without_assignment:
        std::fputs("--set needs a NAME=VALUE after it", stream);
        break;
    case command_problem::too_many_get_operands:
        std::fputs("--get takes at most a NAME and a FILE", stream);
        break;
    case command_problem::too_many_set_operands:
        std::fputs("--set takes at most one FILE", stream);
        break;
    case command_problem::bad_assignment:
        std::fputs("--set ", stream);
        put_quoted(stream, command.subject);
        std::fputs(": ", stream);
        put_assignment_fault(stream, command.fault);
        break;
    case command_problem::repeated_option: {
        const std::string_view name = command.subject.substr(0, command.subject.find('='));
        std::fputs("--set ", stream);
        put_quoted(stream, command.subject);
        std::fprintf(stream, ": %.*s is set twice", static_cast<int>(name.size()), name.data());
        break;
    }
    case command_problem::unknown_get_name:
        std::fputs("--get ", stream);
        put_quoted(stream, command.subject);
        std::fputs(": ", stream);
        put_assignment_fault(stream, assignment_fault::unknown_name);
        break;
    }
}

void put_usage(std::FILE* stream)
{
    std::fputs("Usage: optctl [FILE]\n"
               "       optctl --get [NAME] [FILE]\n"
               "       optctl --set NAME=VALUE [--set NAME=VALUE ...] [--dry-run] [FILE]\n"
               "       optctl --help | --version\n"
               "\n"
               "Without an option, shows the menu of the options stored in FILE, the\n"
               "editor's executable (tq.exe when none is named), and saves them on Enter.\n"
               "\n"
               "  --get [NAME]      print the stored value of NAME, or every NAME=VALUE\n"
               "  --set NAME=VALUE  store VALUE as option NAME; all assignments in one save\n"
               "  --dry-run         with --set: print what would change, and write nothing\n"
               "  --help            print this text\n"
               "  --version         print the version\n"
               "  --                end the options: what follows is the FILE\n"
               "\n"
               "The options and the values --set stores:\n",
               stream);
    for (const option_row& row : option_rows) {
        std::fprintf(stream, "  %-18.*s%d to %d", static_cast<int>(row.name.size()), row.name.data(),
                     row.minimum * row.factor, row.maximum * row.factor);
        if (row.factor != 1)
            std::fprintf(stream, ", multiples of %d", row.factor);
        std::fputs("\n", stream);
    }
    std::fputs("\n"
               "Exit status of the menu:\n"
               "  1    the options were saved\n"
               "  255  left with Escape: nothing was written\n"
               "  0    not saved: the file could not be opened or saved, or the\n"
               "       output not written\n"
               "Exit status of --get and --set:\n"
               "  0    printed, saved, or nothing needed saving\n"
               "  1    the file could not be read or saved, or the output not written\n"
               "  2    a wrong command line, assignment or name, or a value the menu\n"
               "       could not store\n"
               "Whatever fails is said in one line on standard error.\n"
               "\n"
               "Examples:\n"
               "  optctl --get bucket_size tq.exe\n"
               "  optctl --dry-run --set bucket_size=8192 --set skrib_stack_size=800 tq.exe\n"
               "\n"
               "See optctl(1) for more.\n",
               stream);
}

void put_try_help(std::FILE* stream)
{
    std::fputs("Try 'optctl --help' for more information.\n", stream);
}
