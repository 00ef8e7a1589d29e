// The keyboard that the map draws: where each cap stands and which key name it carries with Shift, Ctrl or Alt held.
#pragma once

#include <cstdint>

// The layers of the map, each the whole keyboard with one modifier held. The
// order is the order in which the map draws them.
enum keyboard_layer : std::int8_t { layer_plain, layer_shift, layer_ctrl, layer_alt, keyboard_layer_count };

inline constexpr std::int8_t no_layer = -1;

// One cap. Places and sizes are in quarters of a letter key's width, from the
// top left corner of the keyboard.
struct keyboard_cap {
    std::int8_t x;
    std::int8_t y;
    std::int8_t width;
    std::int8_t height;
    const char* legend;  // what the cap shows where its name in a layer is no single character
    // The key's name in each layer as the listing spells it: a name from
    // key_names or the one character the key types. nullptr where the key
    // has no name of its own in that layer (Shift+Return types Return).
    const char* names[keyboard_layer_count];
    // A modifier cap names no key; it shows as held down in its layer.
    std::int8_t held_in = no_layer;
};

inline constexpr int keyboard_cap_count = 98;
extern const keyboard_cap keyboard_caps[keyboard_cap_count];

// The keyboard's size, in quarters of a letter key.
inline constexpr int keyboard_width = 91;
inline constexpr int keyboard_height = 26;

// Where a key name stands: no name stands on two caps or in two layers.
struct keyboard_place {
    std::int8_t layer;  // no_layer when no cap carries the name
    std::int16_t cap;   // the cap's row in keyboard_caps
};

keyboard_place find_keyboard_place(const char* name);

// The cap that carries that key name in that layer, or -1.
int find_keyboard_cap(keyboard_layer layer, const char* name);

// What a cap shows in a layer: the character its name there is, when it is
// one printable character other than a blank, else its legend.
const char* keyboard_cap_label(const keyboard_cap& cap, keyboard_layer layer);
