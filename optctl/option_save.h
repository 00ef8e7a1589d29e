// Storing option_copy into the executable: one transaction, one outcome.
#pragma once

// Every way a save can end. The save itself prints nothing; what an outcome
// means for the user (the status and the lines) is said in one place,
// report_save_outcome.
enum class save_outcome {
    saved,          // the new block stands behind its marker, flushed to the device
    unchanged,      // no value differs from the block as read: no save was made
    not_writable,   // missing, read-only, or not to be opened for writing
    locked,         // another program held the lock throughout the wait
    interrupted,    // a request to end the run came before anything was written
    replaced,       // the name no longer leads to the file that was locked
    no_block,       // no marker and block in the tail any more, or the file was cut
    block_changed,  // the block is not the one read: someone else stored into it
    size_limited,   // the file size limit ends inside the block: nothing was written
    write_failed,   // a write or flush failed; the old block is back
    overwritten,    // after the flush the block holds bytes another program wrote there
    torn,           // the block holds neither the old nor the new bytes, and cannot be mended
};

// Stores option_copy into the block that read_option_block found, in place,
// and says how that ended. Prints nothing.
save_outcome save_option_copy();

// What save_option_copy would meet before it writes, found without opening
// the file for writing and without taking a lock: not_writable for a file it
// would not open so (read-only, not a regular file, gone), locked for one
// whose lock another program holds throughout the wait, interrupted when a
// request to end came during it; saved when nothing would stop it there.
// Prints nothing.
save_outcome predict_save();

// Whether option_copy differs from the block as read at start. A script that
// changes no value makes no save (its outcome is unchanged); the menu's Enter
// always does.
bool option_copy_changed();

// Who asked for the save, which decides where its lines go and what status it earns.
enum class save_caller { menu, script };

// Prints what the outcome means (one line of why on standard error, and for
// the menu "Unable to update [%s]!!" on standard output after it) and gives
// the exit status it earns.
int report_save_outcome(save_outcome outcome, save_caller caller);
