// How one binding is described: the function or character line, SKRIB names, and the walk through macro steps.
#pragma once

#include <cstdint>
#include <span>

#include "visible_text.h"

// What a macro step word stands for, tested in this order. A word that is
// both a function code and a key press (0x273B is ';' and strip_highbit) is a
// function code.
enum class step_class { end, function, key, keystroke };

step_class classify_step(std::uint16_t word);

// Prints "Function: '...'" when value is a function code, else the character
// its low byte types, written as "%c" writes it (a 0 byte included). The
// character, SKRIB names and keystroke runs come from the file: at a
// terminal they are shown in their visible form (visible_text.h).
void print_function_or_key(std::uint16_t value);

// Prints a key sequence name as a report line begins, "%-30s ": filled out
// to 30 columns with blanks, then one blank. A key without a name adds the
// character it types, so the name is outside text; at a terminal its visible
// form is what is filled out.
void print_name_field(const char* name);

// Prints "SKRIB: '...'" with the text that starts at pool word value. The text
// ends at a zero byte or at the end of the pool, whichever comes first.
void print_skrib_name(std::uint16_t value, std::span<const std::uint16_t> pool);

// The step lines' leading text, up to the opening quote. The table listing and
// the single-key report line their colons up differently.
struct step_labels {
    const char* function;
    const char* key;
    const char* keystrokes;
};

inline constexpr step_labels table_step_labels{"       Function: ", "            Key: ", "     Keystrokes: "};
inline constexpr step_labels single_key_step_labels{"\t  Function: ", "\t       Key: ", "\tKeystrokes: "};

// Where a walk through a step list stands. The list may come in pieces of
// any size, so that a list of any length needs no buffer to hold it whole:
// a keystroke run that one piece ends in goes on into the next.
struct step_walk {
    const step_labels* labels;
    bool recorded;         // a recorded macro shows each function code as an empty keystroke run
    bool in_run;           // a keystrokes line is open
    bool run_visible;      // no 0 byte has ended what the open run shows
    outside_text run_text;
};

// A walk through the steps of a binding of that kind, bind_macro or bind_recorded.
step_walk start_step_walk(std::uint16_t kind, const step_labels& labels);

// Prints one line per function, per key and per run of keystroke words of
// the next piece of the list. A run is shown whole however long it is, up to
// the first zero byte it adds; it still takes every keystroke word up to the
// next function, key or end. Gives 0 when a 0 word ended the list (the words
// after it are not looked at), 1 when the piece ran out first.
int walk_steps(step_walk& walk, std::span<const std::uint16_t> steps);

// The list has no more pieces: ends the run still open.
void end_step_walk(step_walk& walk);

// The whole walk over a list held at once, ending at a 0 word or at the end of steps.
void print_macro_steps(std::uint16_t kind, std::span<const std::uint16_t> steps, const step_labels& labels);

// Prints what a binding does after its name field, but for its step lines:
// its function or character, its SKRIB name from the pool, the heading of
// its steps, or "\tUnknown." for any other kind, so that the entry still
// ends its line. Kind 3 is a recorded macro only where recorded_macros says
// so (single-key files). Gives 1 when step lines are to follow, walked with
// start_step_walk(kind, ...), else 0.
int print_description_line(std::uint16_t kind, std::uint16_t value, std::span<const std::uint16_t> pool,
                           bool recorded_macros);
