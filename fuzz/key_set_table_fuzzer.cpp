// Fuzzes the key set table loader and the whole sorted listing with arbitrary table images.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "binding_listing.h"
#include "key_set_table.h"

namespace {

// What the table holds before every input: a run of the program starts with
// it all zero, and the listing relies on the words past the loaded pool being so.
const key_set_storage empty_table{};

bool table_is_empty()
{
    return std::memcmp(&key_set_table, &empty_table, sizeof empty_table) == 0;
}

// Every row of the sorted index must lead back to a binding of its own, and
// the names must stand in order with equal names in table order.
bool index_is_sorted_permutation(int rows)
{
    bool seen[max_bindings] = {};
    for (int position = 0; position < rows; ++position) {
        const int row = name_index[position].table_index;
        if (row < 0 || row >= rows || seen[row])
            return false;
        seen[row] = true;
        if (position > 0) {
            const int order = compare_names(name_index[position - 1], name_index[position]);
            if (order > 0 || (order == 0 && name_index[position - 1].table_index > row))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    key_set_table = {};
    const int loaded = load_key_set_image(std::span<const std::uint8_t>(data, size));
    if (loaded == 0) {
        // A refused table is not half loaded.
        if (!table_is_empty())
            std::abort();
        return 0;
    }
    if (loaded != 1 || key_set_table.last_binding < -1 || key_set_table.last_binding >= max_bindings ||
        key_set_table.last_pool_word < -1 || key_set_table.last_pool_word >= max_pool_words)
        std::abort();

    build_name_index();
    const int rows = key_set_table.last_binding + 1;
    if (!index_is_sorted_permutation(rows))
        std::abort();
    for (int position = 0; position < rows; ++position)
        list_entry(static_cast<std::int16_t>(position));
    return 0;
}
