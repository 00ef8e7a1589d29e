// The keyboard that the map draws: where each cap stands and which key name it carries with Shift, Ctrl or Alt held.
#include "keyboard_layout.h"

#include <algorithm>
#include <array>

// An enhanced keyboard as the editor's users have it: the main block, the
// grey cursor keys and the numeric keypad. Every one of the 203 named keys
// stands on one cap in one layer; the other names are the characters that
// the main keys type, which the listing shows as they are.
constexpr keyboard_cap keyboard_caps[keyboard_cap_count] = {
    // the function key row
    {0, 0, 4, 4, "Esc", {"escape", nullptr, nullptr, "alt_escape"}},
    {8, 0, 4, 4, "F1", {"f1", "!f1", "@f1", "#f1"}},
    {12, 0, 4, 4, "F2", {"f2", "!f2", "@f2", "#f2"}},
    {16, 0, 4, 4, "F3", {"f3", "!f3", "@f3", "#f3"}},
    {20, 0, 4, 4, "F4", {"f4", "!f4", "@f4", "#f4"}},
    {26, 0, 4, 4, "F5", {"f5", "!f5", "@f5", "#f5"}},
    {30, 0, 4, 4, "F6", {"f6", "!f6", "@f6", "#f6"}},
    {34, 0, 4, 4, "F7", {"f7", "!f7", "@f7", "#f7"}},
    {38, 0, 4, 4, "F8", {"f8", "!f8", "@f8", "#f8"}},
    {44, 0, 4, 4, "F9", {"f9", "!f9", "@f9", "#f9"}},
    {48, 0, 4, 4, "F10", {"f10", "!f10", "@f10", "#f10"}},
    {52, 0, 4, 4, "F11", {"f11", "!f11", "@f11", "#f11"}},
    {56, 0, 4, 4, "F12", {"f12", "!f12", "@f12", "#f12"}},
    // the digit row
    {0, 6, 4, 4, "`", {"`", "~", nullptr, nullptr}},
    {4, 6, 4, 4, "1", {"1", "!", nullptr, "#1"}},
    {8, 6, 4, 4, "2", {"2", "@", nullptr, "#2"}},
    {12, 6, 4, 4, "3", {"3", "#", nullptr, "#3"}},
    {16, 6, 4, 4, "4", {"4", "$", nullptr, "#4"}},
    {20, 6, 4, 4, "5", {"5", "%", nullptr, "#5"}},
    {24, 6, 4, 4, "6", {"6", "^", nullptr, "#6"}},
    {28, 6, 4, 4, "7", {"7", "&", nullptr, "#7"}},
    {32, 6, 4, 4, "8", {"8", "*", nullptr, "#8"}},
    {36, 6, 4, 4, "9", {"9", "(", nullptr, "#9"}},
    {40, 6, 4, 4, "0", {"0", ")", nullptr, "#0"}},
    {44, 6, 4, 4, "-", {"-", "_", "ctrl_minus", "alt_minus"}},
    {48, 6, 4, 4, "=", {"=", "+", nullptr, "alt_equal"}},
    {52, 6, 8, 4, "Backspace", {"backspace", nullptr, "ctrl_backspace", "alt_backspace"}},
    // the letter rows
    {0, 10, 6, 4, "Tab", {"tab", "backtab", "ctrl_tab", "alt_tab"}},
    {6, 10, 4, 4, "Q", {"q", "Q", "@q", "#q"}},
    {10, 10, 4, 4, "W", {"w", "W", "@w", "#w"}},
    {14, 10, 4, 4, "E", {"e", "E", "@e", "#e"}},
    {18, 10, 4, 4, "R", {"r", "R", "@r", "#r"}},
    {22, 10, 4, 4, "T", {"t", "T", "@t", "#t"}},
    {26, 10, 4, 4, "Y", {"y", "Y", "@y", "#y"}},
    {30, 10, 4, 4, "U", {"u", "U", "@u", "#u"}},
    {34, 10, 4, 4, "I", {"i", "I", "@i", "#i"}},
    {38, 10, 4, 4, "O", {"o", "O", "@o", "#o"}},
    {42, 10, 4, 4, "P", {"p", "P", "@p", "#p"}},
    {46, 10, 4, 4, "[", {"[", "{", nullptr, nullptr}},
    {50, 10, 4, 4, "]", {"]", "}", nullptr, nullptr}},
    {54, 10, 6, 4, "\\", {"\\", "|", nullptr, nullptr}},
    {0, 14, 7, 4, "Caps", {nullptr, nullptr, nullptr, nullptr}},
    {7, 14, 4, 4, "A", {"a", "A", "@a", "#a"}},
    {11, 14, 4, 4, "S", {"s", "S", "@s", "#s"}},
    {15, 14, 4, 4, "D", {"d", "D", "@d", "#d"}},
    {19, 14, 4, 4, "F", {"f", "F", "@f", "#f"}},
    {23, 14, 4, 4, "G", {"g", "G", "@g", "#g"}},
    {27, 14, 4, 4, "H", {"h", "H", "@h", "#h"}},
    {31, 14, 4, 4, "J", {"j", "J", "@j", "#j"}},
    {35, 14, 4, 4, "K", {"k", "K", "@k", "#k"}},
    {39, 14, 4, 4, "L", {"l", "L", "@l", "#l"}},
    {43, 14, 4, 4, ";", {";", ":", nullptr, nullptr}},
    {47, 14, 4, 4, "'", {"'", "\"", nullptr, nullptr}},
    {51, 14, 9, 4, "Return", {"return", nullptr, "ctrl_return", "alt_return"}},
    {0, 18, 9, 4, "Shift", {nullptr, nullptr, nullptr, nullptr}, layer_shift},
    {9, 18, 4, 4, "Z", {"z", "Z", "@z", "#z"}},
    {13, 18, 4, 4, "X", {"x", "X", "@x", "#x"}},
    {17, 18, 4, 4, "C", {"c", "C", "@c", "#c"}},
    {21, 18, 4, 4, "V", {"v", "V", "@v", "#v"}},
    {25, 18, 4, 4, "B", {"b", "B", "@b", "#b"}},
    {29, 18, 4, 4, "N", {"n", "N", "@n", "#n"}},
    {33, 18, 4, 4, "M", {"m", "M", "@m", "#m"}},
    {37, 18, 4, 4, ",", {",", "<", nullptr, nullptr}},
    {41, 18, 4, 4, ".", {".", ">", nullptr, nullptr}},
    {45, 18, 4, 4, "/", {"/", "?", nullptr, nullptr}},
    {49, 18, 11, 4, "Shift", {nullptr, nullptr, nullptr, nullptr}, layer_shift},
    {0, 22, 6, 4, "Ctrl", {nullptr, nullptr, nullptr, nullptr}, layer_ctrl},
    {6, 22, 6, 4, "Alt", {nullptr, nullptr, nullptr, nullptr}, layer_alt},
    {12, 22, 36, 4, "Space", {" ", nullptr, nullptr, nullptr}},
    {48, 22, 6, 4, "Alt", {nullptr, nullptr, nullptr, nullptr}, layer_alt},
    {54, 22, 6, 4, "Ctrl", {nullptr, nullptr, nullptr, nullptr}, layer_ctrl},
    // the grey cursor keys
    {62, 6, 4, 4, "Ins", {"grey_insert", nullptr, "ctrl_grey_insert", "alt_grey_insert"}},
    {66, 6, 4, 4, "Home", {"grey_home", nullptr, "ctrl_grey_home", "alt_grey_home"}},
    {70, 6, 4, 4, "PgUp", {"grey_pgup", nullptr, "ctrl_grey_pgup", "alt_grey_pgup"}},
    {62, 10, 4, 4, "Del", {"grey_delete", nullptr, "ctrl_grey_delete", "alt_grey_delete"}},
    {66, 10, 4, 4, "End", {"grey_end", nullptr, "ctrl_grey_end", "alt_grey_end"}},
    {70, 10, 4, 4, "PgDn", {"grey_pgdn", nullptr, "ctrl_grey_pgdn", "alt_grey_pgdn"}},
    {66, 18, 4, 4, "\xE2\x86\x91", {"grey_up_arrow", nullptr, "ctrl_grey_up_arrow", "alt_grey_up_arrow"}},
    {62, 22, 4, 4, "\xE2\x86\x90", {"grey_left_arrow", nullptr, "ctrl_grey_left_arrow", "alt_grey_left_arrow"}},
    {66, 22, 4, 4, "\xE2\x86\x93", {"grey_down_arrow", nullptr, "ctrl_grey_down_arrow", "alt_grey_down_arrow"}},
    {70, 22, 4, 4, "\xE2\x86\x92", {"grey_right_arrow", nullptr, "ctrl_grey_right_arrow", "alt_grey_right_arrow"}},
    // the numeric keypad: its digit keys are the cursor keys without prefix
    {75, 6, 4, 4, "Num", {nullptr, nullptr, nullptr, nullptr}},
    {79, 6, 4, 4, "/", {"keypad_divide", nullptr, "ctrl_keypad_divide", "alt_keypad_divide"}},
    {83, 6, 4, 4, "*", {"keypad_aster", nullptr, "ctrl_keypad_aster", "alt_keypad_aster"}},
    {87, 6, 4, 4, "-", {"keypad_minus", nullptr, "ctrl_keypad_minus", "alt_keypad_minus"}},
    {75, 10, 4, 4, "7 Home", {"home", "shift_home", "ctrl_home", nullptr}},
    {79, 10, 4, 4, "8 \xE2\x86\x91", {"up_arrow", "shift_up_arrow", "ctrl_up_arrow", nullptr}},
    {83, 10, 4, 4, "9 PgUp", {"pgup", "shift_pgup", "ctrl_pgup", nullptr}},
    {87, 10, 4, 8, "+", {"keypad_plus", nullptr, "ctrl_keypad_plus", "alt_keypad_plus"}},
    {75, 14, 4, 4, "4 \xE2\x86\x90", {"left_arrow", "shift_left_arrow", "ctrl_left_arrow", nullptr}},
    {79, 14, 4, 4, "5", {"keypad_5", "shift_keypad_5", "ctrl_keypad_5", nullptr}},
    {83, 14, 4, 4, "6 \xE2\x86\x92", {"right_arrow", "shift_right_arrow", "ctrl_right_arrow", nullptr}},
    {75, 18, 4, 4, "1 End", {"end", "shift_end", "ctrl_end", nullptr}},
    {79, 18, 4, 4, "2 \xE2\x86\x93", {"down_arrow", "shift_down_arrow", "ctrl_down_arrow", nullptr}},
    {83, 18, 4, 4, "3 PgDn", {"pgdn", "shift_pgdn", "ctrl_pgdn", nullptr}},
    {87, 18, 4, 8, "Enter", {"keypad_return", nullptr, "ctrl_keypad_return", "alt_keypad_return"}},
    {75, 22, 8, 4, "0 Ins", {"insert", "shift_insert", "ctrl_insert", nullptr}},
    {83, 22, 4, 4, ". Del", {"delete", "shift_delete", "ctrl_delete", nullptr}},
};

// A row left out would be filled with zeros and draw nothing.
static_assert(keyboard_caps[keyboard_cap_count - 1].legend != nullptr);

namespace {

// Byte order, as strcmp gives it, for a table built at compile time.
constexpr int compare_names(const char* a, const char* b)
{
    // Only the end of a needs a test: when b ends first, its zero differs from a's character and
    // the loop stops there.
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // Compared as unsigned bytes, so the order does not depend on whether plain char is signed.
    // "f1" against "f10" stops at the zero of the first and the '0' of the second and gives 0 -
    // 48, so the shorter name comes first.
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// One entry of the search table: a name, which points at the text in keyboard_caps, and the layer
// and row where it stands.
struct named_place {
    const char* name;
    keyboard_place place;
};

// Counted at compile time because the size of the array below must be a constant. The row of F1
// adds four, that of Esc two, and a cap that names no key, such as Caps, adds none.
constexpr int named_place_count = [] {
    int count = 0;
    for (const keyboard_cap& cap : keyboard_caps)
        for (const char* name : cap.names)
            count += name != nullptr;
    return count;
}();

// Every name the caps carry, in byte order, for a binary search: a map finds
// the cap of each of up to 500 bindings.
constexpr auto places_by_name = [] {
    // The braces fill the array with zeros first, so that every entry has a value before the loops
    // write the real ones.
    std::array<named_place, named_place_count> places{};
    // Ends at named_place_count, because the loops below pass over the same null names as the
    // count did. If the two tests came to differ, entries would be left with a null name for the
    // sort to read, or the array would be overrun; in a constant expression either one stops the
    // build.
    int next = 0;
    // The row and the layer are taken from the loop indexes, so moving a row in keyboard_caps
    // needs no change here. Q stands in row 28, which yields "q" in layer 0, "Q" in layer 1, "@q"
    // in layer 2 and "#q" in layer 3, all with cap 28.
    for (int cap = 0; cap < keyboard_cap_count; ++cap)
        for (int layer = 0; layer < keyboard_layer_count; ++layer)
            if (keyboard_caps[cap].names[layer] != nullptr)
                places[static_cast<std::size_t>(next++)] = {
                    keyboard_caps[cap].names[layer],
                    {static_cast<std::int8_t>(layer), static_cast<std::int16_t>(cap)}};
    // Sorted by the same comparison that find_keyboard_place searches with. With another order,
    // such as one that ignores case, the binary search could miss names that are in the table.
    std::sort(places.begin(), places.end(),
              [](const named_place& a, const named_place& b) { return compare_names(a.name, b.name) < 0; });
    return places;
}();

// A name on two caps would leave the search free to find either.
static_assert(std::adjacent_find(places_by_name.begin(), places_by_name.end(),
                                 [](const named_place& a, const named_place& b) {
                                     // Looking at neighbours is enough, since the sort has put
                                     // equal names side by side. A name entered twice in
                                     // keyboard_caps, even on one cap in two layers, therefore
                                     // stops the build here.
                                     return compare_names(a.name, b.name) == 0;
                                 }) == places_by_name.end());

}  // namespace

// Takes a zero-terminated name, not a null pointer, and matches it byte for byte, so "q" and "Q"
// are different keys. With at most 98 * 4 = 392 names, the search needs no more than nine
// comparisons before the final test for equality.
keyboard_place find_keyboard_place(const char* name)
{
    // Gives the first entry that does not sort before the name, which need not be the name itself.
    const auto found = std::lower_bound(
        places_by_name.begin(), places_by_name.end(), name,
        [](const named_place& entry, const char* wanted) { return compare_names(entry.name, wanted) < 0; });
    // The end is tested first, because a name that sorts after all entries leaves nothing to read
    // there. "f13" shows why the names must be compared again: it is on no cap, and the search
    // stops at "f2", the next name in byte order. An empty name stops at the first entry and fails
    // the same test.
    if (found != places_by_name.end() && compare_names(found->name, name) == 0)
        return found->place;
    // Both fields are -1, so a caller must test the layer before it uses either of them as an
    // index.
    return {no_layer, -1};
}

// As a name stands in one layer only, a single search is enough and the layer is checked
// afterwards.
int find_keyboard_cap(keyboard_layer layer, const char* name)
{
    const keyboard_place place = find_keyboard_place(name);
    // "Q" is found in layer_shift, so asking for it in layer_plain gives -1 although its cap
    // exists. A name on no cap has no_layer, which equals none of the four layers, and gives -1
    // too.
    return place.layer == layer ? place.cap : -1;
}

// The layer is used as an index without a check, so it must be one of the four real ones, not
// no_layer. The pointer returned is the cap's own text, which the caller must not free.
const char* keyboard_cap_label(const keyboard_cap& cap, keyboard_layer layer)
{
    const char* name = cap.names[layer];
    // The order of the tests matters: null is ruled out before the name is read, and an empty name
    // fails at its first byte, so name[1] is not read past its end. Bytes from 0x80 up fail one of
    // the two range tests whether char is signed or not.
    if (name != nullptr && name[0] > ' ' && name[0] < 0x7F && name[1] == '\0')
        return name;
    // On the cap of the digit 1, layer_shift shows "!", while layer_alt, with the longer name
    // "#1", and layer_ctrl, with no name, both come here and show the legend "1". The space bar
    // comes here as well, as its one character is a blank, and shows "Space".
    return cap.legend;
}
