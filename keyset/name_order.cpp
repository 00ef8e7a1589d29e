// Sorting a table's bindings by the names of their key sequences, stably and without the heap.
#include "name_order.h"

#include <cstring>

name_index_row name_index[max_bindings];

int compare_names(const name_index_row& a, const name_index_row& b)
{
    // Most names differ in their first two bytes; the library's comparison,
    // which the fuzz build wraps twice over, is left for the rest. strcmp
    // compares as unsigned char too, which is the order wanted.
    for (int i = 0; i < 2; ++i) {
        const auto x = static_cast<unsigned char>(a.name[i]);
        const auto y = static_cast<unsigned char>(b.name[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return std::strcmp(a.name + 2, b.name + 2);
}

namespace {

// The rows in table order, named; the sort moves their numbers, two bytes
// each, rather than the rows themselves, and copies each row once at the end.
// A full table fits, so the sort needs no memory from the heap (whose first
// use would load the C++ runtime into every run).
name_index_row named_rows[max_bindings];
std::int16_t order[max_bindings];
std::int16_t merge_scratch[max_bindings];

// Merges the sorted runs from[begin, middle) and from[middle, end) into
// to[begin, end). On equal names the left run's row goes first, which keeps
// the table order.
void merge_runs(const std::int16_t* from, std::int16_t* to, int begin, int middle, int end)
{
    int left = begin;
    int right = middle;
    for (int out = begin; out < end; ++out) {
        if (left < middle && (right >= end || compare_names(named_rows[from[right]], named_rows[from[left]]) >= 0))
            to[out] = from[left++];
        else
            to[out] = from[right++];
    }
}

// A bottom-up merge sort of order[begin, end), stable, passing the row
// numbers to and fro between order and the scratch array.
void sort_range(int begin, int end)
{
    std::int16_t* from = order;
    std::int16_t* to = merge_scratch;
    for (int width = 1; width < end - begin; width *= 2) {
        for (int low = begin; low < end; low += 2 * width) {
            const int middle = low + width < end ? low + width : end;
            const int high = low + 2 * width < end ? low + 2 * width : end;
            // Runs already in order, as runs of one name are, need no merge.
            if (middle < high && compare_names(named_rows[from[middle - 1]], named_rows[from[middle]]) > 0)
                merge_runs(from, to, low, middle, high);
            else
                std::memcpy(to + low, from + low, static_cast<std::size_t>(high - low) * sizeof to[0]);
        }
        std::int16_t* const merged = to;
        to = from;
        from = merged;
    }
    if (from != order)
        std::memcpy(order + begin, from + begin, static_cast<std::size_t>(end - begin) * sizeof order[0]);
}

// Deals the rows out by their names' first bytes, keeping table order within
// each, then sorts each of those groups: most names are told apart by their
// first byte alone, and comparing names is what costs.
void sort_by_name(int rows)
{
    int group_end[257] = {};
    for (int row = 0; row < rows; ++row)
        ++group_end[static_cast<unsigned char>(named_rows[row].name[0]) + 1];
    for (int byte = 0; byte < 256; ++byte)
        group_end[byte + 1] += group_end[byte];
    // Now group_end[byte] is where the group of that first byte begins.
    for (int row = 0; row < rows; ++row)
        order[group_end[static_cast<unsigned char>(named_rows[row].name[0])]++] = static_cast<std::int16_t>(row);
    // And now where it ends. The names of the first group are all empty, and
    // so equal: it stays in table order.
    int begin = group_end[0];
    for (int byte = 1; byte < 256; ++byte) {
        if (group_end[byte] - begin > 1)
            sort_range(begin, group_end[byte]);
        begin = group_end[byte];
    }
}

}  // namespace

void build_name_index()
{
    const int rows = key_set_table.last_binding + 1;
    for (int row = 0; row < rows; ++row) {
        const binding& b = key_set_table.bindings[row];
        key_sequence_name(named_rows[row].name, b.key1, b.key2, b.key3);
        named_rows[row].table_index = static_cast<std::int16_t>(row);
    }
    // The stable sort keeps equal names in the order the editor wrote them,
    // the same on every run.
    sort_by_name(rows);
    for (int position = 0; position < rows; ++position)
        name_index[position] = named_rows[order[position]];
}
