// Fuzzes the key set table loader, from opening the file on, and the whole sorted listing with arbitrary table files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "binding_listing.h"
#include "key_set_table.h"
#include "scratch_file.h"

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

// Rows the input holds no byte of load as all zeros, and so does a pool
// behind them. Most inputs declare hundreds of such rows, and they all name,
// sort and list alike, so once they are checked the first of them is kept as
// the missing row and the rest are dropped from the table: they would set the
// pace of the run and find nothing the first one does not.
bool drop_rows_past_the_input(std::size_t size)
{
    const std::size_t read = std::min(size, max_set_read);
    const int first_missing_row =
        read > bindings_offset ? static_cast<int>((read - bindings_offset + binding_size - 1) / binding_size) : 0;
    if (key_set_table.last_binding <= first_missing_row)
        return true;
    const auto missing_rows = static_cast<std::size_t>(key_set_table.last_binding - first_missing_row + 1);
    if (std::memcmp(&key_set_table.bindings[first_missing_row], &empty_table.bindings[first_missing_row],
                    missing_rows * sizeof(binding)) != 0 ||
        std::memcmp(key_set_table.string_pool, empty_table.string_pool, sizeof empty_table.string_pool) != 0)
        return false;
    key_set_table.last_binding = static_cast<std::int16_t>(first_missing_row);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const scratch_status filled = fill_scratch_file(bytes);
    const int free_descriptor = lowest_free_descriptor();
    key_set_table = {};
    const int loaded = load_key_set(scratch_path().c_str());
    // The loader only reads: the file keeps its bytes and times and is closed again.
    if (!scratch_file_untouched(bytes, filled) || !descriptor_free(free_descriptor))
        std::abort();
    if (loaded == 0) {
        // A refused table is not half loaded.
        if (!table_is_empty())
            std::abort();
        return 0;
    }
    if (loaded != 1 || key_set_table.last_binding < -1 || key_set_table.last_binding >= max_bindings ||
        key_set_table.last_pool_word < -1 || key_set_table.last_pool_word >= max_pool_words)
        std::abort();

    if (!drop_rows_past_the_input(size))
        std::abort();
    build_name_index();
    const int rows = key_set_table.last_binding + 1;
    if (!index_is_sorted_permutation(rows))
        std::abort();
    for (int position = 0; position < rows; ++position)
        list_entry(static_cast<std::int16_t>(position));
    return 0;
}
