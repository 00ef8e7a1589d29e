// Writes key set tables and single-key files from plain values, for the tests and the sample generator.
#include "key_set_writer.h"

#include <span>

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
    const std::size_t rows_at = 94;
    const std::size_t pool_at = rows_at + 10 * image.bindings.size();
    std::string bytes(pool_at + 2 * image.pool.size(), '\0');
    const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    put_le16(out, 0, image.version);
    put_le16(out, 2, image.last_binding.value_or(static_cast<std::uint16_t>(image.bindings.size() - 1)));
    put_le16(out, 4, image.last_pool_word.value_or(static_cast<std::uint16_t>(image.pool.size() - 1)));
    for (std::size_t i = 0; i < image.header_block.size(); ++i)
        out[6 + i] = image.header_block[i];
    std::size_t at = rows_at;
    for (const set_binding& b : image.bindings) {
        put_le16(out, at, b.key1);
        put_le16(out, at + 2, b.key2);
        put_le16(out, at + 4, b.key3);
        put_le16(out, at + 6, b.kind);
        put_le16(out, at + 8, b.value);
        at += 10;
    }
    for (const std::uint16_t word : image.pool) {
        put_le16(out, at, word);
        at += 2;
    }
    return bytes;
}

std::string single_key_text(const std::vector<long long>& numbers, const std::string& line_end)
{
    std::string text;
    for (const long long number : numbers)
        text += std::to_string(number) + line_end;
    return text;
}
