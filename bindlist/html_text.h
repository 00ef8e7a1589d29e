// Text on its way into an HTML page: markup characters escaped, control bytes in the terminal's caret notation, every byte as a character.
#pragma once

#include <cstddef>

#include "document_buffer.h"

// Appends bytes taken from a file or the command line to page, as the text
// of an element or the value of a quoted attribute. Control bytes are shown
// as the listing shows them at a terminal (^[, ^G, M-^[, and M-BM-^[ for the
// C1 control U+009B); '<', '>', '&', '"' and '\'' become character
// references; well-formed UTF-8 stays as it is and any other byte of
// 0xA0-0xFF is the Latin-1 character of that number. What is appended is
// always valid UTF-8 holding no control character but tab.
void append_html_text(document_buffer& page, const char* bytes, std::size_t size);
void append_html_text(document_buffer& page, const char* text);
