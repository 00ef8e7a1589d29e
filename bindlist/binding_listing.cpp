// The table listing: every binding of the loaded table, sorted by the name of its key sequence.
#include "binding_listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "binding_description.h"

name_index_row name_index[max_bindings];

int compare_names(const name_index_row& a, const name_index_row& b)
{
    // strcmp compares as unsigned char, which is the order wanted.
    return std::strcmp(a.name, b.name);
}

void build_name_index()
{
    const int rows = key_set_table.last_binding + 1;
    for (int row = 0; row < rows; ++row) {
        const binding& b = key_set_table.bindings[row];
        key_sequence_name(name_index[row].name, b.key1, b.key2, b.key3);
        name_index[row].table_index = static_cast<std::int16_t>(row);
    }
    // The table index breaks ties, so equal names list in the order the
    // editor wrote them, the same on every run.
    std::sort(name_index, name_index + rows, [](const name_index_row& a, const name_index_row& b) {
        const int order = compare_names(a, b);
        return order != 0 ? order < 0 : a.table_index < b.table_index;
    });
}

void list_entry(std::int16_t position)
{
    if (position < 0 || position > key_set_table.last_binding)
        return;
    const name_index_row& row = name_index[position];
    const binding& b = key_set_table.bindings[row.table_index];
    std::printf("%-30s ", row.name);
    pool_walk walk{b.value};
    describe_binding(b.kind, b.value, pool_steps(walk), table_step_labels, nullptr);
}
