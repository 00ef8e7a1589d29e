// The keyboard map: one self-contained HTML page that draws the bindings of a file on a keyboard and lists them by keys and by function.
#pragma once

#include <cstddef>

#include "binding_description.h"
#include "document_buffer.h"
#include "key_set_table.h"
#include "keyboard_map.h"

// A function that a binding runs: as its own function, or as a step of its
// macro. function is a name from the program's table.
struct function_use {
    const char* function;
    int binding;  // its place in the listing's order
    bool in_macro;
};

// A binding runs each function once for the index however many of its steps
// run it: a table's macros have at most as many steps as its pool has words,
// and a single-key file's one binding runs each function at most once.
inline constexpr std::size_t max_function_uses = max_bindings + max_pool_words;

// A page being built, one binding after another in the listing's order.
struct binding_page {
    map_binding map[max_bindings];
    std::size_t count = 0;
    function_use uses[max_function_uses];
    std::size_t use_count = 0;
    document_buffer texts;   // every binding's texts for the map, its title line among them
    document_buffer rows;    // the table's rows
    document_buffer run;     // the bytes of the keystroke run being gathered, beyond 1 MiB in a temporary file
    bool in_run = false;     // a keystroke run may go on into the next piece
    std::size_t steps = 0;   // step lines of the binding still open
    bool open = false;       // a binding was added and is not ended yet
};

// Starts the row of a binding with its first piece of steps. A binding past
// max_bindings is not added (no file holds one).
void add_page_binding(binding_page& page, const binding_description& binding);

// The next piece of the open binding's steps.
void add_page_steps(binding_page& page, const binding_description& binding);

// Ends the open binding's row and its line on the map.
void end_page_binding(binding_page& page);

// Appends the whole page: head, legend, keyboard map, the table of bindings
// and the index by function.
void append_page_html(document_buffer& html, const binding_page& page, const char* file_name, file_kind mode);

void free_binding_page(binding_page& page);

// Describes the named file and appends its whole page to html. Gives
// source_failure::none, or why the file could not be described; html then
// holds nothing of the page. Whether memory ran out, html says.
source_failure build_html_page(const char* file_name, file_kind mode, document_buffer& html);

// Writes the page of the named file to standard output and gives 0. On any
// failure, the file's or the output's, it writes nothing on standard
// output, one line on standard error, and gives 1.
int print_html_report(const char* file_name, file_kind mode);
