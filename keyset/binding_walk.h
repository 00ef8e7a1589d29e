// The one walk of a file's bindings, in the listing's order, from which every renderer receives them.
#pragma once

#include <cstdio>

#include "binding_description.h"
#include "key_set_table.h"

// What a renderer does with the bindings the walk hands it, over a context of
// its own. A description's pointers last until the callback returns.
struct binding_receiver {
    void* context;
    // A binding and the first piece of its steps. False ends the walk, as a
    // renderer whose output failed asks.
    bool (*begin)(void* context, const binding_description& binding);
    // The next piece of the steps of the binding begun last (single-key files alone have more than one).
    void (*more_steps)(void* context, const binding_description& binding);
    // The binding begun last has had all its steps.
    void (*end)(void* context);
};

// How a walk ended: none once every binding was handed on.
struct walk_result {
    source_failure failure = source_failure::none;
    table_read_cause table_cause{};  // a table that was not loaded: which check it failed
    int system_error = 0;            // the errno of a failed open or read, or 0
    bool holds_table = false;        // walk_file: a single-key file that begins as a key set table does
};

// A table: loaded whole and handed on in name order. A single-key file:
// opened as the editor's file, and its one binding handed on piece by piece.
walk_result walk_file(const char* file_name, file_kind mode, const binding_receiver& receiver);

// The one binding of a single-key file already open for reading, from where
// it stands; the caller keeps the file.
walk_result walk_open_single_key_file(std::FILE* file, const binding_receiver& receiver);
