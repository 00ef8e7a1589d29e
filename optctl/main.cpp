// optctl: shows the editor's tuning options, takes new values and writes them back into its executable.
#include <cstdio>

#include "keyboard.h"
#include "option_block.h"
#include "options_menu.h"
#include "program_entry.h"
#include "save_guard.h"
#include "standard_output.h"
#include "visible_text.h"

namespace {

constexpr int exit_saved = 1;
constexpr int exit_abandoned = 255;  // menu_abandon taken as an 8-bit status
constexpr int exit_not_saved = 0;

int run_options(int argc, char** argv)
{
    std::fputs("Tarvo Options Control Utility v3.10\n", stdout);
    std::printf("Rewritten for %s systems\n", platform_name);
    target_name = argc > 1 ? argv[1] : "tq.exe";
    if (!read_option_block() || !open_keyboard())
        return exit_not_saved;

    int outcome;
    do {
        outcome = options_menu();
    } while (outcome == menu_redraw);
    restore_keyboard();
    if (outcome == menu_abandon)
        return exit_abandoned;
    hold_interruptions_for_save();
    if (write_option_block())
        return exit_saved;
    std::fputs("Unable to update [", stdout);
    put_outside_text(stdout, target_name.c_str());
    std::fputs("]!!\n", stdout);
    return exit_not_saved;
}

}  // namespace

int program_main(int argc, char** argv)
{
    const int status = run_options(argc, argv);
    // Output that could not be shown is said where it can be; the menu has
    // then acted on no key, so nothing was saved.
    if (output_reached())
        return status;
    report_output_failure("optctl");
    return exit_not_saved;
}
