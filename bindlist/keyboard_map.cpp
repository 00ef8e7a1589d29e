// The keyboard map of a page: one SVG keyboard per layer, each cap that starts a binding coloured by its kind and titled with what starts there.
#include "keyboard_map.h"

#include <cstring>

#include "html_text.h"
#include "key_names.h"
#include "key_set_table.h"
#include "keyboard_layout.h"

namespace {

// Pixels to a quarter of a letter key.
constexpr int scale = 10;
constexpr int margin = 4;

struct layer_heading {
    const char* id;
    const char* heading;
};

constexpr layer_heading layer_headings[keyboard_layer_count] = {
    {"plain", "Keys alone"},
    {"shift", "With Shift (!)"},
    {"ctrl", "With Ctrl (@)"},
    {"alt", "With Alt (#)"},
};

// Where each binding's first key is drawn: layer * keyboard_cap_count + the
// cap's row, or past all layers the extra cap's number.
constexpr int extra_slots = keyboard_layer_count * keyboard_cap_count;
int binding_slot[max_bindings];

// The extra caps, in rows of a fixed number, each wide enough for a key
// name such as M-^[ or a character.
constexpr int extra_caps_in_row = 12;
constexpr int extra_cap_width = 6;

struct key_name_area {
    char text[key_sequence_name_size];
};

key_name_area first_key_name(key_code key)
{
    key_name_area name;
    key_sequence_name(name.text, key, 0, 0);
    return name;
}

// One cap as the page draws it.
struct cap_drawing {
    int x, y, width, height;  // in quarters of a letter key
    const char* label;        // HTML text
    int label_length;         // in characters, for the size of its font
    const char* key_name;     // outside text; nullptr for a cap that names no key
    const char* look;         // its classes
    int slot;
};

void append_number(document_buffer& page, int number)
{
    append_word(page, static_cast<unsigned>(number));
}

void append_attribute(document_buffer& page, const char* name, int number)
{
    append_char(page, ' ');
    append_text(page, name);
    append_text(page, "=\"");
    append_number(page, number);
    append_char(page, '"');
}

// The label in one line, or in two where a blank parts a narrow cap's
// legend ("7 Home"), each line as large as fits: a character is about 0.6 of
// the font's size wide.
void append_label(document_buffer& page, const cap_drawing& cap, int left, int top, int wide, int high)
{
    const char* blank = std::strchr(cap.label, ' ');
    const bool two_lines = blank != nullptr && cap.label_length * 8 > wide;
    const int longest = two_lines ? static_cast<int>(blank - cap.label) > cap.label_length / 2
                                        ? static_cast<int>(blank - cap.label)
                                        : cap.label_length - 1 - static_cast<int>(blank - cap.label)
                                  : cap.label_length;
    int font = 13;
    if (longest > 0 && (wide - 6) * 10 / (6 * longest) < font)
        font = (wide - 6) * 10 / (6 * longest);
    if (font < 6)
        font = 6;
    const int middle = top + high / 2 + font * 35 / 100;
    append_text(page, "<text");
    append_attribute(page, "x", left + wide / 2);
    append_attribute(page, "y", two_lines ? middle - font * 6 / 10 : middle);
    append_attribute(page, "font-size", font);
    append_char(page, '>');
    if (two_lines) {
        append_bytes(page, cap.label, static_cast<std::size_t>(blank - cap.label));
        append_text(page, "</text><text");
        append_attribute(page, "x", left + wide / 2);
        append_attribute(page, "y", middle + font * 6 / 10);
        append_attribute(page, "font-size", font);
        append_char(page, '>');
        append_text(page, blank + 1);
    } else {
        append_text(page, cap.label);
    }
    append_text(page, "</text>");
}

// The group that carries the cap's key name and its title, then the key and
// its label, and the number of bindings that start there when it is more
// than one.
void append_cap(document_buffer& page, const cap_drawing& cap, const map_binding* bindings, std::size_t count,
                const document_buffer& titles)
{
    append_text(page, "<g class=\"");
    append_text(page, cap.look);
    append_char(page, '"');
    if (cap.key_name != nullptr) {
        append_text(page, " data-key=\"");
        append_html_text(page, cap.key_name);
        append_char(page, '"');
    }
    append_char(page, '>');
    int starting = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (binding_slot[index] != cap.slot)
            continue;
        append_text(page, starting == 0 ? "<title>" : "\n");
        append_bytes(page, titles.bytes + bindings[index].title_start, bindings[index].title_size);
        ++starting;
    }
    if (starting > 0)
        append_text(page, "</title>");
    const int left = cap.x * scale + margin + 1, top = cap.y * scale + margin + 1;
    const int wide = cap.width * scale - 2, high = cap.height * scale - 2;
    append_text(page, "<rect");
    append_attribute(page, "x", left);
    append_attribute(page, "y", top);
    append_attribute(page, "width", wide);
    append_attribute(page, "height", high);
    append_text(page, " rx=\"4\"/>");
    append_label(page, cap, left, top, wide, high);
    if (starting > 1) {
        append_text(page, "<text class=\"count\"");
        append_attribute(page, "x", left + wide - 3);
        append_attribute(page, "y", top + 9);
        append_char(page, '>');
        append_number(page, starting);
        append_text(page, "</text>");
    }
    append_text(page, "</g>\n");
}

// The first binding that starts at slot, or -1.
int first_starting(int slot, std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index)
        if (binding_slot[index] == slot)
            return static_cast<int>(index);
    return -1;
}

const char* bound_look(binding_kind kind)
{
    switch (kind) {
    case binding_kind::function: return "cap bound function";
    case binding_kind::character: return "cap bound character";
    case binding_kind::macro: return "cap bound macro";
    case binding_kind::skrib: return "cap bound skrib";
    case binding_kind::recorded: return "cap bound recorded";
    case binding_kind::unknown: break;
    }
    return "cap bound unknown";
}

void append_svg_start(document_buffer& page, const char* label, int width, int height)
{
    append_text(page, "<svg class=\"keyboard\" role=\"img\" aria-label=\"");
    append_text(page, label);
    append_text(page, "\" viewBox=\"0 0 ");
    append_number(page, width * scale + 2 * margin);
    append_char(page, ' ');
    append_number(page, height * scale + 2 * margin);
    append_char(page, '"');
    append_attribute(page, "width", width * scale + 2 * margin);
    append_attribute(page, "height", height * scale + 2 * margin);
    append_text(page, ">\n");
}

// Characters, for a label's width: a character reference or a character of
// several UTF-8 bytes counts as one.
int character_count(const char* html)
{
    int count = 0;
    for (const char* at = html; *at != '\0'; ++at) {
        if (*at == '&') {
            const char* end = std::strchr(at, ';');
            at = end != nullptr ? end : at;
        }
        count += (static_cast<unsigned char>(*at) & 0xC0) != 0x80;
    }
    return count;
}

void append_layer(document_buffer& page, int layer, const map_binding* bindings, std::size_t count,
                  const document_buffer& titles)
{
    const layer_heading& heading = layer_headings[layer];
    append_text(page, "<section class=\"layer\" id=\"");
    append_text(page, heading.id);
    append_text(page, "\">\n<h2>");
    append_text(page, heading.heading);
    append_text(page, "</h2>\n");
    append_svg_start(page, heading.heading, keyboard_width, keyboard_height);
    for (int row = 0; row < keyboard_cap_count; ++row) {
        const keyboard_cap& cap = keyboard_caps[row];
        document_buffer label;
        append_html_text(label, keyboard_cap_label(cap, static_cast<keyboard_layer>(layer)));
        append_char(label, '\0');
        const int slot = layer * keyboard_cap_count + row;
        const int first = first_starting(slot, count);
        const char* look = cap.held_in == layer                    ? "cap held"
                           : first >= 0                             ? bound_look(bindings[first].kind)
                           : cap.names[layer] != nullptr            ? "cap free"
                                                                    : "cap blank";
        if (!label.out_of_memory) {
            const cap_drawing drawing{cap.x, cap.y, cap.width, cap.height, label.bytes, character_count(label.bytes),
                                      cap.names[layer], look, slot};
            append_cap(page, drawing, bindings, count, titles);
        } else {
            page.out_of_memory = true;
        }
        free_document(label);
    }
    append_text(page, "</svg>\n</section>\n");
}

void append_extra_caps(document_buffer& page, int extras, const map_binding* bindings, std::size_t count,
                       const document_buffer& titles)
{
    const int rows = (extras + extra_caps_in_row - 1) / extra_caps_in_row;
    append_text(page, "<section class=\"layer\" id=\"other\">\n<h2>First keys off the keyboard</h2>\n");
    append_svg_start(page, "First keys off the keyboard", extra_caps_in_row * extra_cap_width, rows * 5 - 1);
    for (int extra = 0; extra < extras; ++extra) {
        const int slot = extra_slots + extra;
        const int first = first_starting(slot, count);
        const key_name_area name = first_key_name(bindings[first].first_key);
        document_buffer label;
        if (name.text[0] == '\0')
            append_text(label, "(none)");
        else
            append_html_text(label, name.text);
        append_char(label, '\0');
        if (!label.out_of_memory) {
            const cap_drawing drawing{extra % extra_caps_in_row * extra_cap_width, extra / extra_caps_in_row * 5,
                                      extra_cap_width, 4, label.bytes, character_count(label.bytes), name.text,
                                      bound_look(bindings[first].kind), slot};
            append_cap(page, drawing, bindings, count, titles);
        } else {
            page.out_of_memory = true;
        }
        free_document(label);
    }
    append_text(page, "</svg>\n</section>\n");
}

}  // namespace

const char* kind_class(binding_kind kind)
{
    switch (kind) {
    case binding_kind::function: return "function";
    case binding_kind::character: return "character";
    case binding_kind::macro: return "macro";
    case binding_kind::skrib: return "skrib";
    case binding_kind::recorded: return "recorded";
    case binding_kind::unknown: break;
    }
    return "unknown";
}

void append_keyboard_maps(document_buffer& page, const map_binding* bindings, std::size_t count,
                          const document_buffer& titles)
{
    int extras = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const key_name_area first = first_key_name(bindings[index].first_key);
        int slot = -1;
        for (int layer = 0; layer < keyboard_layer_count && slot < 0; ++layer) {
            const int cap = find_keyboard_cap(static_cast<keyboard_layer>(layer), first.text);
            if (cap >= 0)
                slot = layer * keyboard_cap_count + cap;
        }
        // A first key off the keyboard shares the extra cap of an earlier
        // binding whose first key has the same name.
        for (std::size_t earlier = 0; earlier < index && slot < 0; ++earlier)
            if (binding_slot[earlier] >= extra_slots &&
                std::strcmp(first_key_name(bindings[earlier].first_key).text, first.text) == 0)
                slot = binding_slot[earlier];
        if (slot < 0)
            slot = extra_slots + extras++;
        binding_slot[index] = slot;
    }
    for (int layer = 0; layer < keyboard_layer_count; ++layer)
        append_layer(page, layer, bindings, count, titles);
    if (extras > 0)
        append_extra_caps(page, extras, bindings, count, titles);
}
