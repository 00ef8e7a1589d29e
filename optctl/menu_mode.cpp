// The menu's run from banner to exit status, as the tool has always behaved without a new option.
#include "menu_mode.h"

#include <cstdio>

#include "keyboard.h"
#include "option_block.h"
#include "option_save.h"
#include "options_menu.h"
#include "program_entry.h"
#include "save_guard.h"
#include "standard_output.h"

namespace {

constexpr int exit_abandoned = 255;  // menu_abandon taken as an 8-bit status
constexpr int exit_not_saved = 0;

int run_options(std::string_view target)
{
    std::fputs("Tarvo Options Control Utility v3.10\n", stdout);
    std::printf("Rewritten for %s systems\n", platform_name);
    target_name = target;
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
    return report_save_outcome(save_option_copy(), save_caller::menu);
}

}  // namespace

int run_menu(std::string_view target)
{
    const int status = run_options(target);
    // Output that could not be shown is said where it can be; the menu has
    // then acted on no key, so nothing was saved.
    if (output_reached())
        return status;
    report_output_failure("optctl");
    return exit_not_saved;
}
