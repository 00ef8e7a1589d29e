// Console input records as keys: events as Wine's console recorded them for keys typed at a terminal, and a few more.
#include "console_key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

INPUT_RECORD key_event(bool down, WORD virtual_key, WORD scan, wchar_t character, DWORD control_keys)
{
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    record.Event.KeyEvent.wVirtualScanCode = scan;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = control_keys;
    return record;
}

std::string text_of(const console_key& key)
{
    return std::string(reinterpret_cast<const char*>(key.text), key.text_length);
}

TEST(ConsoleKeyEvents, KeyDownEventsAreKeysAsTheMenuAndTheLineTakeThem)
{
    struct row {
        const char* what;
        INPUT_RECORD record;
        key_code code;
        std::string text;
    };
    const std::vector<row> rows = {
        {"a", key_event(true, 'A', 30, L'a', 0), 'a', "a"},
        {"Shift+A", key_event(true, 'A', 30, L'A', SHIFT_PRESSED), 'A', "A"},
        {"Escape, with no character", key_event(true, VK_ESCAPE, 1, 0, 0), key_escape, ""},
        {"Escape, with its character", key_event(true, VK_ESCAPE, 1, 27, 0), key_escape, ""},
        {"Enter", key_event(true, VK_RETURN, 28, L'\r', 0), key_enter, "\r"},
        {"Ctrl+Enter types a line feed", key_event(true, VK_RETURN, 28, L'\n', LEFT_CTRL_PRESSED), '\n', "\n"},
        {"Backspace", key_event(true, VK_BACK, 14, L'\b', 0), 8, "\b"},
        {"Ctrl+U", key_event(true, 'U', 22, 21, LEFT_CTRL_PRESSED), 21, "\x15"},
        {"Ctrl+Z", key_event(true, 'Z', 44, 26, LEFT_CTRL_PRESSED), 26, "\x1a"},
        {"cursor up", key_event(true, VK_UP, 72, 0, 0), key_without_character, ""},
        {"grey cursor left, as Windows marks it", key_event(true, VK_LEFT, 75, 0, ENHANCED_KEY), key_without_character, ""},
        {"F1", key_event(true, VK_F1, 59, 0, 0), key_without_character, ""},
        {"the Alt key itself", key_event(true, VK_MENU, 56, 0, LEFT_ALT_PRESSED), key_without_character, ""},
        {"the Shift key itself", key_event(true, VK_SHIFT, 42, 0, SHIFT_PRESSED), key_without_character, ""},
        {"Alt+x", key_event(true, 'X', 45, L'x', LEFT_ALT_PRESSED), key_without_character, ""},
        {"Alt+a with the right Alt", key_event(true, 'A', 30, L'a', RIGHT_ALT_PRESSED), key_without_character, ""},
        {"AltGr+q types @", key_event(true, 'Q', 16, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), '@', "@"},
        {"\u00e9, pasted", key_event(true, 0, 0, 0xE9, 0), key_without_character, "\u00e9"},
        {"\u20ac", key_event(true, 0, 0, 0x20AC, 0), key_without_character, "\u20ac"},
        {"a character above 0x7F whose low byte is a", key_event(true, 0, 0, 0x0161, 0), key_without_character, "\u0161"},
        {"half of a character beyond 65535", key_event(true, 0, 0, 0xD83D, 0), key_without_character, ""},
        {"its other half", key_event(true, 0, 0, 0xDD11, 0), key_without_character, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const console_key key = decode_console_event(r.record);
        EXPECT_TRUE(key.pressed);
        EXPECT_EQ(key.code, r.code);
        EXPECT_EQ(text_of(key), r.text);
    }
}

TEST(ConsoleKeyEvents, KeyUpAndOtherEventsAreNoKey)
{
    INPUT_RECORD mouse{};
    mouse.EventType = MOUSE_EVENT;
    INPUT_RECORD resized{};
    resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    for (const INPUT_RECORD& record : {key_event(false, 'A', 30, L'a', 0), key_event(false, VK_ESCAPE, 1, 0, 0),
                                       key_event(false, VK_RETURN, 28, L'\r', 0), mouse, resized, focus}) {
        const console_key key = decode_console_event(record);
        EXPECT_FALSE(key.pressed);
        EXPECT_EQ(key.code, key_without_character);
        EXPECT_EQ(key.text_length, 0u);
    }
}

// A held key comes as one event with a repeat count, or as many; each event
// is one key, so that a paste gives what typing it gives.
TEST(ConsoleKeyEvents, ARepeatCountIsOneKey)
{
    INPUT_RECORD held = key_event(true, '4', 5, L'4', 0);
    held.Event.KeyEvent.wRepeatCount = 3;
    const console_key key = decode_console_event(held);
    EXPECT_TRUE(key.pressed);
    EXPECT_EQ(key.code, '4');
    EXPECT_EQ(text_of(key), "4");
}

}  // namespace
