// Writes key set tables and single-key files from plain values, for the tests and the benchmarks.
#include "key_set_writer.h"

#include <algorithm>
#include <span>

#include "file_encode.h"
#include "key_source.h"

#include "little_endian.h"

std::uint16_t add_macro_steps(key_set_image& image, const std::vector<std::uint16_t>& steps)
{
    const auto start = static_cast<std::uint16_t>(image.pool.size());
    image.pool.insert(image.pool.end(), steps.begin(), steps.end());
    image.pool.push_back(0);
    return start;
}

std::uint16_t add_pool_text(key_set_image& image, const std::string& text)
{
    const auto start = static_cast<std::uint16_t>(image.pool.size());
    // Room for the terminating zero byte, rounded up to whole words.
    const std::size_t words = text.size() / 2 + 1;
    for (std::size_t i = 0; i < words; ++i) {
        const unsigned low = 2 * i < text.size() ? static_cast<unsigned char>(text[2 * i]) : 0u;
        const unsigned high = 2 * i + 1 < text.size() ? static_cast<unsigned char>(text[2 * i + 1]) : 0u;
        image.pool.push_back(static_cast<std::uint16_t>(low | high << 8));
    }
    return start;
}

std::string key_set_bytes(const key_set_image& image)
{
    // Through bindset's encoder, the one writer of tables: every row as its
    // five words, the pool as it is given.
    key_source source;
    source.own_pool = true;
    source.pool = image.pool;
    std::copy(image.header_block.begin(), image.header_block.end(), source.header.begin());
    for (const set_binding& b : image.bindings) {
        source_binding row;
        row.keys = {b.key1, b.key2, b.key3};
        row.form = entry_form::raw;
        row.kind = b.kind;
        row.value = b.value;
        source.bindings.push_back(row);
    }
    std::vector<std::uint8_t> encoded = encode_source(source);
    // What no source can say: another format, or counts that lie.
    const std::span<std::uint8_t> out(encoded);
    put_le16(out, 0, image.version);
    if (image.last_binding)
        put_le16(out, 2, *image.last_binding);
    if (image.last_pool_word)
        put_le16(out, 4, *image.last_pool_word);
    return {encoded.begin(), encoded.end()};
}

std::string single_key_text(const std::vector<long long>& numbers, const std::string& line_end)
{
    std::string text;
    for (const long long number : numbers)
        text += std::to_string(number) + line_end;
    return text;
}
