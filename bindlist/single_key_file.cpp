// The single-key report: the one binding a single_key_save file holds, recorded macros included.
#include "single_key_file.h"

#include "binding_printing.h"
#include "blank_character.h"
#include "key_names.h"
#include "untouched_open.h"

namespace {

constexpr int end_of_file_byte = 26;

int text_getc(single_key_reader& reader)
{
    if (reader.pending >= 0) {
        const int c = reader.pending;
        reader.pending = -1;
        return c;
    }
    if (reader.ended)
        return EOF;
    const int c = std::getc(reader.file);
    if (c == EOF || c == end_of_file_byte) {
        reader.ended = true;
        return EOF;
    }
    return c;
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

int read_single_key_number(single_key_reader& reader, std::uint16_t& word)
{
    int c = text_getc(reader);
    while (is_blank_character(c))
        c = text_getc(reader);
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = text_getc(reader);
    if (!is_digit(c))
        return 0;
    // Unsigned arithmetic wraps modulo 65536, which keeps exactly the low 16
    // bits of a number of any length.
    std::uint16_t magnitude = 0;
    while (is_digit(c)) {
        magnitude = static_cast<std::uint16_t>(magnitude * 10u + static_cast<unsigned>(c - '0'));
        c = text_getc(reader);
    }
    if (c != EOF)
        reader.pending = c;
    word = negative ? static_cast<std::uint16_t>(0u - magnitude) : magnitude;
    return 1;
}

int list_single_key_file(const char* file_name)
{
    std::FILE* file = open_single_key_untouched(file_name);
    if (file == nullptr)
        return 0;
    const int status = report_single_key(file);
    std::fclose(file);
    return status;
}

int report_single_key(std::FILE* file)
{
    single_key_reader reader{file};
    std::uint16_t key1 = 0, key2 = 0, key3 = 0, kind = 0, value = 0;
    const bool complete = read_single_key_number(reader, key1) && read_single_key_number(reader, key2) &&
                          read_single_key_number(reader, key3) && read_single_key_number(reader, kind) &&
                          read_single_key_number(reader, value);
    if (!complete)
        return 0;

    char name[key_sequence_name_size];
    key_sequence_name(name, key1, key2, key3);
    std::putchar('\n');
    print_name_field(name);
    // No table is loaded in this mode: with an empty pool, a SKRIB binding
    // shows an empty name.
    if (print_description_line(kind, value, {}, true) == 1) {
        // The file may hold a list of any length, so each number is described
        // as it is read, and none is read past the 0 that ends the list. Text
        // that is no number ends the list just as the end of the file does.
        step_walk walk = start_step_walk(kind, single_key_step_labels);
        std::uint16_t step = 0;
        int more = 1;
        while (more == 1 && read_single_key_number(reader, step) == 1)
            more = walk_steps(walk, {&step, 1});
        end_step_walk(walk);
    }
    // A read error among the steps cut the report short: it is no report.
    return std::ferror(file) ? 0 : 1;
}
