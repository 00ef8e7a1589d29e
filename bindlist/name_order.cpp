// Sorting a table's bindings by the names of their key sequences, stably and without the heap.
#include "name_order.h"

#include <cstring>

name_index_row name_index[max_bindings];

int compare_names(const name_index_row& a, const name_index_row& b)
{
    // strcmp compares as unsigned char, which is the order wanted.
    return std::strcmp(a.name, b.name);
}

namespace {

// The merge's other half: a full table fits, so the sort needs no memory
// from the heap (whose first use would load the C++ runtime into every run).
name_index_row merge_scratch[max_bindings];

// Merges the sorted runs from[begin, middle) and from[middle, end) into
// to[begin, end). On equal names the left run's row goes first, which keeps
// the table order.
void merge_runs(const name_index_row* from, name_index_row* to, int begin, int middle, int end)
{
    int left = begin;
    int right = middle;
    for (int out = begin; out < end; ++out) {
        if (left < middle && (right >= end || compare_names(from[right], from[left]) >= 0))
            to[out] = from[left++];
        else
            to[out] = from[right++];
    }
}

// A bottom-up merge sort of the index, stable, passing the rows to and fro
// between it and the scratch array.
void sort_by_name(int rows)
{
    name_index_row* from = name_index;
    name_index_row* to = merge_scratch;
    for (int width = 1; width < rows; width *= 2) {
        for (int begin = 0; begin < rows; begin += 2 * width) {
            const int middle = begin + width < rows ? begin + width : rows;
            const int end = begin + 2 * width < rows ? begin + 2 * width : rows;
            merge_runs(from, to, begin, middle, end);
        }
        name_index_row* const merged = to;
        to = from;
        from = merged;
    }
    if (from != name_index)
        std::memcpy(name_index, from, static_cast<std::size_t>(rows) * sizeof name_index[0]);
}

}  // namespace

void build_name_index()
{
    const int rows = key_set_table.last_binding + 1;
    for (int row = 0; row < rows; ++row) {
        const binding& b = key_set_table.bindings[row];
        key_sequence_name(name_index[row].name, b.key1, b.key2, b.key3);
        name_index[row].table_index = static_cast<std::int16_t>(row);
    }
    // The stable sort keeps equal names in the order the editor wrote them,
    // the same on every run.
    sort_by_name(rows);
}
