// Windows console input records as keys: one key-down event is one key press, for the menu and for the line editor.
#include "console_key_events.h"

#include <algorithm>
#include <string>

#include "windows_text.h"

namespace {

constexpr DWORD alt_keys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD ctrl_keys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

bool is_surrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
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
    const std::string text = utf8_of(std::wstring_view(&character, 1));
    key.text_length = std::min(text.size(), sizeof key.text);
    std::copy_n(text.begin(), key.text_length, key.text);
    return key;
}
