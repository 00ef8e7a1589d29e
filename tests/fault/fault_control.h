// The fault library's state: the chosen call, the count of calls, writes and syncs, and the report at exit.
#pragma once

#include <cstddef>
#include <sys/types.h>

#include "fault_functions.h"

// shorten_then_end: shorten, and let the descriptor find the end of its file
// from then on (note_cut_short). partial: tcsetattr's, see fault_functions.h.
enum class fault_action { proceed, fail, shorten, shorten_then_end, one_byte, partial };

struct fault_decision {
    fault_action action = fault_action::proceed;
    int error = 0;  // the errno of a failing call
};

// Counts one call of function and says whether it is the one to fail, and
// how. Calls made before the program's main starts are neither counted nor
// failed: they belong to the start-up of the libraries, not to the program.
fault_decision decide_call(fault_function function);

// Does the chosen act if the call of function just counted by decide_call
// is the one chosen for it, at this moment.
enum class act_moment { before, after };
void act_at(fault_function function, int fd, act_moment moment);

// A read on fd cut short by shorten_then_end: every later read of the
// descriptor finds the end of the file, until it is closed.
void note_cut_short(int fd);
bool past_cut_end(int fd);

// The chosen call cannot be failed the chosen way (it asked for less than two
// bytes or items, or the function has no count); it went through whole.
void shortening_impossible();

// How much of count a call that moves data moves, as decided; a way of
// failing that cannot apply is noted and the call moves it all.
std::size_t part_to_move(const fault_decision& decision, std::size_t count);

// What the library knows of descriptors, to tell whether data written to a
// file was synced before the descriptor went away.
void note_opened(int fd, int flags);
bool is_tracked_file(int fd);
// A write of requested bytes at offset was asked for; result is what the call gave.
void note_written(int fd, off_t offset, const void* data, std::size_t requested, ssize_t result);
void note_synced(int fd);
void note_closed(int fd);

// Puts a stream of the library's own in stdout's place, whose writes are
// counted as output calls (fault_stdio.cpp); before the program's main.
void divert_standard_output();
