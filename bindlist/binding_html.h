// The keyboard map: one self-contained HTML page that draws the bindings of a file on a keyboard and lists them in a table.
#pragma once

#include <cstddef>

#include "binding_description.h"
#include "document_buffer.h"
#include "key_set_table.h"
#include "keyboard_map.h"

// A page being built, one binding after another in the listing's order.
struct binding_page {
    map_binding map[max_bindings];
    std::size_t count = 0;
    document_buffer titles;  // every binding's line for the caps' titles
    document_buffer rows;    // the table's rows
    document_buffer run;     // the bytes of the keystroke run being gathered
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

// Appends the whole page: head, legend, keyboard map and table.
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
