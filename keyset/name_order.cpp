// Sorting a table's bindings by the names of their key sequences.
#include "name_order.h"

#include <algorithm>
#include <cstring>

name_index_row name_index[max_bindings];

namespace {

// Each binding's name at its table row, and the rows in name order: the sort
// moves row numbers of two bytes, not names.
char name_of_row[max_bindings][key_sequence_name_size];
std::int16_t rows_in_order[max_bindings];

// As strcmp compares, unsigned char by unsigned char, which is the order
// wanted; written out, since a full table's sort compares names some
// 5 000 times, and under the fuzzer every call of strcmp is one that its
// runtime intercepts, checks and records.
int compare_name_bytes(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != '\0' && *x == *y) {
        ++x;
        ++y;
    }
    return *x - *y;
}

}  // namespace

int compare_names(const name_index_row& a, const name_index_row& b)
{
    return compare_name_bytes(a.name, b.name);
}

void build_name_index()
{
    const int rows = key_set_table.last_binding + 1;
    for (int row = 0; row < rows; ++row) {
        const binding& b = key_set_table.bindings[row];
        key_sequence_name(name_of_row[row], b.key1, b.key2, b.key3);
        rows_in_order[row] = static_cast<std::int16_t>(row);
    }
    // Equal names keep the order the editor wrote them in, the same on every
    // run: the row decides between them. std::sort needs no memory from the
    // heap, whose first use would load the C++ runtime into every run.
    std::sort(rows_in_order, rows_in_order + rows, [](std::int16_t a, std::int16_t b) {
        const int by_name = compare_name_bytes(name_of_row[a], name_of_row[b]);
        return by_name != 0 ? by_name < 0 : a < b;
    });
    for (int position = 0; position < rows; ++position) {
        const std::int16_t row = rows_in_order[position];
        std::memcpy(name_index[position].name, name_of_row[row], sizeof name_index[position].name);
        name_index[position].table_index = row;
    }
}
