// Sorting a table's bindings by the names of their key sequences.
#include "name_order.h"

#include <algorithm>
#include <cstring>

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
    // Equal names keep the order the editor wrote them in, the same on every
    // run: the table index decides between them. std::sort needs no memory
    // from the heap, whose first use would load the C++ runtime into every run.
    std::sort(name_index, name_index + rows, [](const name_index_row& a, const name_index_row& b) {
        const int by_name = compare_names(a, b);
        return by_name != 0 ? by_name < 0 : a.table_index < b.table_index;
    });
}
