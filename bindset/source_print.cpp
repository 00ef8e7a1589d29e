// Writing a key_source as its source text, the text that decompile prints.
#include "source_print.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "function_names.h"
#include "key_names.h"
#include "source_words.h"
#include "us_keyboard.h"

namespace {

// A bind line and its then lines stay about this wide; a word or piece of
// text that does not fit goes on the next then line.
constexpr std::size_t wrap_column = 100;
constexpr std::string_view then_line_start = "  then";
constexpr std::size_t pool_words_a_line = 12;
constexpr std::size_t tail_bytes_a_line = 32;

// A byte as it stands between quote characters: only the closing quote and
// the backslash need one, every byte outside printable ASCII is \xHH.
std::string escaped(unsigned char byte, char quote)
{
    if (byte == '\\' || byte == static_cast<unsigned char>(quote))
        return std::string{'\\', static_cast<char>(byte)};
    if (byte >= 0x20 && byte <= 0x7E)
        return std::string(1, static_cast<char>(byte));
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string{'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

std::string quoted_character(unsigned char byte)
{
    return "'" + escaped(byte, '\'') + "'";
}

std::string quoted_text(std::span<const std::uint8_t> bytes)
{
    std::string text = "\"";
    for (const std::uint8_t byte : bytes)
        text += escaped(byte, '"');
    return text + "\"";
}

// A key by its name, else by the printable character of its US key, else as a number.
std::string key_word(std::uint16_t word)
{
    const int row = find_key_code(word);
    if (row >= 0)
        return key_names[row].name;
    const int character = us_keyboard_character(word);
    if (character >= 0)
        return quoted_character(static_cast<unsigned char>(character));
    return hex_word(word);
}

// The keys up to the last that is not 0; a sequence of three zeros is one 0x0000.
std::string key_sequence(const std::array<std::uint16_t, 3>& keys)
{
    std::size_t count = keys.size();
    while (count > 1 && keys[count - 1] == 0)
        --count;
    std::string text = key_word(keys[0]);
    for (std::size_t key = 1; key < count; ++key)
        text += "+" + key_word(keys[key]);
    return text;
}

// The lines of one binding as they are filled, argument by argument. Every
// line holds at least one argument, so a word wider than the room left still
// ends a line that holds nothing else.
struct binding_lines {
    std::string text;
    std::size_t line_start = 0;
    bool line_has_argument = false;
};

std::size_t line_width(const binding_lines& lines)
{
    return lines.text.size() - lines.line_start;
}

void start_then_line(binding_lines& lines)
{
    lines.text += '\n';
    lines.line_start = lines.text.size();
    lines.text += then_line_start;
    lines.line_has_argument = false;
}

void add_argument(binding_lines& lines, const std::string& argument)
{
    if (lines.line_has_argument && line_width(lines) + 1 + argument.size() > wrap_column)
        start_then_line(lines);
    lines.text += ' ';
    lines.text += argument;
    lines.line_has_argument = true;
}

// A text in as many quoted pieces as the lines need, each piece as wide as
// the room left; a piece never splits the escape of a byte.
void add_text(binding_lines& lines, std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        add_argument(lines, "\"\"");
        return;
    }
    std::size_t next = 0;
    while (next < bytes.size()) {
        const std::string first = escaped(bytes[next], '"');
        // The blank before the piece and its two quotes.
        if (lines.line_has_argument && line_width(lines) + 3 + first.size() > wrap_column)
            start_then_line(lines);
        std::string piece = " \"" + first;
        ++next;
        while (next < bytes.size()) {
            const std::string more = escaped(bytes[next], '"');
            if (line_width(lines) + piece.size() + more.size() + 1 > wrap_column)
                break;
            piece += more;
            ++next;
        }
        lines.text += piece + "\"";
        lines.line_has_argument = true;
    }
}

bool is_function(std::uint16_t word)
{
    return find_function_code(word) >= 0;
}

// A word typed as a byte with no scan code, which a double-quoted text gives back.
bool is_text_word(std::uint16_t word)
{
    return word >= 0x0001 && word <= 0x00FF && !is_function(word) && find_key_code(word) < 0;
}

// Each step by the first form that gives back its word exactly: a function
// (a code that is a key word too is read as the function), a key name, typed
// bytes, the character of a US key, else a number.
void add_steps(binding_lines& lines, const std::vector<std::uint16_t>& steps)
{
    std::size_t next = 0;
    while (next < steps.size()) {
        const std::uint16_t word = steps[next];
        if (is_function(word)) {
            add_argument(lines, function_names[find_function_code(word)].name);
            ++next;
        } else if (is_text_word(word)) {
            std::vector<std::uint8_t> bytes;
            for (; next < steps.size() && is_text_word(steps[next]); ++next)
                bytes.push_back(static_cast<std::uint8_t>(steps[next]));
            add_text(lines, bytes);
        } else {
            add_argument(lines, key_word(word));
            ++next;
        }
    }
}

void add_arguments(binding_lines& lines, const key_source& source, const source_binding& binding)
{
    switch (binding.form) {
    case entry_form::function: {
        const int row = find_function_code(binding.value);
        add_argument(lines, row >= 0 ? function_names[row].name : hex_word(binding.value));
        return;
    }
    case entry_form::character:
        add_argument(lines, binding.value < 0x100 ? quoted_character(static_cast<unsigned char>(binding.value))
                                                  : hex_word(binding.value));
        return;
    case entry_form::macro:
    case entry_form::recorded:
        if (binding.at_pool) {
            add_argument(lines, "at " + hex_word(binding.value));
            return;
        }
        if (source.form == source_form::single_key && binding.value != 0)
            add_argument(lines, "unused " + hex_word(binding.value));
        add_steps(lines, binding.steps);
        return;
    case entry_form::skrib:
        if (binding.at_pool) {
            add_argument(lines, "at " + hex_word(binding.value));
            return;
        }
        add_text(lines, std::span(reinterpret_cast<const std::uint8_t*>(binding.skrib_name.data()),
                                  binding.skrib_name.size()));
        return;
    case entry_form::raw:
        add_argument(lines, hex_word(binding.kind));
        add_argument(lines, hex_word(binding.value));
        return;
    }
}

void add_header(std::string& text, const std::array<std::uint8_t, header_block_size>& header)
{
    std::size_t used = header.size();
    while (used > 0 && header[used - 1] == 0)
        --used;
    if (used > 0)
        text += "header " + quoted_text(std::span(header.data(), used)) + "\n";
}

void add_pool(std::string& text, const std::vector<std::uint16_t>& pool)
{
    for (std::size_t word = 0; word < pool.size(); ++word) {
        text += word % pool_words_a_line == 0 ? "pool" : "";
        text += " " + hex_word(pool[word]);
        if (word % pool_words_a_line == pool_words_a_line - 1 || word + 1 == pool.size())
            text += "\n";
    }
}

void add_tail(std::string& text, const std::vector<std::uint8_t>& tail)
{
    for (std::size_t at = 0; at < tail.size(); at += tail_bytes_a_line) {
        const std::size_t size = std::min(tail_bytes_a_line, tail.size() - at);
        text += "tail " + quoted_text(std::span(tail.data() + at, size)) + "\n";
    }
}

}  // namespace

std::string print_binding(const key_source& source, const source_binding& binding)
{
    binding_lines lines;
    lines.text = "bind " + key_sequence(binding.keys);
    if (binding.repeat)
        lines.text += " also";
    lines.text += " ";
    lines.text += entry_form_word(binding.form);
    add_arguments(lines, source, binding);
    return lines.text + "\n";
}

std::string print_source(const key_source& source)
{
    const bool table = source.form == source_form::table;
    std::string text = table ? "tarvo-keyset 1\n" : "tarvo-single-key 1\n";
    if (table) {
        add_header(text, source.header);
        if (source.own_pool)
            add_pool(text, source.pool);
    }
    for (const source_binding& binding : source.bindings)
        text += print_binding(source, binding);
    if (table)
        add_tail(text, source.tail);
    return text;
}
