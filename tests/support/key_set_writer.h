// Writes key set tables and single-key files from plain values, for the tests and the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct set_binding {
    std::uint16_t key1;
    std::uint16_t key2;
    std::uint16_t key3;
    std::uint16_t kind;
    std::uint16_t value;
};

// A table as the editor would write it. The counts follow from the rows and
// the pool unless a test sets them to something else on purpose.
struct key_set_image {
    std::uint16_t version = 310;
    std::vector<set_binding> bindings;
    std::vector<std::uint16_t> pool;
    std::array<std::uint8_t, 88> header_block{};
    std::optional<std::uint16_t> last_binding;    // default: rows - 1
    std::optional<std::uint16_t> last_pool_word;  // default: pool words - 1
};

// Appends the steps and their closing 0 word to the pool; gives the index of
// the first step, the value of a macro binding.
std::uint16_t add_macro_steps(key_set_image& image, const std::vector<std::uint16_t>& steps);

// Appends a zero-terminated byte text, low byte of each word first, starting
// on a word of its own; gives its index, the value of a SKRIB binding.
std::uint16_t add_pool_text(key_set_image& image, const std::string& text);

// The bytes of the .SET file, as bindset compiles a source of these rows and this pool.
std::string key_set_bytes(const key_set_image& image);

// A single-key file: one number a line, each line ended by line_end.
std::string single_key_text(const std::vector<long long>& numbers, const std::string& line_end = "\n");
