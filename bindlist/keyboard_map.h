// The keyboard map of a page: one SVG keyboard per layer, each cap that starts a binding coloured by its kind and saying what it does, whole.
#pragma once

#include <cstddef>

#include "binding_description.h"
#include "document_buffer.h"
#include "key_code.h"

// What the map needs of one binding, in the listing's order. Its number in
// the table of bindings is its place in that order plus one.
struct map_binding {
    key_code first_key;  // key1 as stored; the cap is found by its name
    bool alone;          // the sequence is its first key alone
    int key_count;       // 1 to 3
    binding_kind kind;
    // Texts of the binding, as HTML text, kept in one buffer for all of
    // them: its key sequence as the listing spells it; what the cap says it does (the function's name, the character,
    // the SKRIB text, a macro's first step), which hint_cut says is only the
    // start of a longer text; the keys after the first ("a", "@t+4"), empty
    // when it is alone; and its line in the caps' titles.
    std::size_t keys_start, keys_size;
    std::size_t hint_start, hint_size;
    bool hint_cut;
    std::size_t rest_start, rest_size;
    std::size_t title_start, title_size;
};

// Appends the keyboards of the four layers, and after them the first keys
// that no cap of the keyboard carries (characters such as ^A, or none at
// all), each drawn as a cap of its own. Under each keyboard, a list gives
// the continuations of its prefix keys and every text too long for its cap,
// each linked to its row of the table. count is at most max_bindings.
void append_keyboard_maps(document_buffer& page, const map_binding* bindings, std::size_t count,
                          const document_buffer& texts);

// Appends the link to a binding's row of the table, whose id is "b" and its
// number: ' href="#b12"'.
void append_row_link(document_buffer& page, std::size_t index);
