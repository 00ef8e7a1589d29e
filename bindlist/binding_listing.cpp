// The table listing: every binding of the loaded table, sorted by the name of its key sequence.
#include "binding_listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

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
// The merge's other half: a full table fits, so the sort needs no memory
// from the heap (whose first use would load the C++ runtime into every run).
std::int16_t merge_scratch[max_bindings];

bool sorts_before(std::int16_t a, std::int16_t b)
{
    return compare_names(name_index[a], name_index[b]) < 0;
}

// Merges the sorted runs from[begin, middle) and from[middle, end) into
// to[begin, end). On equal names the left run's row goes first, which keeps
// the table order.
void merge_runs(const std::int16_t* from, std::int16_t* to, int begin, int middle, int end)
{
    int left = begin;
    int right = middle;
    for (int out = begin; out < end; ++out) {
        if (left < middle && (right >= end || !sorts_before(from[right], from[left])))
            to[out] = from[left++];
        else
            to[out] = from[right++];
    }
}

// A bottom-up merge sort of rows_in_name_order, stable, passing the rows to
// and fro between it and the scratch array.
void sort_rows_by_name(int rows)
{
    std::int16_t* from = rows_in_name_order;
    std::int16_t* to = merge_scratch;
    for (int width = 1; width < rows; width *= 2) {
        for (int begin = 0; begin < rows; begin += 2 * width) {
            const int middle = begin + width < rows ? begin + width : rows;
            const int end = begin + 2 * width < rows ? begin + 2 * width : rows;
            merge_runs(from, to, begin, middle, end);
        }
        std::int16_t* const merged = to;
        to = from;
        from = merged;
    }
    if (from != rows_in_name_order)
        std::memcpy(rows_in_name_order, from, static_cast<std::size_t>(rows) * sizeof rows_in_name_order[0]);
}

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
    sort_rows_by_name(rows);
    lay_out_in_name_order(rows);
}

void list_entry(std::int16_t position)
{
    if (position < 0 || position > key_set_table.last_binding)
        return;
    const name_index_row& row = name_index[position];
    const binding& b = key_set_table.bindings[row.table_index];
    print_name_field(row.name);
    // The whole storage, not only the loaded words: the words past them are
    // zero and end a walk that runs on, and a value past the storage finds no step.
    const std::span<const std::uint16_t> pool(key_set_table.string_pool);
    if (print_description_line(b.kind, b.value, pool, false) == 1)
        print_macro_steps(b.kind, pool.subspan(std::min<std::size_t>(b.value, pool.size())), table_step_labels);
}
