// Key sequences as a person says them: Ctrl+K, B for @k+b, Alt+F1 for #f1, Shift+F3 for !f3.
#pragma once

#include <cstdint>

#include "document_buffer.h"
#include "key_code.h"

// Appends, as HTML text, the key as a person names it: its modifiers joined
// to it by "+" ("Ctrl+Home", "Shift+A"). A key without a name of its own is
// the character it types, shown as the page shows outside text.
void append_human_key(document_buffer& page, key_code key);

// Appends the sequence key1, key2, key3 (a 0 ends it early), its keys parted
// by a comma and a blank.
void append_human_sequence(document_buffer& page, const std::uint16_t (&codes)[3]);
