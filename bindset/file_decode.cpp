// Reading the bytes of a key set table or a single-key file into a key_source, exactly, through the table core's loader.
#include "file_decode.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "binding_description.h"
#include "function_names.h"
#include "little_endian.h"
#include "pool_content.h"
#include "single_key_file.h"

namespace {

// The loader's check that a table failed, as the core tells it, in words.
std::string refusal_reason(std::span<const std::uint8_t> bytes)
{
    const table_read_cause cause = misfit_of_image(bytes);
    switch (cause.misfit) {
    case table_misfit::bindings_count:
        return "its last binding index is " + std::to_string(cause.word) + ", outside -1 to " +
               std::to_string(max_bindings - 1);
    case table_misfit::pool_count:
        return "its last pool word index is " + std::to_string(cause.word) + ", outside -1 to " +
               std::to_string(max_pool_words - 1);
    case table_misfit::none:
    case table_misfit::empty:
    case table_misfit::other_version:
        break;
    }
    return "its first word is " + std::to_string(static_cast<std::uint16_t>(cause.word)) + ", not " +
           std::to_string(set_version);
}

// The words of the list at start, its closing 0 included, or 0 when no 0
// word ends it inside the pool.
std::size_t list_words(std::span<const std::uint16_t> pool, std::size_t start)
{
    for (std::size_t word = start; word < pool.size(); ++word)
        if (pool[word] == 0)
            return word - start + 1;
    return 0;
}

// The words of the name at start as compile lays one out (its bytes, low
// byte of each word first, a zero byte, and a zero pad byte to fill the last
// word), or 0 when the pool holds it otherwise.
std::size_t name_words(std::span<const std::uint16_t> pool, std::size_t start)
{
    for (std::size_t word = start; word < pool.size(); ++word) {
        if ((pool[word] & 0xFF) == 0)
            return pool[word] == 0 ? word - start + 1 : 0;
        if ((pool[word] >> 8) == 0)
            return word - start + 1;
    }
    return 0;
}

bool in_pool(const binding& row, std::span<const std::uint16_t> pool)
{
    return (row.kind == bind_macro || row.kind == bind_skrib) && row.value < pool.size();
}

// Whether the pool is exactly what compile would lay out for these rows: each
// list or name in the order of the bindings, nothing shared, nothing between,
// nothing after.
bool laid_out_canonically(std::span<const binding> rows, std::span<const std::uint16_t> pool)
{
    std::size_t next = 0;
    for (const binding& row : rows) {
        if (!in_pool(row, pool))
            continue;
        if (row.value != next)
            return false;
        const std::size_t words = row.kind == bind_macro ? list_words(pool, next) : name_words(pool, next);
        if (words == 0)
            return false;
        next += words;
    }
    return next == pool.size();
}

void set_kind_zero(source_binding& binding)
{
    binding.form = find_function_code(binding.value) >= 0 ? entry_form::function : entry_form::character;
}

source_binding decoded_row(const binding& row, std::span<const std::uint16_t> pool, bool canonical)
{
    source_binding decoded;
    decoded.keys = {row.key1, row.key2, row.key3};
    decoded.kind = row.kind;
    decoded.value = row.value;
    if (row.kind == bind_function) {
        set_kind_zero(decoded);
    } else if (!in_pool(row, pool)) {
        decoded.form = entry_form::raw;
    } else {
        decoded.form = row.kind == bind_macro ? entry_form::macro : entry_form::skrib;
        if (!canonical) {
            decoded.at_pool = true;
        } else if (row.kind == bind_macro) {
            const std::size_t words = list_words(pool, row.value);
            decoded.steps.assign(pool.begin() + row.value, pool.begin() + row.value + (words - 1));
        } else {
            decoded.skrib_name = pool_name_at(pool, row.value);
        }
    }
    return decoded;
}

}  // namespace

bool decode_table(std::span<const std::uint8_t> bytes, key_source& source, diagnostics& found)
{
    source = key_source{};
    source.form = source_form::table;
    if (bytes.size() > max_input_bytes) {
        add_error(found, 0, 0, "a table is at most 1 MiB");
        return false;
    }
    if (read_key_set_image(bytes) != table_read::loaded) {
        add_error(found, 0, 0, "not a key set table that bindlist can read (" + refusal_reason(bytes) + ")");
        return false;
    }

    const auto rows = static_cast<std::size_t>(key_set_table.last_binding + 1);
    const auto words = static_cast<std::size_t>(key_set_table.last_pool_word + 1);
    const std::span<const binding> table_rows(key_set_table.bindings, rows);
    const std::span<const std::uint16_t> pool(key_set_table.string_pool, words);

    std::copy(std::begin(key_set_table.header_block), std::end(key_set_table.header_block), source.header.begin());
    const bool canonical = laid_out_canonically(table_rows, pool);
    if (!canonical) {
        source.own_pool = true;
        source.pool.assign(pool.begin(), pool.end());
    }
    std::set<std::array<std::uint16_t, 3>> bound;
    for (const binding& row : table_rows) {
        source_binding decoded = decoded_row(row, pool, canonical);
        decoded.repeat = !bound.insert(decoded.keys).second;
        source.bindings.push_back(std::move(decoded));
    }

    const std::size_t pool_end = bindings_offset + rows * binding_size + words * 2;
    if (bytes.size() > pool_end) {
        source.tail.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pool_end), bytes.end());
    } else if (bytes.size() < pool_end) {
        add_warning(found, 0, 0,
                    "the table is cut short: " + std::to_string(pool_end - bytes.size()) +
                        " bytes of its counted data are missing and read as zero");
    }
    return true;
}

bool decode_single_key(std::span<const std::uint8_t> bytes, key_source& source, diagnostics& found)
{
    source = key_source{};
    source.form = source_form::single_key;
    if (bytes.size() > max_input_bytes) {
        add_error(found, 0, 0, "a single-key file is at most 1 MiB");
        return false;
    }
    single_key_reader reader{nullptr, bytes.data(), bytes.size()};
    source_binding decoded;
    std::uint16_t key1 = 0, key2 = 0, key3 = 0;
    const bool complete = read_single_key_number(reader, key1) && read_single_key_number(reader, key2) &&
                          read_single_key_number(reader, key3) && read_single_key_number(reader, decoded.kind) &&
                          read_single_key_number(reader, decoded.value);
    if (!complete) {
        add_error(found, 0, 0, source_failure_text(source_failure::short_file));
        return false;
    }
    decoded.keys = {key1, key2, key3};
    if (decoded.kind == bind_function) {
        set_kind_zero(decoded);
    } else if (decoded.kind == bind_macro || decoded.kind == bind_recorded) {
        decoded.form = decoded.kind == bind_macro ? entry_form::macro : entry_form::recorded;
        // The list ends at a 0, at the end of the file or at text that is no
        // number, as bindlist -s reads it.
        std::uint16_t step = 0;
        while (read_single_key_number(reader, step) && step != 0)
            decoded.steps.push_back(step);
    } else {
        // A SKRIB binding of a single-key file has no pool to name.
        decoded.form = entry_form::raw;
    }
    source.bindings.push_back(std::move(decoded));
    return true;
}
