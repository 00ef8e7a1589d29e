// Text on its way into an HTML page: markup characters escaped, control bytes in the terminal's caret notation, every byte as a character.
#include "html_text.h"

#include <cstring>

#include "visible_text.h"

namespace {

// The length of the well-formed UTF-8 sequence of two or more bytes that
// starts at bytes[0], or 0: no overlong forms, no surrogates, nothing above
// U+10FFFF, as the terminal's visible form judges them.
std::size_t sequence_length(const unsigned char* bytes, std::size_t size)
{
    const unsigned char lead = bytes[0];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (size < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return 0;
    return length;
}

// The visible form holds printable ASCII, tab, well-formed UTF-8 of U+00A0
// and above, and lone bytes of 0xA0-0xFF: each of those is one character here.
void append_escaped(std::string& page, const unsigned char* shown, std::size_t size)
{
    std::size_t at = 0;
    while (at < size) {
        const unsigned char byte = shown[at];
        if (byte >= 0x80) {
            const std::size_t length = sequence_length(shown + at, size - at);
            if (length > 0) {
                page.append(reinterpret_cast<const char*>(shown + at), length);
                at += length;
            } else {
                page += static_cast<char>(0xC0 | (byte >> 6));
                page += static_cast<char>(0x80 | (byte & 0x3F));
                ++at;
            }
            continue;
        }
        switch (byte) {
        case '<': page += "&lt;"; break;
        case '>': page += "&gt;"; break;
        case '&': page += "&amp;"; break;
        case '"': page += "&quot;"; break;
        case '\'': page += "&#39;"; break;
        default: page += static_cast<char>(byte); break;
        }
        ++at;
    }
}

}  // namespace

void append_html_text(std::string& page, const char* bytes, std::size_t size)
{
    // The terminal's visible form first, so that a control byte reads here as
    // it reads in the listing; then what HTML needs of that form.
    std::string shown;
    shown.reserve(size);
    visible_encoder encoder;
    char out[visible_form_room];
    for (std::size_t i = 0; i < size; ++i)
        shown.append(out, encode_visible_byte(encoder, static_cast<unsigned char>(bytes[i]), out));
    shown.append(out, finish_visible_text(encoder, out));
    append_escaped(page, reinterpret_cast<const unsigned char*>(shown.data()), shown.size());
}

void append_html_text(std::string& page, const char* text)
{
    append_html_text(page, text, std::strlen(text));
}
