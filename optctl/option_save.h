// Storing new values into the executable's option block: one transaction, one outcome.
#pragma once

#include <string>

#include "block_file.h"
#include "option_block.h"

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
    no_block,       // no marker and block in the tail now, or the file was cut
    block_changed,  // the block is not the one read: someone else stored into it
    size_limited,   // the file size limit ends inside the block: nothing was written
    write_failed,   // a write or flush failed; the old block is back
    overwritten,    // after the flush the block holds bytes another program wrote there
    torn,           // the block holds neither the old nor the new bytes, and cannot be mended
};

// How a save ended, and what the system said when it failed, for the line
// that says why.
struct save_result {
    save_outcome outcome = save_outcome::saved;
    open_refusal refusal = open_refusal::none;  // not_writable: why the open was refused
    int system_error = 0;                       // not_writable, write_failed: the failed call's errno value
};

// Stores wanted into the option block of the executable at path, in place,
// provided that block still holds the bytes as_read (the block the caller
// read and showed), and says how that ended. Prints nothing.
save_result save_block(const std::string& path, const option_block_bytes& as_read, const option_values& wanted);

// What save_block would meet before it writes, found without opening the
// file for writing and without taking a lock: not_writable for a file it
// would not open so (read-only, not a regular file, gone), locked for one
// whose lock another program holds throughout the wait, interrupted when a
// request to end came during it; saved when nothing would stop it there.
// Prints nothing.
save_result predict_save(const std::string& path);

// Whether wanted differs from the block as read. A script that changes no
// value makes no save (its outcome is unchanged); the menu's Enter always
// does.
bool changes_block(const option_block_bytes& as_read, const option_values& wanted);

// Who asked for the save, which decides where its lines go and what status it earns.
enum class save_caller { menu, script };

// Prints what the outcome of a save on path means (one line of why on
// standard error, and for the menu "Unable to update [%s]!!" on standard
// output after it) and gives the exit status it earns.
int report_save_outcome(const std::string& path, const save_result& result, save_caller caller);
