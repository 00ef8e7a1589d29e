// The options menu over the values being edited: its lines, its command keys and the value prompt, from the table of options.
#include "options_menu.h"

#include <cstdio>
#include <string>

#include "keyboard.h"
#include "option_table.h"
#include "standard_output.h"
#include "value_entry.h"

namespace {

// Keys arrive as the PC keyboard service reports them; only the character
// code counts, and capital letters count as small ones.
int command_of(key_code key)
{
    const int code = key & 0xFF;
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}

}  // namespace

int options_menu(option_values& values)
{
    std::fputs("\nSelect An option:\n", stdout);
    for (const option_row& row : option_rows)
        std::printf("%s[%d]   %s\n", row.label, static_cast<int>(values[row.word]), row.unit);
    std::fputs("\nReturn to Save\nEscape to Abort\n", stdout);

    for (;;) {
        // A menu that could not be shown takes no key: the user never saw
        // what a key would choose.
        if (!output_flushed_whole())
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
                values[row.word] = static_cast<std::int16_t>(value * row.factor);
            return menu_redraw;
        }
    }
}

int prompt_value(int minimum, int maximum, char letter)
{
    std::printf("\nNew Value for Option [%c]? ", letter);
    std::string line;
    if (!output_flushed_whole() || !read_line(line))
        return -1;
    return accept_entry(line, minimum, maximum);
}
