// The visible form of outside text at a terminal: caret notation for the bytes that could act on it, UTF-8 kept whole where the terminal decodes it.
#include "visible_form.h"

#include <cstring>

namespace {

// A byte on its own: none of a well-formed sequence, or plain ASCII.
std::size_t single_byte(unsigned char byte, char* out)
{
    if (byte == '\t' || (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) {
        out[0] = static_cast<char>(byte);
        return 1;
    }
    std::size_t length = 0;
    if (byte >= 0x80) {
        out[length++] = 'M';
        out[length++] = '-';
        byte = static_cast<unsigned char>(byte - 0x80);
    }
    out[length++] = '^';
    out[length++] = byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
    return length;
}

// The held bytes turned out to be no sequence: each stands on its own.
std::size_t release_held(visible_encoder& encoder, char* out)
{
    std::size_t length = 0;
    for (int i = 0; i < encoder.held_count; ++i)
        length += single_byte(encoder.held[i], out + length);
    encoder.held_count = 0;
    encoder.still_needed = 0;
    return length;
}

// The lengths and second bytes of well-formed UTF-8: no overlong forms, no
// surrogates, nothing above U+10FFFF. False for a byte that starts none.
bool start_sequence(visible_encoder& encoder, unsigned char lead)
{
    int needed = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead == 0xE0) {
        needed = 2;
        low = 0xA0;
    } else if (lead == 0xED) {
        needed = 2;
        high = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        needed = 2;
    } else if (lead == 0xF0) {
        needed = 3;
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        needed = 3;
    } else if (lead == 0xF4) {
        needed = 3;
        high = 0x8F;
    } else {
        return false;
    }
    encoder.held[0] = lead;
    encoder.held_count = 1;
    encoder.still_needed = needed;
    encoder.next_low = low;
    encoder.next_high = high;
    return true;
}

}  // namespace

std::size_t encode_visible_byte(visible_encoder& encoder, unsigned char byte, char* out)
{
    if (!encoder.utf8)
        return single_byte(byte, out);
    std::size_t length = 0;
    if (encoder.held_count > 0) {
        if (byte >= encoder.next_low && byte <= encoder.next_high) {
            if (encoder.still_needed > 1) {
                encoder.held[encoder.held_count++] = byte;
                --encoder.still_needed;
                encoder.next_low = 0x80;
                encoder.next_high = 0xBF;
                return 0;
            }
            if (encoder.held[0] == 0xC2 && byte <= 0x9F) {
                // A C1 control: 0xC2 alone would pass, but here it is half of one.
                std::memcpy(out, "M-B", 3);
                length = 3 + single_byte(byte, out + 3);
            } else {
                std::memcpy(out, encoder.held, static_cast<std::size_t>(encoder.held_count));
                length = static_cast<std::size_t>(encoder.held_count);
                out[length++] = static_cast<char>(byte);
            }
            encoder.held_count = 0;
            encoder.still_needed = 0;
            return length;
        }
        length = release_held(encoder, out);
    }
    if (start_sequence(encoder, byte))
        return length;
    return length + single_byte(byte, out + length);
}

std::size_t finish_visible_text(visible_encoder& encoder, char* out)
{
    return release_held(encoder, out);
}
