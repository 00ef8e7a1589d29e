// Windows console input records as keys: one key-down event is one key press, for the menu and for the line editor.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "key_decoding.h"

struct console_key {
    bool pressed = false;  // a key went down; key-up and other events are no key
    // As the menu takes it: Escape, a character of 0x7F or below, or
    // key_without_character for cursor, function and Alt keys and for
    // characters beyond ASCII, which choose nothing.
    key_code code = key_without_character;
    // What the key types, in UTF-8, for a value line; empty for Escape and
    // for keys that type nothing.
    std::uint8_t text[3] = {};
    std::size_t text_length = 0;
};

// Escape is known by its virtual key, since a lone Escape may come with the
// character 0. Alt with a key (but not AltGr, which consoles report as Ctrl
// and Alt together) types nothing here, as on a terminal it sends a sequence.
// A key held down comes as repeated events, each one key, whatever its
// repeat count says.
console_key decode_console_event(const INPUT_RECORD& record);
