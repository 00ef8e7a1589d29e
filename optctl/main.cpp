// optctl: shows the editor's tuning options, takes new values and writes them back into its executable.
#include <span>

#include "get_mode.h"
#include "menu_mode.h"
#include "optctl_command_line.h"
#include "program_entry.h"
#include "script_output.h"
#include "set_mode.h"

int program_main(int argc, char** argv)
{
    const optctl_command command = parse_command_line(std::span<const char* const>(argv + 1, argc - 1));
    switch (command.mode) {
    case command_mode::help:
        return print_help();
    case command_mode::version:
        return print_version();
    case command_mode::usage_error:
        return report_usage_error(command);
    case command_mode::refused:
        return report_refusal(command);
    case command_mode::get:
        return run_get(command);
    case command_mode::set:
        return run_set(command);
    case command_mode::menu:
        break;
    }
    return run_menu(command.target);
}
