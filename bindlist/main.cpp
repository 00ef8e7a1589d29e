// bindlist: lists the key bindings of a key set table, or the one binding of a single-key file.
#include <cstdio>

#include "binding_listing.h"
#include "key_set_table.h"
#include "program_entry.h"
#include "standard_output.h"
#include "visible_text.h"

namespace {

constexpr int exit_report_ran = 0;        // an empty table counts as a report
constexpr int exit_file_unusable = 1;     // missing, unreadable, incompatible or unreadable numbers
constexpr int exit_output_failed = 1;     // the report could not be written whole
constexpr int exit_wrong_arguments = 2;   // the usage text, or the switch with the wrong number of files

// Only the whole first argument is the switch, in either letter case; "-sx"
// or "-x" are names of table files.
bool is_single_key_switch(const char* argument)
{
    return argument[0] == '-' && (argument[1] == 's' || argument[1] == 'S') && argument[2] == '\0';
}

void print_usage()
{
    std::printf("Usage:\n"
                "\tInfo on single_key_save macro file\n"
                "\t\tBINDLIST -s [single_key_save macro filename] \n"
                "\tInfo on keystroke in .SET table\n"
                "\t\tBINDLIST [.SET table] \n\n");
}

int list_table(const char* file_name)
{
    std::fputs("Table Info of [", stdout);
    put_outside_text(stdout, file_name);
    std::fputs("]\n", stdout);
    if (load_key_set(file_name) == 0)
        return exit_file_unusable;
    build_name_index();
    // A report that cannot be written ends at its first failed write.
    for (int position = 0; position <= key_set_table.last_binding && !output_failed(); ++position)
        list_entry(static_cast<std::int16_t>(position));
    return exit_report_ran;
}

int list_single_key(const char* file_name)
{
    std::fputs("Single Key Save of [", stdout);
    put_outside_text(stdout, file_name);
    std::fputs("]\n", stdout);
    return list_single_key_file(file_name) != 0 ? exit_report_ran : exit_file_unusable;
}

int run_report(int argc, char** argv)
{
    std::printf("Tarvo 3.10 Programmer's Text Editor\n"
                "Bindlist Program\n"
                "%s edition, from the Tarvo tools project\n"
                "\n",
                platform_name);
    const int arguments = argc - 1;
    if (arguments >= 1 && is_single_key_switch(argv[1])) {
        if (arguments != 2)
            return exit_wrong_arguments;
        return list_single_key(argv[2]);
    }
    if (arguments == 1)
        return list_table(argv[1]);
    print_usage();
    return exit_wrong_arguments;
}

}  // namespace

int program_main(int argc, char** argv)
{
    const int status = run_report(argc, argv);
    // A failure the report did not stop at keeps the cause its write left.
    if (!output_failed() && output_reached())
        return status;
    report_output_failure("bindlist");
    return exit_output_failed;
}
