// A value line read key by key at a terminal or console, edited and echoed by the program as the platform's own line mode would.
#pragma once

#include <cstddef>
#include <string>

#include "key_decoding.h"
#include "line_editing.h"

// What one key press gives the line editor: the bytes of the character it
// types, one key each, or the key itself when it types none.
struct pressed_keys {
    key_code keys[3] = {};
    std::size_t count = 0;
};

// The platform's side of a line: where its keys come from and where their
// echo goes.
struct line_source {
    // Waits for the next key press; false once the terminal or console has gone.
    bool (*next_press)(pressed_keys& press);
    // Shows the echo of one key press, which may be empty.
    void (*show)(const std::string& echo);
};

// Reads one line into line, which the caller has emptied; the line end is
// not part of it. False at the end of the input with no line at all: the
// end-of-file key on an empty line, or the source gone before anything was
// typed. A source that goes mid-line leaves what was typed as the line.
bool read_edited_line(std::string& line, const line_editing_keys& editing, const line_source& source);
