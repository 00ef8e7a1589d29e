// The keyboard map of a page: one SVG keyboard per layer, each cap that starts a binding coloured by its kind and saying what it does, whole.
#include "keyboard_map.h"

#include <cstring>

#include "cap_text_fit.h"
#include "html_text.h"
#include "key_names.h"
#include "key_set_table.h"
#include "keyboard_layout.h"

namespace {

// Pixels to a quarter of a letter key.
constexpr int scale = 15;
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
// cap's row, or past all layers the extra cap's number. Each slot leads to
// the bindings that start there, in the listing's order.
constexpr int extra_slots = keyboard_layer_count * keyboard_cap_count;
constexpr int slot_count = extra_slots + max_bindings;
int first_in_slot[slot_count];
int last_in_slot[slot_count];
int next_in_slot[max_bindings];
// The binding whose sequence is the slot's key alone, or -1: a slot with
// bindings and none alone is a prefix key.
int alone_in_slot[slot_count];
// Whether the cap's text did not fit and the cap shows its row's number.
bool marked_slot[slot_count];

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
// legend ("7 Home") and no text needs the room below it; each line as large
// as fits: a character is about 0.6 of the font's size wide. A cap that
// starts a binding has its label at the top.
void put_label(document_buffer& page, const cap_drawing& cap, bool bound, int left, int top, int wide, int high)
{
    const char* blank = std::strchr(cap.label, ' ');
    const bool two_lines = !bound && blank != nullptr && cap.label_length * 8 * scale / 10 > wide;
    const int before_blank = two_lines ? static_cast<int>(blank - cap.label) : 0;
    const int after_blank = two_lines ? cap.label_length - 1 - before_blank : 0;
    const int longest = two_lines ? (before_blank > after_blank ? before_blank : after_blank) : cap.label_length;
    int font = bound ? 13 : 14;
    if (longest > 0 && (wide - 6) * 10 / (6 * longest) < font)
        font = (wide - 6) * 10 / (6 * longest);
    if (font < 6)
        font = 6;
    const int middle = (bound ? top + 4 + font / 2 : top + high / 2) + font * 35 / 100;
    append_text(page, "<text");
    append_attribute(page, "x", left + wide / 2);
    append_attribute(page, "y", two_lines ? middle - font * 6 / 10 : middle);
    append_attribute(page, "font-size", font);
    append_text(page, ">");
    if (two_lines) {
        append_bytes(page, cap.label, static_cast<std::size_t>(blank - cap.label));
        append_text(page, "</text><text");
        append_attribute(page, "x", left + wide / 2);
        append_attribute(page, "y", middle + font * 6 / 10);
        append_attribute(page, "font-size", font);
        append_text(page, ">");
        append_bytes(page, blank + 1, std::strlen(blank + 1));
    } else {
        append_bytes(page, cap.label, std::strlen(cap.label));
    }
    append_text(page, "</text>");
}

// The room below a bound cap's label.
constexpr int label_room = 20;
constexpr int largest_text_font = 12;

// What a bound cap says: the text of the binding of its key alone, or for a
// prefix key the keys that may follow it ("+ a f r").
void append_cap_text(document_buffer& text, int slot, const map_binding* bindings, const document_buffer& texts)
{
    const int alone = alone_in_slot[slot];
    if (alone >= 0) {
        append_bytes(text, texts.bytes + bindings[alone].hint_start, bindings[alone].hint_size);
        return;
    }
    append_char(text, '+');
    for (int index = first_in_slot[slot]; index >= 0; index = next_in_slot[index]) {
        append_char(text, ' ');
        append_bytes(text, texts.bytes + bindings[index].rest_start, bindings[index].rest_size);
    }
}

// The text of a bound cap below its label, wrapped and set as small as it
// needs; where it does not fit whole, the number of its row in the table,
// which the list under the keyboard links to. Gives whether it is that mark.
bool append_text_lines(document_buffer& page, const cap_drawing& cap,
                       const map_binding* bindings, const document_buffer& texts, int left, int top, int wide,
                       int high)
{
    document_buffer text;
    append_cap_text(text, cap.slot, bindings, texts);
    const int alone = alone_in_slot[cap.slot];
    const bool cut = alone >= 0 && bindings[alone].hint_cut;
    const int room = high - label_room - 2;
    const cap_text_fit fit = cut || text.out_of_memory ? cap_text_fit{}
                                                       : fit_cap_text(text.bytes, text.size, wide, room,
                                                                      largest_text_font);
    if (fit.font == 0) {
        append_text(page, "<text class=\"mark\"");
        append_attribute(page, "x", left + wide / 2);
        append_attribute(page, "y", top + label_room + 12);
        append_text(page, ">[");
        append_number(page, (alone >= 0 ? alone : first_in_slot[cap.slot]) + 1);
        append_text(page, "]</text>");
    } else {
        // The lines stand in the middle of the room below the label.
        const int line_height = cap_line_height(fit.font);
        const int first_base = top + label_room + (room - fit.line_count * line_height) / 2 + fit.font * 9 / 10;
        for (int line = 0; line < fit.line_count; ++line) {
            append_text(page, "<text class=\"does\"");
            append_attribute(page, "x", left + wide / 2);
            append_attribute(page, "y", first_base + line * line_height);
            append_attribute(page, "font-size", fit.font);
            append_text(page, ">");
            append_bytes(page, text.bytes + fit.lines[line].start, fit.lines[line].size);
            append_text(page, "</text>");
        }
    }
    if (text.out_of_memory)
        page.out_of_memory = true;
    free_document(text);
    return fit.font == 0;
}

struct cap_rect {
    char text[96];
    std::size_t size;
};

cap_rect cap_rects[keyboard_cap_count];

// The group that carries the cap's key name and its title, then the key and
// its label, and the number of bindings that start there when it is more
// than one.
void append_cap(document_buffer& page, const cap_drawing& cap, const map_binding* bindings,
                const document_buffer& titles)
{
    append_text(page, "<g class=\"");
    append_bytes(page, cap.look, std::strlen(cap.look));
    append_text(page, "\"");
    if (cap.key_name != nullptr) {
        append_text(page, " data-key=\"");
        append_html_text(page, cap.key_name);
        append_text(page, "\"");
    }
    append_text(page, ">");
    int starting = 0;
    for (int index = first_in_slot[cap.slot]; index >= 0; index = next_in_slot[index]) {
        if (starting == 0)
            append_text(page, "<title>");
        else
            append_text(page, "\n");
        append_bytes(page, titles.bytes + bindings[index].title_start, bindings[index].title_size);
        ++starting;
    }
    if (starting > 0)
        append_text(page, "</title>");
    const int left = cap.x * scale + margin + 1, top = cap.y * scale + margin + 1;
    const int wide = cap.width * scale - 2, high = cap.height * scale - 2;
    // A keyboard cap stands in the same place in every layer: its rect is
    // written once.
    const bool on_keyboard = cap.slot < extra_slots;
    cap_rect& rect = cap_rects[on_keyboard ? cap.slot % keyboard_cap_count : 0];
    if (!on_keyboard || rect.size == 0) {
        const std::size_t start = page.size;
        append_text(page, "<rect");
        append_attribute(page, "x", left);
        append_attribute(page, "y", top);
        append_attribute(page, "width", wide);
        append_attribute(page, "height", high);
        append_text(page, " rx=\"4\"/>");
        if (on_keyboard && !page.out_of_memory && page.size - start <= sizeof rect.text) {
            rect.size = page.size - start;
            std::memcpy(rect.text, page.bytes + start, rect.size);
        }
    } else {
        append_bytes(page, rect.text, rect.size);
    }
    const int first = first_in_slot[cap.slot];
    put_label(page, cap, first >= 0, left, top, wide, high);
    if (first >= 0)
        marked_slot[cap.slot] = append_text_lines(page, cap, bindings, titles, left, top, wide, high);
    if (starting > 1) {
        append_text(page, "<text class=\"count\"");
        append_attribute(page, "x", left + wide - 3);
        append_attribute(page, "y", top + 10);
        append_text(page, ">");
        append_number(page, starting);
        append_text(page, "</text>");
    }
    append_text(page, "</g>\n");
}

// The look of a cap that starts bindings: its own binding's kind, or a
// prefix's when every binding that starts there goes on after it.
const char* bound_look(int slot, const map_binding* bindings)
{
    const int alone = alone_in_slot[slot];
    if (alone < 0)
        return "cap prefix";
    switch (bindings[alone].kind) {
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

// A first key's name as the page shows outside text; a key that types
// nothing has none.
void append_key_name(document_buffer& page, const char* name)
{
    if (name[0] == '\0')
        append_text(page, "(none)");
    else
        append_shown_text(page, name);
}

// The list under a keyboard: each prefix key with the keys that may follow
// it, "@q+ a f r", and each cap whose text did not fit, by the number it
// shows, each linked to its row of the table. caps_from and caps_to are the
// slots of the keyboard's caps, in the order they are drawn.
void append_notes(document_buffer& page, int caps_from, int caps_to, const map_binding* bindings,
                  const document_buffer& texts)
{
    bool any = false;
    for (int slot = caps_from; slot < caps_to; ++slot) {
        const int first = first_in_slot[slot];
        if (first < 0)
            continue;
        const int alone = alone_in_slot[slot];
        const bool continues = alone < 0 || next_in_slot[first] >= 0;
        if (!continues && !marked_slot[slot])
            continue;
        if (!any)
            append_text(page, "<ul class=\"notes\">\n");
        any = true;
        const key_name_area name = first_key_name(bindings[first].first_key);
        append_text(page, "<li>");
        if (marked_slot[slot]) {
            const int shown = alone >= 0 ? alone : first;
            append_text(page, "<a");
            append_row_link(page, static_cast<std::size_t>(shown));
            append_char(page, '>');
            append_char(page, '[');
            append_number(page, shown + 1);
            append_text(page, "]</a> ");
        }
        if (alone >= 0) {
            append_text(page, "<code>");
            append_key_name(page, name.text);
            append_text(page, "</code>: ");
            const map_binding& binding = bindings[alone];
            append_bytes(page, texts.bytes + binding.hint_start, binding.hint_size);
            if (binding.hint_cut)
                append_text(page, "\xE2\x80\xA6 (whole in the table)");
        }
        if (continues) {
            append_text(page, alone >= 0 ? "; then <code>" : "<code>");
            append_key_name(page, name.text);
            append_text(page, "+</code>");
            for (int index = first; index >= 0; index = next_in_slot[index]) {
                if (bindings[index].alone)
                    continue;
                append_text(page, " <a");
                append_row_link(page, static_cast<std::size_t>(index));
                append_text(page, "><code>");
                append_bytes(page, texts.bytes + bindings[index].rest_start, bindings[index].rest_size);
                append_text(page, "</code></a>");
            }
        }
        append_text(page, "</li>\n");
    }
    if (any)
        append_text(page, "</ul>\n");
}

void append_layer(document_buffer& page, int layer, const map_binding* bindings, const document_buffer& titles)
{
    const layer_heading& heading = layer_headings[layer];
    append_text(page, "<section class=\"layer\" id=\"");
    append_text(page, heading.id);
    append_text(page, "\">\n<h2>");
    append_text(page, heading.heading);
    append_text(page, "</h2>\n");
    append_text(page, "<div class=\"board\">\n");
    append_svg_start(page, heading.heading, keyboard_width, keyboard_height);
    // One buffer for every label, each written over the last.
    document_buffer label;
    for (int row = 0; row < keyboard_cap_count; ++row) {
        const keyboard_cap& cap = keyboard_caps[row];
        label.size = 0;
        append_html_text(label, keyboard_cap_label(cap, static_cast<keyboard_layer>(layer)));
        append_char(label, '\0');
        if (label.out_of_memory)
            break;
        const int slot = layer * keyboard_cap_count + row;
        const int first = first_in_slot[slot];
        const char* look = cap.held_in == layer         ? "cap held"
                           : first >= 0                  ? bound_look(slot, bindings)
                           : cap.names[layer] != nullptr ? "cap free"
                                                         : "cap blank";
        const cap_drawing drawing{cap.x, cap.y, cap.width, cap.height, label.bytes, character_count(label.bytes),
                                  cap.names[layer], look, slot};
        append_cap(page, drawing, bindings, titles);
    }
    if (label.out_of_memory)
        page.out_of_memory = true;
    free_document(label);
    append_text(page, "</svg>\n</div>\n");
    append_notes(page, layer * keyboard_cap_count, (layer + 1) * keyboard_cap_count, bindings, titles);
    append_text(page, "</section>\n");
}

void append_extra_caps(document_buffer& page, int extras, const map_binding* bindings,
                       const document_buffer& titles)
{
    const int rows = (extras + extra_caps_in_row - 1) / extra_caps_in_row;
    append_text(page, "<section class=\"layer\" id=\"other\">\n<h2>First keys off the keyboard</h2>\n");
    append_text(page, "<div class=\"board\">\n");
    append_svg_start(page, "First keys off the keyboard", extra_caps_in_row * extra_cap_width, rows * 5 - 1);
    document_buffer label;
    for (int extra = 0; extra < extras; ++extra) {
        const int slot = extra_slots + extra;
        const int first = first_in_slot[slot];
        const key_name_area name = first_key_name(bindings[first].first_key);
        label.size = 0;
        if (name.text[0] == '\0')
            append_text(label, "(none)");
        else
            append_shown_text(label, name.text);
        append_char(label, '\0');
        if (label.out_of_memory)
            break;
        const cap_drawing drawing{extra % extra_caps_in_row * extra_cap_width, extra / extra_caps_in_row * 5,
                                  extra_cap_width, 4, label.bytes, character_count(label.bytes), name.text,
                                  bound_look(slot, bindings), slot};
        append_cap(page, drawing, bindings, titles);
    }
    if (label.out_of_memory)
        page.out_of_memory = true;
    free_document(label);
    append_text(page, "</svg>\n</div>\n");
    append_notes(page, extra_slots, extra_slots + extras, bindings, titles);
    append_text(page, "</section>\n");
}

}  // namespace

void append_row_link(document_buffer& page, std::size_t index)
{
    // A page links its rows a thousand times: the link is made in one piece.
    char link[24] = " href=\"#b";
    std::size_t size = 9;
    char digits[8];
    std::size_t count = 0;
    for (std::size_t number = index + 1; number != 0 && count < sizeof digits; number /= 10)
        digits[count++] = static_cast<char>('0' + number % 10);
    while (count > 0)
        link[size++] = digits[--count];
    link[size++] = '"';
    append_bytes(page, link, size);
}

void append_keyboard_maps(document_buffer& page, const map_binding* bindings, std::size_t count,
                          const document_buffer& titles)
{
    for (int slot = 0; slot < slot_count; ++slot) {
        first_in_slot[slot] = -1;
        alone_in_slot[slot] = -1;
        marked_slot[slot] = false;
    }
    // A key with no row in key_names is named by the one character it types,
    // or by nothing when it types none: every name off the keyboard is at
    // most one byte, which finds its extra cap here.
    int extra_of_byte[256];
    for (int& extra : extra_of_byte)
        extra = -1;
    int extras = 0;
    for (std::size_t index = 0; index < count && index < max_bindings; ++index) {
        const key_name_area first = first_key_name(bindings[index].first_key);
        const keyboard_place place = find_keyboard_place(first.text);
        int slot = place.layer * keyboard_cap_count + place.cap;
        if (place.layer == no_layer) {
            int& extra = extra_of_byte[static_cast<unsigned char>(first.text[0])];
            if (extra < 0)
                extra = extras++;
            slot = extra_slots + extra;
        }
        const int binding = static_cast<int>(index);
        next_in_slot[binding] = -1;
        if (first_in_slot[slot] < 0)
            first_in_slot[slot] = binding;
        else
            next_in_slot[last_in_slot[slot]] = binding;
        last_in_slot[slot] = binding;
        if (bindings[index].alone && alone_in_slot[slot] < 0)
            alone_in_slot[slot] = binding;
    }
    for (int layer = 0; layer < keyboard_layer_count; ++layer)
        append_layer(page, layer, bindings, titles);
    if (extras > 0)
        append_extra_caps(page, extras, bindings, titles);
}
