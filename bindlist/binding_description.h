// How one binding is described: the function or character line, SKRIB names, and the walk through macro steps.
#pragma once

#include <cstdint>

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
// ends at a zero byte or at the end of the pool's storage, whichever comes first.
void print_skrib_name(std::uint16_t value);

// The step lines' leading text, up to the opening quote. The table listing and
// the single-key report line their colons up differently; a recorded macro has
// no function lines, each function code in it showing as an empty keystroke run.
struct step_labels {
    const char* function;  // nullptr: function codes show as empty keystroke runs
    const char* key;
    const char* keystrokes;
};

inline constexpr step_labels table_step_labels{"       Function: ", "            Key: ", "     Keystrokes: "};
inline constexpr step_labels single_key_step_labels{"\t  Function: ", "\t       Key: ", "\tKeystrokes: "};
inline constexpr step_labels recorded_step_labels{nullptr, "\t       Key: ", "\tKeystrokes: "};

// Hands out the step words one by one; gives 0 when the list has no more,
// which ends the walk just as a 0 word in the list does.
struct step_source {
    std::uint16_t (*next_word)(void* state);
    void* state;
};

// Prints one line per function, per key and per run of keystroke words. A run
// is shown whole however long it is, up to the first zero byte it adds; it
// still takes every keystroke word up to the next function, key or end.
void print_macro_steps(step_source source, const step_labels& labels);

// The steps of a table macro: pool words from index next on, ending at a 0
// word or at the end of the pool's storage.
struct pool_walk {
    int next;
};
step_source pool_steps(pool_walk& walk);

// Prints what a binding does, after its name field: its function or
// character, its macro steps from steps, or its SKRIB name. Kind 3 is a
// recorded macro only where recorded labels are given (single-key files);
// there as everywhere, any other kind shows "\tUnknown." so that the entry
// still ends its line.
void describe_binding(std::uint16_t kind, std::uint16_t value, step_source steps, const step_labels& labels,
                      const step_labels* recorded_labels);
