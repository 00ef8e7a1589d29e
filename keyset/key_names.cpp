// The names of the 203 keys that a binding can use, and how key sequences and keystroke words are shown.
#include "key_names.h"

#include <algorithm>
#include <array>
#include <cstring>

// Stored family by family. Codes and names are unique, so the order decides
// no lookup; it only keeps the families together for a reader.
constexpr key_name key_names[key_name_count + 1] = {
    // general keys
    {"backspace", 0x0E08},
    {"backtab", 0x0F00},
    {"tab", 0x0F09},
    {"escape", 0x011B},
    {"ctrl_backspace", 0x0E7F},
    {"alt_backspace", 0x0E00},
    {"return", 0x1C0D},
    {"ctrl_return", 0x1C0A},
    {"alt_return", 0x1C00},
    {"alt_escape", 0x0100},
    {"ctrl_tab", 0x9400},
    {"ctrl_minus", 0x0C1F},
    {"alt_tab", 0xA500},
    {"alt_equal", 0x8300},
    {"alt_minus", 0x8200},
    // cursor keys: keypad, then with shift_, then with ctrl_
    {"insert", 0x5200},
    {"delete", 0x5300},
    {"home", 0x4700},
    {"end", 0x4F00},
    {"pgup", 0x4900},
    {"keypad_5", 0x4C00},
    {"pgdn", 0x5100},
    {"right_arrow", 0x4D00},
    {"left_arrow", 0x4B00},
    {"up_arrow", 0x4800},
    {"down_arrow", 0x5000},
    {"shift_insert", 0x5230},
    {"shift_delete", 0x532E},
    {"shift_home", 0x4737},
    {"shift_end", 0x4F31},
    {"shift_pgup", 0x4939},
    {"shift_keypad_5", 0x4C35},
    {"shift_pgdn", 0x5133},
    {"shift_right_arrow", 0x4D36},
    {"shift_left_arrow", 0x4B34},
    {"shift_up_arrow", 0x4838},
    {"shift_down_arrow", 0x5032},
    {"ctrl_insert", 0x9200},
    {"ctrl_delete", 0x9300},
    {"ctrl_home", 0x7700},
    {"ctrl_end", 0x7500},
    {"ctrl_pgup", 0x8400},
    {"ctrl_keypad_5", 0x8F00},
    {"ctrl_pgdn", 0x7600},
    {"ctrl_right_arrow", 0x7400},
    {"ctrl_left_arrow", 0x7300},
    {"ctrl_up_arrow", 0x8D00},
    {"ctrl_down_arrow", 0x9100},
    // keypad operator keys: plain, ctrl_, alt_
    {"keypad_plus", 0x4E2B},
    {"keypad_minus", 0x4A2D},
    {"keypad_divide", 0xE02F},
    {"keypad_aster", 0x372A},
    {"keypad_return", 0xE00D},
    {"ctrl_keypad_plus", 0x9000},
    {"ctrl_keypad_minus", 0x8E00},
    {"ctrl_keypad_divide", 0x9500},
    {"ctrl_keypad_aster", 0x9600},
    {"ctrl_keypad_return", 0xE00A},
    {"alt_keypad_plus", 0x4E00},
    {"alt_keypad_minus", 0x4A00},
    {"alt_keypad_divide", 0xA400},
    {"alt_keypad_aster", 0x3700},
    {"alt_keypad_return", 0xA600},
    // grey cursor keys: plain, ctrl_, alt_
    {"grey_insert", 0x52E0},
    {"grey_delete", 0x53E0},
    {"grey_home", 0x47E0},
    {"grey_end", 0x4FE0},
    {"grey_pgup", 0x49E0},
    {"grey_pgdn", 0x51E0},
    {"grey_right_arrow", 0x4DE0},
    {"grey_left_arrow", 0x4BE0},
    {"grey_up_arrow", 0x48E0},
    {"grey_down_arrow", 0x50E0},
    {"ctrl_grey_insert", 0x92E0},
    {"ctrl_grey_delete", 0x93E0},
    {"ctrl_grey_home", 0x77E0},
    {"ctrl_grey_end", 0x75E0},
    {"ctrl_grey_pgup", 0x84E0},
    {"ctrl_grey_pgdn", 0x76E0},
    {"ctrl_grey_right_arrow", 0x74E0},
    {"ctrl_grey_left_arrow", 0x73E0},
    {"ctrl_grey_up_arrow", 0x8DE0},
    {"ctrl_grey_down_arrow", 0x91E0},
    {"alt_grey_insert", 0xA200},
    {"alt_grey_delete", 0xA300},
    {"alt_grey_home", 0x9700},
    {"alt_grey_end", 0x9F00},
    {"alt_grey_pgup", 0x9900},
    {"alt_grey_pgdn", 0xA100},
    {"alt_grey_right_arrow", 0x9D00},
    {"alt_grey_left_arrow", 0x9B00},
    {"alt_grey_up_arrow", 0x9800},
    {"alt_grey_down_arrow", 0xA000},
    // letters with Alt, then with Ctrl
    {"#a", 0x1E00},
    {"#b", 0x3000},
    {"#c", 0x2E00},
    {"#d", 0x2000},
    {"#e", 0x1200},
    {"#f", 0x2100},
    {"#g", 0x2200},
    {"#h", 0x2300},
    {"#i", 0x1700},
    {"#j", 0x2400},
    {"#k", 0x2500},
    {"#l", 0x2600},
    {"#m", 0x3200},
    {"#n", 0x3100},
    {"#o", 0x1800},
    {"#p", 0x1900},
    {"#q", 0x1000},
    {"#r", 0x1300},
    {"#s", 0x1F00},
    {"#t", 0x1400},
    {"#u", 0x1600},
    {"#v", 0x2F00},
    {"#w", 0x1100},
    {"#x", 0x2D00},
    {"#y", 0x1500},
    {"#z", 0x2C00},
    {"@a", 0x1E01},
    {"@b", 0x3002},
    {"@c", 0x2E03},
    {"@d", 0x2004},
    {"@e", 0x1205},
    {"@f", 0x2106},
    {"@g", 0x2207},
    {"@h", 0x2308},
    {"@i", 0x1709},
    {"@j", 0x240A},
    {"@k", 0x250B},
    {"@l", 0x260C},
    {"@m", 0x320D},
    {"@n", 0x310E},
    {"@o", 0x180F},
    {"@p", 0x1910},
    {"@q", 0x1011},
    {"@r", 0x1312},
    {"@s", 0x1F13},
    {"@t", 0x1414},
    {"@u", 0x1615},
    {"@v", 0x2F16},
    {"@w", 0x1117},
    {"@x", 0x2D18},
    {"@y", 0x1519},
    {"@z", 0x2C1A},
    // function keys: plain, Shift, Ctrl, Alt
    {"f1", 0x3B00},
    {"f2", 0x3C00},
    {"f3", 0x3D00},
    {"f4", 0x3E00},
    {"f5", 0x3F00},
    {"f6", 0x4000},
    {"f7", 0x4100},
    {"f8", 0x4200},
    {"f9", 0x4300},
    {"f10", 0x4400},
    {"f11", 0x8500},
    {"f12", 0x8600},
    {"!f1", 0x5400},
    {"!f2", 0x5500},
    {"!f3", 0x5600},
    {"!f4", 0x5700},
    {"!f5", 0x5800},
    {"!f6", 0x5900},
    {"!f7", 0x5A00},
    {"!f8", 0x5B00},
    {"!f9", 0x5C00},
    {"!f10", 0x5D00},
    {"!f11", 0x8700},
    {"!f12", 0x8800},
    {"@f1", 0x5E00},
    {"@f2", 0x5F00},
    {"@f3", 0x6000},
    {"@f4", 0x6100},
    {"@f5", 0x6200},
    {"@f6", 0x6300},
    {"@f7", 0x6400},
    {"@f8", 0x6500},
    {"@f9", 0x6600},
    {"@f10", 0x6700},
    {"@f11", 0x8900},
    {"@f12", 0x8A00},
    {"#f1", 0x6800},
    {"#f2", 0x6900},
    {"#f3", 0x6A00},
    {"#f4", 0x6B00},
    {"#f5", 0x6C00},
    {"#f6", 0x6D00},
    {"#f7", 0x6E00},
    {"#f8", 0x6F00},
    {"#f9", 0x7000},
    {"#f10", 0x7100},
    {"#f11", 0x8B00},
    {"#f12", 0x8C00},
    // digits with Alt
    {"#0", 0x8100},
    {"#1", 0x7800},
    {"#2", 0x7900},
    {"#3", 0x7A00},
    {"#4", 0x7B00},
    {"#5", 0x7C00},
    {"#6", 0x7D00},
    {"#7", 0x7E00},
    {"#8", 0x7F00},
    {"#9", 0x8000},
    {"", 0},
};

namespace {

struct code_row {
    key_code code;
    std::int16_t row;
};

// The rows in order of their codes, for a binary search.
constexpr auto rows_by_key_code = [] {
    std::array<code_row, key_name_count> rows{};
    for (int row = 0; row < key_name_count; ++row)
        rows[static_cast<std::size_t>(row)] = {key_names[row].code, static_cast<std::int16_t>(row)};
    std::sort(rows.begin(), rows.end(), [](const code_row& a, const code_row& b) { return a.code < b.code; });
    return rows;
}();

// A code named twice would leave the search free to find either row, where
// a scan in storage order finds the first.
static_assert(std::adjacent_find(rows_by_key_code.begin(), rows_by_key_code.end(),
                                 [](const code_row& a, const code_row& b) { return a.code == b.code; }) ==
              rows_by_key_code.end());

}  // namespace

int find_key_code(key_code code)
{
    const auto found = std::lower_bound(rows_by_key_code.begin(), rows_by_key_code.end(), code,
                                        [](const code_row& row, key_code wanted) { return row.code < wanted; });
    return found != rows_by_key_code.end() && found->code == code ? found->row : -1;
}

namespace {

// The name being written: the area and how much of it is used.
struct name_writer {
    std::span<char, key_sequence_name_size> area;
    std::size_t used;
};

// Appends text, cut short where the area would overflow; the area stays
// zero-terminated. A plain string, not a string_view: clang's view
// constructor pulls in the C++ runtime's exception personality, which alone
// would load libstdc++ into every bindlist run.
void append(name_writer& name, const char* text)
{
    const std::size_t room = name.area.size() - 1 - name.used;
    const std::size_t length = std::strlen(text);
    const std::size_t count = length < room ? length : room;
    std::memcpy(name.area.data() + name.used, text, count);
    name.used += count;
    name.area[name.used] = '\0';
}

// A key without a name is shown by the character it types; a key that types
// none adds nothing.
void append_key(name_writer& name, key_code key)
{
    const int row = find_key_code(key);
    if (row >= 0) {
        append(name, key_names[row].name);
        return;
    }
    const char typed[2] = {static_cast<char>(key & 0xFF), '\0'};
    append(name, typed);
}

}  // namespace

void key_sequence_name(std::span<char, key_sequence_name_size> area, key_code key1, key_code key2, key_code key3)
{
    name_writer name{area, 0};
    area[0] = '\0';
    append_key(name, key1);
    if (key2 == 0)
        return;
    append(name, "+");
    append_key(name, key2);
    if (key3 == 0)
        return;
    append(name, "+");
    append_key(name, key3);
}

int keystroke_char(std::uint16_t word)
{
    if (word == 0x00E0)
        return 0x00E0;
    if (word == 0x0300)  // Ctrl+2 types nothing
        return 0;
    const int low = word & 0xFF;
    if (low == 0xE0 || low == 0x00 || low == 0x0A)
        return -1;
    return low;
}
