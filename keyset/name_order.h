// The order every form lists a table in: its bindings sorted by the name of their key sequences.
#pragma once

#include <cstdint>

#include "key_names.h"
#include "key_set_table.h"

struct name_index_row {
    char name[key_sequence_name_size];
    std::int16_t table_index;  // leads back to the binding in key_set_table
};

// One row for each binding of the loaded table, in name order once built.
extern name_index_row name_index[max_bindings];

// Negative, 0 or positive as a's name sorts before, with or after b's, by
// unsigned bytes: capitals before small letters, "+" before the digits.
int compare_names(const name_index_row& a, const name_index_row& b);

// Names every binding of key_set_table and sorts the rows; bindings with
// equal names keep their table order.
void build_name_index();
