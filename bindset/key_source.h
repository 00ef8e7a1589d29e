// A key set table or a single-key file as its source text describes it: the value that bindset parses, prints, encodes, decodes and compares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "key_set_table.h"

// Which file the source describes, as its first line names it.
enum class source_form : std::uint8_t { table, single_key };

// How a binding is written in the source. Each form keeps the exact words of
// the row: decoding and encoding lose nothing.
enum class entry_form : std::uint8_t {
    function,   // kind 0, value a function code
    character,  // kind 0, any other value
    macro,      // kind 1: steps (or, with a pool of its own, the place "at")
    skrib,      // kind 2: a name (or, with a pool of its own, the place "at")
    recorded,   // kind 3, single-key files only: steps
    raw,        // any kind and value, as two numbers
};

// The word that names each form in the source text, in the order of entry_form.
inline constexpr const char* entry_form_words[] = {"function", "character", "macro", "skrib", "recorded", "raw"};

inline const char* entry_form_word(entry_form form)
{
    return entry_form_words[static_cast<std::size_t>(form)];
}

struct source_binding {
    std::array<std::uint16_t, 3> keys{};  // key1, key2, key3 as stored
    entry_form form = entry_form::function;
    // The row's kind and value words. For macro and skrib they follow from
    // the pool layout when the table is encoded, unless at_pool is set; in a
    // single-key file the value of a macro or recorded macro is its fifth
    // number, "present, not used".
    std::uint16_t kind = 0;
    std::uint16_t value = 0;
    bool at_pool = false;  // macro or skrib at a place of the source's own pool
    bool repeat = false;   // marked "also": a later binding of a sequence already bound
    std::vector<std::uint16_t> steps;  // macro and recorded: the step words, without the closing 0
    std::string skrib_name;            // skrib: the name's bytes, without the closing zero byte
    int line = 0;                      // where the source wrote it; 0 for a binding decoded from a file
};

// A whole source. For a single-key file only bindings (exactly one) counts.
struct key_source {
    source_form form = source_form::table;
    std::array<std::uint8_t, header_block_size> header{};
    std::vector<std::uint8_t> tail;  // the bytes after the pool
    // A pool laid out otherwise than compile lays it out (shared lists, gaps,
    // words no binding reaches) is kept whole; the macro and SKRIB bindings
    // then name their place in it (at_pool).
    bool own_pool = false;
    std::vector<std::uint16_t> pool;
    std::vector<source_binding> bindings;
};

// The kind word a binding's row holds: macros, SKRIB names and recorded
// macros are known by their form, every other form keeps the word it was given.
inline std::uint16_t row_kind(const source_binding& binding)
{
    switch (binding.form) {
    case entry_form::macro:
        return bind_macro;
    case entry_form::skrib:
        return bind_skrib;
    case entry_form::recorded:
        return bind_recorded;
    case entry_form::function:
    case entry_form::character:
    case entry_form::raw:
        break;
    }
    return binding.kind;
}

// Files and tables bindset refuses beyond the table's own capacities.
inline constexpr std::size_t max_input_bytes = 1024 * 1024;
// A source spells each byte of a table's tail as \xHH, some four times the
// bytes it stands for: a table of 1 MiB has a source of more than 4 MiB.
inline constexpr std::size_t max_source_bytes = 8 * 1024 * 1024;
inline constexpr std::size_t max_source_line = 4096;
