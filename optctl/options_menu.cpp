// The options menu over option_copy: one row per option, its key, range and the factor it is stored with.
#include "options_menu.h"

#include <array>
#include <cstdio>
#include <string>

#include "keyboard.h"
#include "option_block.h"
#include "standard_output.h"
#include "value_entry.h"

namespace {

struct option_row {
    char key;
    char letter;
    int minimum;
    int maximum;
    option_word word;
    int factor;  // the number entered is stored multiplied by it
    const char* label;
    const char* unit;
};

// The menu lines show the stored words, so option A reads 4096 after 4 was entered.
constexpr std::array<option_row, 5> option_rows = {{
    {'a', 'A', 2, 16, bucket_size, 1024, "A. Bucketsize            (2-16)             ", "(bytes)"},
    {'b', 'B', 1, 15, bucket_count, 1024, "B. # of Buckets          (1-15)             ", "(bytes)"},
    {'c', 'C', 25, 5000, skrib_stack_size, 1, "C. SKRIB Stack Size      (25-5000)          ", "(items)"},
    {'d', 'D', 100, 5000, skrib_variables, 1, "D. SKRIB # of Variables  (100-5000)         ", "(variables)"},
    {'e', 'E', 100, 4000, skrib_functions, 1, "E. SKRIB # of Functions  (100-4000)         ", "(functions)"},
}};

// Keys arrive as the PC keyboard service reports them; only the character
// code counts, and capital letters count as small ones.
int command_of(key_code key)
{
    const int code = key & 0xFF;
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}

}  // namespace

int options_menu()
{
    std::fputs("\nSelect An option:\n", stdout);
    for (const option_row& row : option_rows)
        std::printf("%s[%d]   %s\n", row.label, static_cast<int>(option_copy[row.word]), row.unit);
    std::fputs("\nReturn to Save\nEscape to Abort\n", stdout);

    for (;;) {
        // A menu that could not be shown takes no key: the user never saw
        // what a key would choose.
        if (!output_reached())
            return menu_abandon;
        const int command = command_of(read_key());
        if (command == key_enter)
            return menu_save;
        if (command == key_escape)
            return menu_abandon;
        for (const option_row& row : option_rows) {
            if (command != row.key)
                continue;
            const int value = prompt_value(row.minimum, row.maximum, row.letter);
            if (value != -1)
                option_copy[row.word] = static_cast<std::int16_t>(value * row.factor);
            return menu_redraw;
        }
    }
}

int prompt_value(int minimum, int maximum, char letter)
{
    std::printf("\nNew Value for Option [%c]? ", letter);
    std::string line;
    if (!output_reached() || !read_line(line))
        return -1;
    return accept_entry(line, minimum, maximum);
}
