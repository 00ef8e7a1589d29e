// The keyboard map of a page: one SVG keyboard per layer, each cap that starts a binding coloured by its kind and titled with what starts there.
#include "keyboard_map.h"

#include <cstring>

#include "html_text.h"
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

// Where the first key of each binding is drawn: a cap of the keyboard in a
// layer, or else one of the extra caps after the keyboards.
struct cap_place {
    int layer;  // no_layer: an extra cap
    int cap;    // the cap's row in keyboard_caps, or the extra cap's number
};

// Characters, for a text's width: UTF-8 continuation bytes take no room.
int character_count(const char* text)
{
    int count = 0;
    for (const char* at = text; *at != '\0'; ++at)
        count += (static_cast<unsigned char>(*at) & 0xC0) != 0x80;
    return count;
}

void append_number(std::string& page, int number)
{
    page += std::to_string(number);
}

// One cap: the group that carries its key name and its title, then the key
// and its label. label is HTML text already.
void append_cap(std::string& page, int x, int y, int width, int height, const std::string& label,
                int label_length, const char* key_name, std::size_t key_name_size, const char* look,
                const std::vector<int>& starting, const std::vector<map_binding>& bindings)
{
    page += "<g class=\"";
    page += look;
    page += '"';
    if (key_name != nullptr) {
        page += " data-key=\"";
        append_html_text(page, key_name, key_name_size);
        page += '"';
    }
    page += '>';
    if (!starting.empty()) {
        page += "<title>";
        for (std::size_t i = 0; i < starting.size(); ++i) {
            if (i > 0)
                page += '\n';
            page += bindings[static_cast<std::size_t>(starting[i])].title;
        }
        page += "</title>";
    }
    const int left = x * scale + margin + 1, top = y * scale + margin + 1;
    const int pixels_wide = width * scale - 2, pixels_high = height * scale - 2;
    page += "<rect x=\"";
    append_number(page, left);
    page += "\" y=\"";
    append_number(page, top);
    page += "\" width=\"";
    append_number(page, pixels_wide);
    page += "\" height=\"";
    append_number(page, pixels_high);
    page += "\" rx=\"4\"/>";
    // As large as fits: a character is about 0.6 of the font's size wide.
    int font = 13;
    if (label_length > 0 && (pixels_wide - 6) * 10 / (6 * label_length) < font)
        font = (pixels_wide - 6) * 10 / (6 * label_length);
    if (font < 6)
        font = 6;
    page += "<text x=\"";
    append_number(page, left + pixels_wide / 2);
    page += "\" y=\"";
    append_number(page, top + pixels_high / 2 + font * 35 / 100);
    page += "\" font-size=\"";
    append_number(page, font);
    page += "\">";
    page += label;
    page += "</text>";
    if (starting.size() > 1) {
        page += "<text class=\"count\" x=\"";
        append_number(page, left + pixels_wide - 3);
        page += "\" y=\"";
        append_number(page, top + 9);
        page += "\">";
        append_number(page, static_cast<int>(starting.size()));
        page += "</text>";
    }
    page += "</g>\n";
}

// How a cap looks: held down, starting bindings (coloured by the first of
// them), carrying a key that starts none, or no key of its own in the layer.
std::string cap_look(const keyboard_cap& cap, int layer, const std::vector<int>& starting,
                     const std::vector<map_binding>& bindings)
{
    if (cap.held_in == layer)
        return "cap held";
    if (!starting.empty())
        return std::string("cap bound ") + kind_class(bindings[static_cast<std::size_t>(starting[0])].kind);
    if (cap.names[layer] != nullptr)
        return "cap free";
    return "cap blank";
}

void append_svg_start(std::string& page, const char* label, int width, int height)
{
    page += "<svg class=\"keyboard\" role=\"img\" aria-label=\"";
    page += label;
    page += "\" viewBox=\"0 0 ";
    append_number(page, width * scale + 2 * margin);
    page += ' ';
    append_number(page, height * scale + 2 * margin);
    page += "\" width=\"";
    append_number(page, width * scale + 2 * margin);
    page += "\" height=\"";
    append_number(page, height * scale + 2 * margin);
    page += "\">\n";
}

void append_layer(std::string& page, int layer, const std::vector<std::vector<int>>& starting,
                  const std::vector<map_binding>& bindings)
{
    const layer_heading& heading = layer_headings[layer];
    page += "<section class=\"layer\" id=\"";
    page += heading.id;
    page += "\">\n<h2>";
    page += heading.heading;
    page += "</h2>\n";
    append_svg_start(page, heading.heading, keyboard_width, keyboard_height);
    for (int row = 0; row < keyboard_cap_count; ++row) {
        const keyboard_cap& cap = keyboard_caps[row];
        const char* label_text = keyboard_cap_label(cap, static_cast<keyboard_layer>(layer));
        std::string label;
        append_html_text(label, label_text);
        const char* name = cap.names[layer];
        const std::vector<int>& here = starting[static_cast<std::size_t>(layer * keyboard_cap_count + row)];
        append_cap(page, cap.x, cap.y, cap.width, cap.height, label, character_count(label_text), name,
                   name != nullptr ? std::strlen(name) : 0, cap_look(cap, layer, here, bindings).c_str(), here,
                   bindings);
    }
    page += "</svg>\n</section>\n";
}

// The extra caps, in rows of a fixed number, each wide enough for a key
// name such as M-^[ or a character.
constexpr int extra_caps_in_row = 12;
constexpr int extra_cap_width = 6;

void append_extra_caps(std::string& page, const std::vector<std::string>& names,
                       const std::vector<std::vector<int>>& starting, const std::vector<map_binding>& bindings)
{
    const int count = static_cast<int>(names.size());
    const int rows = (count + extra_caps_in_row - 1) / extra_caps_in_row;
    page += "<section class=\"layer\" id=\"other\">\n<h2>First keys off the keyboard</h2>\n";
    append_svg_start(page, "First keys off the keyboard", extra_caps_in_row * extra_cap_width, rows * 5 - 1);
    for (int extra = 0; extra < count; ++extra) {
        const std::string& name = names[static_cast<std::size_t>(extra)];
        std::string label;
        if (name.empty())
            label = "(none)";
        else
            append_html_text(label, name.data(), name.size());
        const std::vector<int>& here = starting[static_cast<std::size_t>(keyboard_layer_count * keyboard_cap_count + extra)];
        const std::string look = std::string("cap bound ") + kind_class(bindings[static_cast<std::size_t>(here[0])].kind);
        // The label's length counts its references as one character each.
        int length = 0;
        for (std::size_t at = 0; at < label.size(); ++at) {
            if (label[at] == '&')
                at = label.find(';', at);
            length += (static_cast<unsigned char>(label[at]) & 0xC0) != 0x80;
        }
        append_cap(page, extra % extra_caps_in_row * extra_cap_width, extra / extra_caps_in_row * 5, extra_cap_width,
                   4, label, length, name.data(), name.size(), look.c_str(), here, bindings);
    }
    page += "</svg>\n</section>\n";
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

void append_keyboard_maps(std::string& page, const std::vector<map_binding>& bindings)
{
    // The bindings that start on each cap of each layer, then on each extra cap.
    std::vector<std::vector<int>> starting(keyboard_layer_count * keyboard_cap_count);
    std::vector<std::string> extra_names;
    for (std::size_t index = 0; index < bindings.size(); ++index) {
        const std::string& first = bindings[index].first_key;
        int slot = -1;
        for (int layer = 0; layer < keyboard_layer_count && slot < 0; ++layer) {
            const int cap = find_keyboard_cap(static_cast<keyboard_layer>(layer), first.c_str());
            if (cap >= 0)
                slot = layer * keyboard_cap_count + cap;
        }
        if (slot < 0) {
            std::size_t extra = 0;
            while (extra < extra_names.size() && extra_names[extra] != first)
                ++extra;
            if (extra == extra_names.size()) {
                extra_names.push_back(first);
                starting.emplace_back();
            }
            slot = keyboard_layer_count * keyboard_cap_count + static_cast<int>(extra);
        }
        starting[static_cast<std::size_t>(slot)].push_back(static_cast<int>(index));
    }
    for (int layer = 0; layer < keyboard_layer_count; ++layer)
        append_layer(page, layer, starting, bindings);
    if (!extra_names.empty())
        append_extra_caps(page, extra_names, starting, bindings);
}
