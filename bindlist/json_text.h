// JSON strings that give back a file's bytes: each byte is the character of its number, and only printable ASCII is written.
#pragma once

#include <cstddef>

#include "document_buffer.h"

// Appends the bytes as one JSON string, quotes included. Printable ASCII
// stands as itself, with '"' and '\' written \" and \\; every other byte,
// 0x00-0x1F and 0x7F-0xFF, is written \u00XX. No other escape is used, so
// the document is the same under every locale and no control byte of a name
// reaches a terminal or a log raw.
void append_json_string(document_buffer& document, const char* bytes, std::size_t size);
void append_json_string(document_buffer& document, const char* text);

// The bytes without the quotes, for a string written in parts.
void append_json_string_bytes(document_buffer& document, const char* bytes, std::size_t size);
