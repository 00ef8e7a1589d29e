// The keyboard map of a page: one SVG keyboard per layer, each cap that starts a binding coloured by its kind and titled with what starts there.
#pragma once

#include <cstddef>

#include "binding_description.h"
#include "document_buffer.h"
#include "key_code.h"

// What the map needs of one binding, in the listing's order.
struct map_binding {
    key_code first_key;  // key1 as stored; the cap is found by its name
    binding_kind kind;
    // What the cap says the binding does, in small print below its label:
    // the function's name (cut short to fit) or the kind; for a character,
    // nullptr, and the character itself is shown.
    const char* hint;
    unsigned char character;
    // The binding's line in the caps' titles: HTML text, kept in one buffer
    // for all of them.
    std::size_t title_start;
    std::size_t title_size;
};

// The class that colours a binding of that kind on the map, in its legend and
// in the table of bindings.
const char* kind_class(binding_kind kind);

// Appends the keyboards of the four layers, and after them the first keys
// that no cap of the keyboard carries (characters such as ^A, or none at
// all), each drawn as a cap of its own. count is at most max_bindings.
void append_keyboard_maps(document_buffer& page, const map_binding* bindings, std::size_t count,
                          const document_buffer& titles);
