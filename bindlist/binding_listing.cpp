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

namespace {

// Row numbers in name order, the index's sort key while it is built.
std::int16_t rows_in_name_order[max_bindings];

// Moves every row of name_index to its place in name order, each row once,
// by following the cycles of the order; a row put in place is marked by
// pointing the order at itself.
void lay_out_in_name_order(int rows)
{
    for (int start = 0; start < rows; ++start) {
        if (rows_in_name_order[start] == start)
            continue;
        const name_index_row first = name_index[start];
        int place = start;
        for (int from = rows_in_name_order[place]; from != start; from = rows_in_name_order[place]) {
            name_index[place] = name_index[from];
            rows_in_name_order[place] = static_cast<std::int16_t>(place);
            place = from;
        }
        name_index[place] = first;
        rows_in_name_order[place] = static_cast<std::int16_t>(place);
    }
}

}  // namespace

void build_name_index()
{
    const int rows = key_set_table.last_binding + 1;
    for (int row = 0; row < rows; ++row) {
        const binding& b = key_set_table.bindings[row];
        key_sequence_name(name_index[row].name, b.key1, b.key2, b.key3);
        name_index[row].table_index = static_cast<std::int16_t>(row);
        rows_in_name_order[row] = static_cast<std::int16_t>(row);
    }
    // Sorting row numbers moves 2 bytes where a row is 82, and the stable
    // sort keeps equal names in the order the editor wrote them, the same on
    // every run.
    std::stable_sort(rows_in_name_order, rows_in_name_order + rows,
                     [](std::int16_t a, std::int16_t b) { return compare_names(name_index[a], name_index[b]) < 0; });
    lay_out_in_name_order(rows);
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
