// The visible form of outside text at a terminal: caret notation for the bytes that could act on it, UTF-8 kept whole where the terminal decodes it.
#pragma once

#include <cstddef>

// At a terminal, a byte of outside text that could act on the terminal is
// shown in caret notation:
//
//   0x00-0x1F but TAB    ^@ ... ^_   (ESC is ^[, CR is ^M, LF is ^J)
//   0x7F                 ^?
//   0x80-0x9F            M-^@ ... M-^_
//
// UTF-8 is left as it is, so that names beyond ASCII still read as
// themselves: a byte of 0x80-0x9F that continues a well-formed sequence for a
// character of U+00A0 or above passes. The C1 controls U+0080-U+009F are
// sequences too, and act on terminals that decode UTF-8: each of their two
// bytes is shown, the lead byte 0xC2 as "M-B" (so U+009B is "M-BM-^[").
// Every other byte, 0xA0-0xFF outside well-formed UTF-8 included, passes
// unchanged: none of them acts on a terminal.
//
// A terminal that does not decode UTF-8 (a locale of another character set,
// such as LANG=C) takes each byte of 0x80-0x9F as a C1 control, 0x9B being
// CSI: there every such byte is shown, within a sequence or not, and the
// bytes around it pass as they are.

// The longest visible form one byte handed to the encoder can release: the
// three bytes it held back and a fourth, each shown as M-^x.
inline constexpr std::size_t visible_form_room = 16;

// What the encoder holds back while a UTF-8 sequence is still well formed
// but not yet complete: whether its 0x80-0x9F bytes pass depends on how it ends.
struct visible_encoder {
    bool utf8 = true;  // whether the terminal decodes UTF-8
    unsigned char held[3] = {};
    int held_count = 0;
    int still_needed = 0;  // continuation bytes the held sequence lacks
    unsigned char next_low = 0x80;  // the range its next byte must lie in
    unsigned char next_high = 0xBF;
};

// Hands the encoder the next byte of a text; writes to out (at least
// visible_form_room bytes) what is now settled, and gives its length.
std::size_t encode_visible_byte(visible_encoder& encoder, unsigned char byte, char* out);

// The end of the text: whatever is still held back is no well-formed
// sequence and is written to out as single bytes.
std::size_t finish_visible_text(visible_encoder& encoder, char* out);
