// Key sequences as a person says them: Ctrl+K, B for @k+b, Alt+F1 for #f1, Shift+F3 for !f3.
#include "human_key_name.h"

#include <cstring>

#include "html_text.h"
#include "key_names.h"

namespace {

// The editor's key names without their modifier, as a keyboard's caps name
// the keys. The editor's home, end and the other cursor keys without grey_
// are the numeric keypad's keys; the grey_ ones are the separate block.
struct base_name {
    const char* editor;
    const char* human;
};

constexpr base_name base_names[] = {
    {"backspace", "Backspace"},
    {"tab", "Tab"},
    {"escape", "Esc"},
    {"return", "Return"},
    {"minus", "-"},
    {"equal", "="},
    {"insert", "Keypad Ins"},
    {"delete", "Keypad Del"},
    {"home", "Keypad Home"},
    {"end", "Keypad End"},
    {"pgup", "Keypad Page Up"},
    {"pgdn", "Keypad Page Down"},
    {"keypad_5", "Keypad 5"},
    {"right_arrow", "Keypad Right"},
    {"left_arrow", "Keypad Left"},
    {"up_arrow", "Keypad Up"},
    {"down_arrow", "Keypad Down"},
    {"keypad_plus", "Keypad +"},
    {"keypad_minus", "Keypad -"},
    {"keypad_divide", "Keypad /"},
    {"keypad_aster", "Keypad *"},
    {"keypad_return", "Keypad Enter"},
    {"grey_insert", "Insert"},
    {"grey_delete", "Delete"},
    {"grey_home", "Home"},
    {"grey_end", "End"},
    {"grey_pgup", "Page Up"},
    {"grey_pgdn", "Page Down"},
    {"grey_right_arrow", "Right"},
    {"grey_left_arrow", "Left"},
    {"grey_up_arrow", "Up"},
    {"grey_down_arrow", "Down"},
};

struct modifier_name {
    const char* editor;  // how the editor's name starts
    const char* human;
};

constexpr modifier_name modifier_names[] = {
    {"ctrl_", "Ctrl+"}, {"alt_", "Alt+"}, {"shift_", "Shift+"}, {"@", "Ctrl+"}, {"#", "Alt+"}, {"!", "Shift+"},
};

// A letter as its cap shows it, a function key as F1.
void append_cap_name(document_buffer& page, const char* name)
{
    if (name[0] >= 'a' && name[0] <= 'z' && name[1] == '\0') {
        append_char(page, static_cast<char>(name[0] - 'a' + 'A'));
        return;
    }
    if (name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
        append_char(page, 'F');
        append_text(page, name + 1);
        return;
    }
    for (const base_name& base : base_names)
        if (std::strcmp(base.editor, name) == 0) {
            append_text(page, base.human);
            return;
        }
    append_text(page, name);  // the digits of #1 to #9 and #0
}

void append_named_key(document_buffer& page, const char* name)
{
    if (std::strcmp(name, "backtab") == 0) {
        append_text(page, "Shift+Tab");
        return;
    }
    for (const modifier_name& modifier : modifier_names) {
        const std::size_t length = std::strlen(modifier.editor);
        if (std::strncmp(name, modifier.editor, length) == 0) {
            append_text(page, modifier.human);
            append_cap_name(page, name + length);
            return;
        }
    }
    append_cap_name(page, name);
}

// A key without a name: the character its low byte types.
void append_typed_key(document_buffer& page, unsigned char typed)
{
    if (typed == 0) {
        append_text(page, "(none)");
    } else if (typed == ' ') {
        append_text(page, "Space");
    } else if (typed >= 'a' && typed <= 'z') {
        append_char(page, static_cast<char>(typed - 'a' + 'A'));
    } else if (typed >= 'A' && typed <= 'Z') {
        append_text(page, "Shift+");
        append_char(page, static_cast<char>(typed));
    } else {
        const char byte = static_cast<char>(typed);
        append_shown_text(page, &byte, 1);
    }
}

// The longest, "Shift+Keypad Page Down", has 22 characters.
struct said_name {
    char text[32];
    std::size_t size;
    bool made;
};

said_name said_names[key_name_count];

}  // namespace

void append_human_key(document_buffer& page, key_code key)
{
    const int row = find_key_code(key);
    if (row < 0) {
        append_typed_key(page, static_cast<unsigned char>(key & 0xFF));
        return;
    }
    // A table names the same few keys hundreds of times: each named key's
    // words are made once, when first asked for.
    said_name& said = said_names[row];
    if (!said.made) {
        document_buffer words;
        append_named_key(words, key_names[row].name);
        if (words.out_of_memory) {
            page.out_of_memory = true;
            free_document(words);
            return;
        }
        said.size = words.size < sizeof said.text ? words.size : sizeof said.text;
        if (said.size > 0)
            std::memcpy(said.text, words.bytes, said.size);
        said.made = true;
        free_document(words);
    }
    append_bytes(page, said.text, said.size);
}

void append_human_sequence(document_buffer& page, const std::uint16_t (&codes)[3])
{
    append_human_key(page, codes[0]);
    for (int i = 1; i < 3 && codes[i] != 0; ++i) {
        append_text(page, ", ");
        append_human_key(page, codes[i]);
    }
}
