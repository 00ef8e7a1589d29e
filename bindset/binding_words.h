// Reading the words of one binding, its bind line and then lines, into a source_binding.
#pragma once

#include <span>
#include <string_view>

#include "diagnostics.h"
#include "key_source.h"
#include "source_words.h"

// What the checks of the whole source need to know of a binding besides the
// binding itself.
struct binding_note {
    std::string_view keys_text;  // as written
    int keys_column = 0;
    bool keys_read = false;  // keys holds the sequence
    source_word also_word;  // line 0 without "also"
    int kind_column = 0;
    bool has_content = false;  // steps or a SKRIB name, which compile lays out in the pool
    source_word at_place;     // the number after "at"; line 0 without one
};

// Reads words, a "bind" and what follows it, as a binding of a source of the
// given form, and tells every error of them. Gives false when the words hold
// no kind, so they make no binding.
bool read_binding_words(std::span<const source_word> words, source_form form, source_binding& binding,
                        binding_note& note, diagnostics& found);
