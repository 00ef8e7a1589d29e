// Writing a key_source as the bytes of its table or single-key file.
#include "file_encode.h"

#include <string>

namespace {

void append_word(std::vector<std::uint8_t>& out, std::uint16_t word)
{
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

bool lives_in_pool(const source_binding& binding)
{
    return binding.form == entry_form::macro || binding.form == entry_form::skrib;
}

// Adds the binding's step list or name to the end of the pool, each list
// ended by its 0 and each name by its zero byte, padded to a whole word.
void append_to_pool(std::vector<std::uint16_t>& pool, const source_binding& binding)
{
    if (binding.form == entry_form::macro) {
        pool.insert(pool.end(), binding.steps.begin(), binding.steps.end());
        pool.push_back(0);
        return;
    }
    const std::string& name = binding.skrib_name;
    // The zero byte is the one after the name: an even name gets a word of
    // its own for it, an odd one shares its last word with it.
    for (std::size_t at = 0; at <= name.size(); at += 2) {
        const auto low = at < name.size() ? static_cast<unsigned char>(name[at]) : 0u;
        const auto high = at + 1 < name.size() ? static_cast<unsigned char>(name[at + 1]) : 0u;
        pool.push_back(static_cast<std::uint16_t>(low | high << 8));
    }
}

std::vector<std::uint8_t> encode_table(const key_source& source)
{
    std::vector<std::uint16_t> canonical_pool;
    std::vector<std::uint8_t> rows;
    rows.reserve(source.bindings.size() * binding_size);
    for (const source_binding& binding : source.bindings) {
        std::uint16_t value = binding.value;
        if (lives_in_pool(binding) && !source.own_pool) {
            value = static_cast<std::uint16_t>(canonical_pool.size());
            append_to_pool(canonical_pool, binding);
        }
        for (std::uint16_t key : binding.keys)
            append_word(rows, key);
        append_word(rows, row_kind(binding));
        append_word(rows, value);
    }
    const std::vector<std::uint16_t>& pool = source.own_pool ? source.pool : canonical_pool;

    std::vector<std::uint8_t> out;
    out.reserve(bindings_offset + rows.size() + 2 * pool.size() + source.tail.size());
    append_word(out, set_version);
    // The counts are the last index, -1 for none, as signed words.
    append_word(out, static_cast<std::uint16_t>(source.bindings.size() - 1));
    append_word(out, static_cast<std::uint16_t>(pool.size() - 1));
    out.insert(out.end(), source.header.begin(), source.header.end());
    out.insert(out.end(), rows.begin(), rows.end());
    for (std::uint16_t word : pool)
        append_word(out, word);
    out.insert(out.end(), source.tail.begin(), source.tail.end());
    return out;
}

// One number a line as the editor's single_key_save writes it: the word as a
// signed 16-bit decimal, the line ended by CR LF.
void append_number(std::vector<std::uint8_t>& out, std::uint16_t word)
{
    const std::string line = std::to_string(static_cast<std::int16_t>(word)) + "\r\n";
    out.insert(out.end(), line.begin(), line.end());
}

std::vector<std::uint8_t> encode_single_key(const key_source& source)
{
    std::vector<std::uint8_t> out;
    if (source.bindings.empty())
        return out;
    const source_binding& binding = source.bindings.front();
    for (std::uint16_t key : binding.keys)
        append_number(out, key);
    append_number(out, row_kind(binding));
    append_number(out, binding.value);
    if (binding.form == entry_form::macro || binding.form == entry_form::recorded) {
        for (std::uint16_t step : binding.steps)
            append_number(out, step);
        append_number(out, 0);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_source(const key_source& source)
{
    return source.form == source_form::single_key ? encode_single_key(source) : encode_table(source);
}
