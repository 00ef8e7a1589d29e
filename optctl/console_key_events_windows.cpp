// Windows console input records as keys: one key-down event is one key press, for the menu and for the line editor.
#include "console_key_events.h"

namespace {

constexpr DWORD alt_keys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD ctrl_keys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

bool is_surrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

void put_utf8(console_key& key, unsigned character)
{
    if (character < 0x80) {
        key.text[0] = static_cast<std::uint8_t>(character);
        key.text_length = 1;
    } else if (character < 0x800) {
        key.text[0] = static_cast<std::uint8_t>(0xC0 | character >> 6);
        key.text[1] = static_cast<std::uint8_t>(0x80 | (character & 0x3F));
        key.text_length = 2;
    } else {
        key.text[0] = static_cast<std::uint8_t>(0xE0 | character >> 12);
        key.text[1] = static_cast<std::uint8_t>(0x80 | (character >> 6 & 0x3F));
        key.text[2] = static_cast<std::uint8_t>(0x80 | (character & 0x3F));
        key.text_length = 3;
    }
}

}  // namespace

console_key decode_console_event(const INPUT_RECORD& record)
{
    console_key key;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
        return key;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    key.pressed = true;
    if (event.wVirtualKeyCode == VK_ESCAPE) {
        key.code = key_escape;
        return key;
    }
    const bool alt_alone = (event.dwControlKeyState & alt_keys) != 0 && (event.dwControlKeyState & ctrl_keys) == 0;
    const wchar_t character = event.uChar.UnicodeChar;
    // Characters beyond the first 65536 come as two halves; no value line
    // needs them, so both halves are passed over.
    if (alt_alone || character == 0 || is_surrogate(character))
        return key;
    const unsigned code = static_cast<unsigned>(character);
    if (code < 0x80)
        key.code = static_cast<key_code>(code);
    put_utf8(key, code);
    return key;
}
