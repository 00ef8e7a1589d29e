// The menu's run from banner to exit status: what a run given only a file name does.
#include "menu_mode.h"

#include <cstdio>
#include <string>

#include "keyboard.h"
#include "option_block.h"
#include "option_save.h"
#include "options_menu.h"
#include "program_entry.h"
#include "save_guard.h"
#include "standard_output.h"
#include "stored_block.h"
#include "terminal_output.h"
#include "visible_text.h"

namespace {

constexpr int exit_abandoned = 255;  // menu_abandon taken as an 8-bit status
constexpr int exit_not_saved = 0;

// The menu's own words for a file that does not open, kept byte for byte; at
// a terminal the line is ended, so that the shell's prompt does not run on
// after it. Why the read failed goes to standard error.
void report_unread_block(const std::string& path, const stored_block& found)
{
    if (!found.opened) {
        std::fputs("Unable to open ", stdout);
        put_outside_text(stdout, path.data(), path.size());
        std::fputs(is_terminal_output(stdout) ? ".\n" : ".", stdout);
    }
    report_block_read_failure(path, found);
}

int run_options(const std::string& path)
{
    std::fputs("Tarvo Options Control Utility v3.10\n", stdout);
    std::printf("Rewritten for %s systems\n", platform_name);
    const stored_block found = read_stored_block(path);
    if (found.result != block_read_result::read) {
        report_unread_block(path, found);
        return exit_not_saved;
    }
    if (!open_keyboard())
        return exit_not_saved;

    // The values shown and changed; the save writes them over the block as
    // read, and only while the file still holds that block.
    option_values values = found.words;
    int outcome;
    do {
        outcome = options_menu(values);
    } while (outcome == menu_redraw);
    restore_keyboard();
    if (outcome == menu_abandon)
        return exit_abandoned;
    hold_interruptions_for_save();
    return report_save_outcome(path, save_block(path, found.bytes, values), save_caller::menu);
}

}  // namespace

int run_menu(std::string_view target)
{
    const int status = run_options(std::string(target));
    // Output that could not be shown is said where it can be; the menu has
    // then acted on no key, so nothing was saved.
    if (output_flushed_whole())
        return status;
    report_output_failure("optctl");
    return exit_not_saved;
}
