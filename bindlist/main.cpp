// bindlist: lists the key bindings of a key set table, or the one binding of a single-key file.
#include <cstdio>

#include "binding_html.h"
#include "binding_listing.h"
#include "bindlist_command_line.h"
#include "error_line.h"
#include "json_report.h"
#include "key_set_table.h"
#include "listing_failure.h"
#include "program_entry.h"
#include "standard_output.h"
#include "tool_version.h"
#include "visible_text.h"

namespace {

constexpr int exit_report_ran = 0;        // an empty table counts as a report
constexpr int exit_file_unusable = 1;     // missing, unreadable, incompatible or unreadable numbers
constexpr int exit_output_failed = 1;     // the report could not be written whole
constexpr int exit_wrong_arguments = 2;   // a usage error, the old usage text, or the switch without one file

// The old forms' usage text, on standard output after the credit lines.
void print_old_usage()
{
    std::printf("Usage:\n"
                "\tInfo on single_key_save macro file\n"
                "\t\tBINDLIST -s [single_key_save macro filename] \n"
                "\tInfo on keystroke in .SET table\n"
                "\t\tBINDLIST [.SET table] \n\n");
}

void print_help(std::FILE* stream)
{
    std::fputs("Usage: bindlist [--json | --html] [--] TABLE\n"
               "       bindlist [--json | --html] -s [--] SINGLE_KEY_FILE\n"
               "       bindlist --help | --version\n"
               "\n"
               "Lists the key bindings of a key set table (.SET), or with -s (or -S) the\n"
               "one binding of a single-key file, sorted by key sequence.\n"
               "\n"
               "  -s, -S     the file is a single-key file (only as the first operand)\n"
               "  --json     one JSON document of the same bindings, for scripts\n"
               "  --html     one HTML page: a keyboard map and a table of the bindings\n"
               "  --help     print this text and exit\n"
               "  --version  print the version and exit\n"
               "  --         end of the options: what follows is a file name\n"
               "\n"
               "Exit status:\n"
               "  0  the report was written, an empty table's too\n"
               "  1  the file could not be used, or the report not written whole:\n"
               "     one line on standard error says why\n"
               "  2  a wrong command line: an unknown option, no file, or too many\n"
               "\n"
               "Examples:\n"
               "  bindlist examples/sample.set\n"
               "  bindlist --html examples/sample.set > sample.html\n"
               "\n"
               "See bindlist(1) for more.\n",
               stream);
}

void print_credit_lines()
{
    std::printf("Tarvo 3.10 Programmer's Text Editor\n"
                "Bindlist Program\n"
                "%s edition, from the Tarvo tools project\n"
                "\n",
                platform_name);
}

int list_table(const char* file_name)
{
    std::fputs("Table Info of [", stdout);
    put_outside_text(stdout, file_name);
    std::fputs("]\n", stdout);
    if (list_table_file(file_name) == 0)
        return exit_file_unusable;
    return exit_report_ran;
}

int list_single_key(const char* file_name)
{
    std::fputs("Single Key Save of [", stdout);
    put_outside_text(stdout, file_name);
    std::fputs("]\n", stdout);
    return list_single_key_file(file_name) != 0 ? exit_report_ran : exit_file_unusable;
}

// One line of what is wrong, and where to read more: the whole usage text
// would bury the line.
int usage_error(const char* reason, const char* word)
{
    error_line line;
    add_error_text(line, "bindlist: ");
    add_error_text(line, reason);
    if (word != nullptr) {
        add_error_text(line, " '");
        add_error_outside_text(line, word);
        add_error_text(line, "'");
    }
    add_error_text(line, "\nTry 'bindlist --help' for more information.\n");
    write_error_line(line);
    return exit_wrong_arguments;
}

// Every form of report is chosen here, and nowhere else.
int write_report(const bindlist_command& command)
{
    switch (command.form) {
    case report_form::listing:
        print_credit_lines();
        return command.mode == file_kind::single_key ? list_single_key(command.file) : list_table(command.file);
    case report_form::json:
        return print_json_report(command.file, command.mode);
    case report_form::html:
        return print_html_report(command.file, command.mode);
    }
    return exit_wrong_arguments;
}

int run(const bindlist_command& command)
{
    switch (command.action) {
    case command_action::report:
        return write_report(command);
    case command_action::help:
        print_help(stdout);
        return exit_report_ran;
    case command_action::version:
        std::printf("bindlist (Tarvo tools) %s\n", tools_version);
        return exit_report_ran;
    case command_action::usage_error:
        return usage_error(command.reason, command.word);
    case command_action::old_usage:
        print_credit_lines();
        print_old_usage();
        return exit_wrong_arguments;
    case command_action::old_switch_count:
        print_credit_lines();
        return exit_wrong_arguments;
    }
    return exit_wrong_arguments;
}

}  // namespace

int program_main(int argc, char** argv)
{
    const int status = run(parse_command_line(argc, argv));
    // A failure the report did not stop at keeps the cause its write left.
    if (!output_failed() && output_flushed_whole())
        return status;
    report_output_failure("bindlist");
    return exit_output_failed;
}
