// Text on its way into an HTML page: markup escaped, control bytes in caret notation, bidi controls and noncharacters by their code, blanks marked.
#pragma once

#include <cstddef>

#include "document_buffer.h"

// Appends bytes taken from a file or the command line to page, as the text
// of an element or the value of a quoted attribute. Control bytes are shown
// as the listing shows them at a terminal (^[, ^G, M-^[, and M-BM-^[ for the
// C1 control U+009B); '<', '>', '&', '"' and '\'' become character
// references; the bidi controls and the noncharacters show as their code
// (&lt;U+202E&gt;); other well-formed UTF-8 stays as it is and any other byte
// of 0xA0-0xFF is the Latin-1 character of that number. What is appended is
// always valid UTF-8 holding no control character but tab, no bidi control
// and no noncharacter.
void append_html_text(document_buffer& page, const char* bytes, std::size_t size);
void append_html_text(document_buffer& page, const char* text);

// A text too long to hold whole goes in pieces. Each of these takes the
// first bytes of a piece that it can settle and gives how many: the rest,
// at most three bytes that begin a character, begins the next piece. The
// last piece it takes whole.
//
// As append_html_text:
std::size_t append_html_text_piece(document_buffer& page, const char* bytes, std::size_t size, bool last);
// As append_shown_text, for a text that check_blank_piece found only blank:
std::size_t append_blank_marks_piece(document_buffer& page, const char* bytes, std::size_t size, bool last);
// As only_blank, for a text that is not empty: blank starts true, and is
// false once a piece showed that the text is not only blank.
std::size_t check_blank_piece(bool& blank, const char* bytes, std::size_t size, bool last);

// Whether the text is not empty and holds nothing but blanks: spaces, tabs,
// no-break spaces and soft hyphens, in UTF-8 or as Latin-1 bytes.
bool only_blank(const char* bytes, std::size_t size);

// As append_html_text, but a text that is only blank shows as a mark for
// each of its characters, such as (space) or (tab), so that no name or
// character is an empty cell or cap.
void append_shown_text(document_buffer& page, const char* bytes, std::size_t size);
void append_shown_text(document_buffer& page, const char* text);
