// Comparing two sources binding by binding, by what their files hold rather than how their pools are laid out.
#include "binding_diff.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "key_names.h"
#include "pool_content.h"
#include "source_print.h"

namespace {

// The source with every binding in content form and no pool of its own: how
// a binding prints there does not depend on where its pool put its steps.
key_source content_source(const key_source& source)
{
    key_source content;
    content.form = source.form;
    content.header = source.header;
    content.tail = source.tail;
    content.bindings.reserve(source.bindings.size());
    for (const source_binding& binding : source.bindings)
        content.bindings.push_back(content_binding(source, binding));
    return content;
}

// What a file holds for a binding in content form, and what the core reads
// from it: the form of the source line is not part of it, since a function,
// a character and a raw row of kind 0 are the same row.
struct binding_meaning {
    std::uint16_t kind = 0;
    std::uint16_t value = 0;
    std::vector<std::uint16_t> steps;
    std::string name;

    bool operator==(const binding_meaning&) const = default;
};

binding_meaning meaning_of(const source_binding& binding, source_form form)
{
    binding_meaning meaning{binding.kind, binding.value, {}, {}};
    const bool table = form == source_form::table;
    switch (binding.form) {
    case entry_form::macro:
    case entry_form::recorded:
        meaning.kind = binding.form == entry_form::macro ? bind_macro : bind_recorded;
        meaning.steps = binding.steps;
        // A table's value is the list's place, which is layout; a single-key
        // file's fifth number is kept as it is.
        if (table && binding.form == entry_form::macro)
            meaning.value = 0;
        break;
    case entry_form::skrib:
        meaning.kind = bind_skrib;
        meaning.name = binding.skrib_name;
        if (table)
            meaning.value = 0;
        break;
    case entry_form::function:
    case entry_form::character:
    case entry_form::raw:
        break;
    }
    return meaning;
}

// Where a binding stands among those of its key sequence.
using match_key = std::tuple<std::array<std::uint16_t, 3>, std::size_t>;

struct matched {
    const source_binding* a = nullptr;
    const source_binding* b = nullptr;
};

void add_side(const key_source& source, std::map<match_key, matched>& matches, bool side_a)
{
    std::map<std::array<std::uint16_t, 3>, std::size_t> seen;
    for (const source_binding& binding : source.bindings) {
        matched& match = matches[{binding.keys, seen[binding.keys]++}];
        (side_a ? match.a : match.b) = &binding;
    }
}

struct listed {
    std::string name;
    match_key key;
    matched match;
};

std::string key_sequence_text(const std::array<std::uint16_t, 3>& keys)
{
    char name[key_sequence_name_size];
    key_sequence_name(name, keys[0], keys[1], keys[2]);
    return name;
}

// The listing's order: by the sequence's name as unsigned bytes, then by its
// words, then by the place among the bindings of that sequence.
bool listed_before(const listed& x, const listed& y)
{
    const int by_name = std::strcmp(x.name.c_str(), y.name.c_str());
    if (by_name != 0)
        return by_name < 0;
    return x.key < y.key;
}

void add_lines(std::string& out, const char* mark, const key_source& source, const source_binding& binding)
{
    const std::string lines = print_binding(source, binding);
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        const std::size_t next = end == std::string::npos ? lines.size() : end + 1;
        out += mark;
        out.append(lines, at, next - at);
        if (end == std::string::npos)
            out += '\n';
        at = next;
    }
}

}  // namespace

std::string describe_differences(const key_source& a, const key_source& b)
{
    std::string out;
    if (a.header != b.header)
        out += "~ header\n";
    if (a.tail != b.tail)
        out += "~ tail\n";

    const key_source content_a = content_source(a);
    const key_source content_b = content_source(b);
    std::map<match_key, matched> matches;
    add_side(content_a, matches, true);
    add_side(content_b, matches, false);

    std::vector<listed> order;
    order.reserve(matches.size());
    for (const auto& [key, match] : matches)
        order.push_back({key_sequence_text(std::get<0>(key)), key, match});
    std::sort(order.begin(), order.end(), listed_before);

    for (const listed& entry : order) {
        const matched& match = entry.match;
        if (match.a != nullptr && match.b != nullptr &&
            meaning_of(*match.a, content_a.form) == meaning_of(*match.b, content_b.form))
            continue;
        if (match.a != nullptr)
            add_lines(out, "- ", content_a, *match.a);
        if (match.b != nullptr)
            add_lines(out, "+ ", content_b, *match.b);
    }
    return out;
}
