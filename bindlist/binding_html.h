// The keyboard map: one self-contained HTML page that draws the bindings of a file on a keyboard and lists them in a table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "binding_description.h"
#include "keyboard_map.h"

// A page being built, one binding after another in the listing's order.
struct binding_page {
    std::vector<map_binding> map;
    std::string rows;       // the table's rows so far, HTML
    std::string run;        // the bytes of the keystroke run being gathered
    bool in_run = false;    // a keystroke run may go on into the next piece
    std::size_t steps = 0;  // step lines of the binding still open
};

// Starts the row of a binding with its first piece of steps.
void add_page_binding(binding_page& page, const binding_description& binding);

// The next piece of the open binding's steps.
void add_page_steps(binding_page& page, const binding_description& binding);

// Ends the open binding's row and its line on the map.
void end_page_binding(binding_page& page);

// The whole page: head, keyboard map, legend and table.
std::string page_html(const binding_page& page, const char* file_name, file_mode mode);

// Describes the named file and builds its page in html. Gives
// source_failure::none, or why the file could not be described; html is
// then left as it was.
source_failure build_binding_page(const char* file_name, file_mode mode, std::string& html);
