// The keyboard map of a page: one SVG keyboard per layer, each cap that starts a binding coloured by its kind and titled with what starts there.
#pragma once

#include <string>
#include <vector>

#include "binding_description.h"

// What the map needs of one binding, in the listing's order.
struct map_binding {
    std::string first_key;  // the first key's name as the listing spells it, as the file holds it
    std::string title;      // one line naming the binding, already HTML text
    binding_kind kind;
};

// The class that colours a binding of that kind on the map, in its legend and
// in the table of bindings.
const char* kind_class(binding_kind kind);

// Appends the keyboards of the four layers, and after them the first keys
// that no cap of the keyboard carries (characters such as ^A, or none at
// all), each drawn as a cap of its own.
void append_keyboard_maps(std::string& page, const std::vector<map_binding>& bindings);
