// Storing option_copy into the executable: one transaction, one outcome.
#pragma once

// Every way a save can end. The save itself prints nothing; what an outcome
// means for the user (the status and the lines) is said in one place,
// report_save_outcome.
enum class save_outcome {
    saved,          // the new block stands behind its marker, flushed to the device
    unchanged,      // no value differs from the block as read: nothing was written
    not_writable,   // missing, read-only, not a regular file, or not to be opened for writing
    locked,         // another program held the lock throughout the wait
    block_changed,  // the block is not the one read: someone else stored into it
    replaced,       // the name no longer leads to the file that was locked
    no_block,       // no marker and block in the tail any more, or the file was cut
    write_failed,   // a write or flush failed; the old block is back
    torn,           // the block holds neither the old nor the new bytes, and cannot be mended
};

// Stores option_copy into the block that read_option_block found, in place.
save_outcome save_option_copy();

// Who asked for the save, which decides where its lines go and what status it earns.
enum class save_caller { menu, script };

// Prints what the outcome means (for the menu "Unable to update [%s]!!" on
// standard output, for a script on standard error, and the reason on
// standard error) and gives the exit status it earns.
int report_save_outcome(save_outcome outcome, save_caller caller);
