// Text on its way into an HTML page: markup escaped, control bytes in caret notation, bidi controls and noncharacters by their code, blanks marked.
#include "html_text.h"

#include <cstdint>
#include <cstring>

#include "visible_form.h"

namespace {

// What a lead byte of two to four bytes asks of the bytes after it: how many
// there are in all, and the range of the first; the others are 0x80-0xBF.
// No overlong forms, no surrogates, nothing above U+10FFFF, as the
// terminal's visible form judges them. length is 0 for any other byte.
struct sequence_shape {
    std::size_t length;
    unsigned char low, high;
};

sequence_shape shape_of(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

// How many of the bytes after the lead, up to its length and to size, lie
// in their ranges.
std::size_t well_formed_bytes(const unsigned char* bytes, std::size_t size, const sequence_shape& shape)
{
    std::size_t count = 1;
    while (count < shape.length && count < size &&
           bytes[count] >= (count == 1 ? shape.low : 0x80) && bytes[count] <= (count == 1 ? shape.high : 0xBF))
        ++count;
    return count;
}

// The length of the well-formed UTF-8 sequence of two or more bytes that
// starts at bytes[0], or 0.
std::size_t sequence_length(const unsigned char* bytes, std::size_t size)
{
    const sequence_shape shape = shape_of(bytes[0]);
    return shape.length != 0 && well_formed_bytes(bytes, size, shape) == shape.length ? shape.length : 0;
}

// Whether the bytes are a well-formed sequence so far that lacks bytes at
// its end, which the bytes after them may bring.
bool sequence_cut_short(const unsigned char* bytes, std::size_t size)
{
    const sequence_shape shape = shape_of(bytes[0]);
    return size < shape.length && well_formed_bytes(bytes, size, shape) == size;
}

// Bytes as the terminal shows them, through its own encoder. Handed only
// control bytes and C1 sequences, it holds nothing back.
void append_visible_form(document_buffer& page, const unsigned char* bytes, std::size_t size)
{
    visible_encoder encoder;
    char out[visible_form_room];
    for (std::size_t i = 0; i < size; ++i)
        append_bytes(page, out, encode_visible_byte(encoder, bytes[i], out));
    append_bytes(page, out, finish_visible_text(encoder, out));
}

// The code point of a well-formed sequence of two to four bytes.
std::uint32_t code_point(const unsigned char* bytes, std::size_t length)
{
    std::uint32_t code = bytes[0] & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (bytes[i] & 0x3F);
    return code;
}

// Characters a browser would obey or that HTML forbids: the bidi controls,
// which reorder the text around them (a name could show reversed, or a file
// name spoof the heading), and the noncharacters.
bool shown_by_code(std::uint32_t code)
{
    const bool bidi = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
                      code == 0x200F || code == 0x061C;
    const bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
    return bidi || noncharacter;
}

// As <U+202E>: four hexadecimal digits at least, as Unicode writes a code.
void append_code_form(document_buffer& page, std::uint32_t code)
{
    constexpr char hex[] = "0123456789ABCDEF";
    append_text(page, "&lt;U+");
    char digits[6];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = hex[code & 0xF];
        code >>= 4;
    } while ((code != 0 || count < 4) && count < sizeof digits);
    append_bytes(page, digits + sizeof digits - count, count);
    append_text(page, "&gt;");
}

// A byte of no well-formed sequence.
void append_single_byte(document_buffer& page, unsigned char byte)
{
    switch (byte) {
    case '<': append_text(page, "&lt;"); return;
    case '>': append_text(page, "&gt;"); return;
    case '&': append_text(page, "&amp;"); return;
    case '"': append_text(page, "&quot;"); return;
    case '\'': append_text(page, "&#39;"); return;
    default: break;
    }
    // Latin-1 as the character of that number; the rest, tab and the
    // controls, as the terminal shows them.
    if (byte >= 0xA0) {
        append_char(page, static_cast<char>(0xC0 | (byte >> 6)));
        append_char(page, static_cast<char>(0x80 | (byte & 0x3F)));
    } else {
        append_visible_form(page, &byte, 1);
    }
}

}  // namespace

std::size_t append_html_text_piece(document_buffer& page, const char* text_bytes, std::size_t size, bool last)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_bytes);
    // A sequence that breaks off gives its bytes one by one, as the
    // terminal's encoder gives them back when it sees the break.
    for (std::size_t at = 0; at < size;) {
        // Names are mostly plain text, which goes in whole.
        std::size_t plain = at;
        while (plain < size && bytes[plain] >= 0x20 && bytes[plain] < 0x7F && bytes[plain] != '<' &&
               bytes[plain] != '>' && bytes[plain] != '&' && bytes[plain] != '"' && bytes[plain] != '\'')
            ++plain;
        if (plain > at) {
            append_bytes(page, text_bytes + at, plain - at);
            at = plain;
            continue;
        }
        if (!last && sequence_cut_short(bytes + at, size - at))
            return at;
        const std::size_t length = bytes[at] >= 0x80 ? sequence_length(bytes + at, size - at) : 0;
        if (length == 0) {
            append_single_byte(page, bytes[at]);
            ++at;
            continue;
        }
        const std::uint32_t code = code_point(bytes + at, length);
        if (code <= 0x9F)
            append_visible_form(page, bytes + at, length);  // a C1 control
        else if (shown_by_code(code))
            append_code_form(page, code);
        else
            append_bytes(page, text_bytes + at, length);
        at += length;
    }
    return size;
}

void append_html_text(document_buffer& page, const char* bytes, std::size_t size)
{
    append_html_text_piece(page, bytes, size, true);
}

void append_html_text(document_buffer& page, const char* text)
{
    append_html_text(page, text, std::strlen(text));
}

namespace {

// The blank characters, in UTF-8 or as the Latin-1 byte that the page shows
// as that character, and the mark each shows as.
struct blank_character {
    const char* bytes;
    std::size_t size;
    const char* mark;
};

constexpr blank_character blank_characters[] = {
    {" ", 1, "(space)"},
    {"\t", 1, "(tab)"},
    {"\xC2\xA0", 2, "(no-break space)"},
    {"\xA0", 1, "(no-break space)"},
    {"\xC2\xAD", 2, "(soft hyphen)"},
    {"\xAD", 1, "(soft hyphen)"},
};

// The blank character that starts bytes[0], or nullptr.
const blank_character* blank_at(const char* bytes, std::size_t size)
{
    for (const blank_character& blank : blank_characters)
        if (blank.size <= size && std::memcmp(bytes, blank.bytes, blank.size) == 0)
            return &blank;
    return nullptr;
}

// How many of the first bytes are blank characters, each one's mark
// appended to marks unless it is nullptr.
std::size_t walk_blanks(const char* bytes, std::size_t size, document_buffer* marks)
{
    std::size_t at = 0;
    while (at < size) {
        const blank_character* blank = blank_at(bytes + at, size - at);
        if (blank == nullptr)
            break;
        if (marks != nullptr)
            append_text(*marks, blank->mark);
        at += blank->size;
    }
    return at;
}

// Whether the bytes begin a blank character of more bytes than they are.
bool blank_cut_short(const char* bytes, std::size_t size)
{
    for (const blank_character& blank : blank_characters)
        if (blank.size > size && std::memcmp(bytes, blank.bytes, size) == 0)
            return true;
    return false;
}

}  // namespace

bool only_blank(const char* bytes, std::size_t size)
{
    // Most names start with a letter: the first byte settles them.
    const auto lead = static_cast<unsigned char>(size == 0 ? 'a' : bytes[0]);
    if (lead != ' ' && lead != '\t' && lead != 0xC2 && lead != 0xA0 && lead != 0xAD)
        return false;
    return walk_blanks(bytes, size, nullptr) == size;
}

std::size_t check_blank_piece(bool& blank, const char* bytes, std::size_t size, bool last)
{
    const std::size_t walked = blank ? walk_blanks(bytes, size, nullptr) : size;
    if (walked == size)
        return size;
    if (!last && blank_cut_short(bytes + walked, size - walked))
        return walked;
    blank = false;
    return size;
}

void append_shown_text(document_buffer& page, const char* bytes, std::size_t size)
{
    if (only_blank(bytes, size))
        walk_blanks(bytes, size, &page);
    else
        append_html_text(page, bytes, size);
}

std::size_t append_blank_marks_piece(document_buffer& page, const char* bytes, std::size_t size, bool last)
{
    const std::size_t walked = walk_blanks(bytes, size, &page);
    return last ? size : walked;
}

void append_shown_text(document_buffer& page, const char* text)
{
    append_shown_text(page, text, std::strlen(text));
}
