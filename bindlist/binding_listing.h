// The listing: a binding's description as the report lines of the old tool, with outside text made visible at a terminal.
#pragma once

#include <cstdint>
#include <cstdio>

#include "binding_description.h"
#include "name_order.h"

// The step lines' leading text, up to the opening quote. The table listing and
// the single-key report line their colons up differently.
struct step_labels {
    const char* function;
    const char* key;
    const char* keystrokes;
};

inline constexpr step_labels table_step_labels{"       Function: ", "            Key: ", "     Keystrokes: "};
inline constexpr step_labels single_key_step_labels{"\t  Function: ", "\t       Key: ", "\tKeystrokes: "};

// Prints a key sequence name as a report line begins, "%-30s ": filled out
// to 30 columns with blanks, then one blank. At a terminal its visible form
// is what is filled out.
void print_name_field(const char* name);

// Prints the entry of a description: its name field, then its function or
// character line, its SKRIB text, the heading of its steps and their first
// piece, or "\tUnknown." for an unknown kind.
void print_listing_entry(const binding_description& description, const step_labels& labels);

// Prints the steps of the description's current piece: one line per
// function, per key and per keystroke run, a run that goes on over pieces
// being one line.
void print_listing_steps(const binding_description& description, const step_labels& labels);

// Prints the binding at that position of the sorted index (build_name_index
// first): its name in a field of 30 and a blank, then its description.
void list_entry(std::int16_t position);

// Prints the listing of the named table, every entry in name order, and
// gives 1; or, for a table that cannot be loaded, "Incompatible Key file" on
// standard output where the file is of another format and the cause on
// standard error, and gives 0.
int list_table_file(const char* file_name);

// Prints the report of the named single-key file. Gives 1 when it printed
// one, 0 when the file cannot be opened for reading, counts as read-only or
// is no regular file, or its five leading numbers cannot all be read
// (nothing is printed then), and 0 as well when a read error cut the report
// short; then one line on standard error names the file and the cause.
int list_single_key_file(const char* file_name);

// Prints the report of a single-key file already open for reading, from where
// it stands; the caller keeps the file and closes it. Gives 1 when it printed
// one, 0 when the five leading numbers cannot all be read or a read error
// ended the file early.
int report_single_key(std::FILE* file);
