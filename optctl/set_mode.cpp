// Storing assignments from a script: checked whole against the block as stored, then one save for all, or none.
#include "set_mode.h"

#include <cstdio>
#include <string>

#include "option_block.h"
#include "option_save.h"
#include "option_table.h"
#include "save_guard.h"
#include "script_output.h"
#include "script_status.h"
#include "stored_block.h"
#include "visible_text.h"

namespace {

// A value equal to the stored one is taken whatever it is, so that what
// --get printed can always be fed back; any other must be one the menu
// could store.
int refuse_unstorable(const optctl_command& command, const option_values& stored)
{
    for (const option_assignment& assignment : command.given()) {
        const option_row& row = option_rows[assignment.row];
        if (assignment.value == stored[row.word] || storable(row, assignment.value))
            continue;
        std::fputs("optctl: --set '", stderr);
        put_outside_text(stderr, assignment.text.data(), assignment.text.size());
        std::fputs("': ", stderr);
        put_unstorable_reason(stderr, assignment.row, assignment.value);
        std::fputs("\n", stderr);
        return script_wrong_usage;
    }
    return script_done;
}

option_values with_assignments(const optctl_command& command, option_values values)
{
    for (const option_assignment& assignment : command.given())
        values[option_rows[assignment.row].word] = assignment.value;
    return values;
}

// One line per option that would change, in the table's order.
int print_changes(const option_values& stored, const option_values& wanted)
{
    for (const option_row& row : option_rows) {
        if (stored[row.word] != wanted[row.word])
            std::printf("%.*s: %d -> %d\n", static_cast<int>(row.name.size()), row.name.data(),
                        static_cast<int>(stored[row.word]), static_cast<int>(wanted[row.word]));
    }
    return finish_script_output();
}

}  // namespace

int run_set(const optctl_command& command)
{
    const std::string target(command.target);
    const stored_block found = read_stored_block(target);
    if (found.result != block_read_result::read) {
        report_block_read_failure(target, found);
        return script_failed;
    }
    if (const int status = refuse_unstorable(command, found.words); status != script_done)
        return status;
    const option_values wanted = with_assignments(command, found.words);

    // Nothing to store: the file is not opened for writing at all, so that a
    // read-only or locked file is no failure, and the modification time stays.
    if (!changes_block(found.bytes, wanted))
        return command.dry_run ? print_changes(found.words, wanted)
                               : report_save_outcome(target, {save_outcome::unchanged}, save_caller::script);
    // A look first says what the save would say of a file it would refuse,
    // and otherwise what would change.
    if (command.dry_run) {
        const save_result predicted = predict_save(target);
        return predicted.outcome == save_outcome::saved ? print_changes(found.words, wanted)
                                                        : report_save_outcome(target, predicted, save_caller::script);
    }
    // The block read here is the one the save compares under its lock and
    // writes only over.
    hold_interruptions_for_save();
    return report_save_outcome(target, save_block(target, found.bytes, wanted), save_caller::script);
}
