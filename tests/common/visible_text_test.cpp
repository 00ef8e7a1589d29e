// The visible form of outside text: which bytes are shown in caret notation and which UTF-8 passes whole.
#include <gtest/gtest.h>

#include <string>

#include "visible_text.h"

namespace {

// The text through the encoder byte by byte, as the tools hand it over.
std::string visible_form(const std::string& bytes, bool utf8 = true)
{
    // One encoder serves the whole text because the form of a byte can depend on its neighbours:
    // 0x82 after 0xE2 passes if 0xAC follows, and shows as M-^B if the text ends there.
    visible_encoder encoder;
    encoder.utf8 = utf8;
    std::string shown;
    // The buffer is reused for each byte: the encoder fills it and returns the length while the
    // arguments are evaluated, so append copies a finished form.
    char out[visible_form_room];
    for (const char byte : bytes)
        shown.append(out, encode_visible_byte(encoder, static_cast<unsigned char>(byte), out));
    // A text may end inside a sequence; bytes whose form was still undecided come out only here,
    // such as the M-^B of a final 0xE2 0x82.
    shown.append(out, finish_visible_text(encoder, out));
    return shown;
}

// Both texts are std::string so that a case can hold a zero byte, provided it is built with an
// explicit length.
struct visible_case {
    const char* what;
    std::string bytes;
    std::string shown;
};

TEST(VisibleText, ControlBytesShowInCaretNotationAndTextPasses)
{
    // The caret letter is the byte with bit 0x40 flipped: 0x1B gives ^[ and 0x7F gives ^?. For
    // 0x80 to 0x9F the high bit is taken off first and written as M-, so 0x9B gives M-^[. Bytes
    // from 0xA0 up pass even outside a sequence, which is why the surrogate 0xED 0xA0 0x80 changes
    // only in its last byte. An encoded C1 control is the exception: its lead 0xC2 shows too, as
    // M-B.
    const std::vector<visible_case> cases = {
        {"printable ASCII and TAB", "a b\t~'[]", "a b\t~'[]"},
        {"the lowest and highest C0 bytes", std::string("\0\x1f", 2), "^@^_"},
        {"a window title", "\x1b]0;owned\x07", "^[]0;owned^G"},
        {"a screen wipe", "\x1b[2J", "^[[2J"},
        {"CR, LF and backspace", "\r\n\b", "^M^J^H"},
        {"DEL", "\x7f", "^?"},
        {"lone bytes 0x80, CSI and 0x9F", "\x80\x9b\x9f", "M-^@M-^[M-^_"},
        {"two-byte UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"two-byte UTF-8 with its continuation in 0x80-0x9F", "\xc4\x80\xc5\x9b", "\xc4\x80\xc5\x9b"},
        {"U+00A0, the first character after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"a three-byte character with a continuation in 0x80-0x9F", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"the lowest and highest plain three-byte leads", "\xe1\x80\x80\xef\x80\x9f", "\xe1\x80\x80\xef\x80\x9f"},
        {"a four-byte character with continuations in 0x80-0x9F", "\xf0\x9d\x84\x9e", "\xf0\x9d\x84\x9e"},
        {"U+10FFFF, the highest character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"the lowest and highest plain four-byte leads, continuations in 0x80-0x9F",
         "\xf1\x80\x80\x80\xf3\x9f\x9f\x9f", "\xf1\x80\x80\x80\xf3\x9f\x9f\x9f"},
        {"a plain four-byte lead with its second byte out of range", "\xf2\x7f\xf3\xc0", "\xf2^?\xf3\xc0"},
        {"a plain four-byte lead cut off after two bytes", "\xf1\x9b\x9b", "\xf1M-^[M-^["},
        {"the lowest three-byte character after E0", "\xe0\xa0\x80", "\xe0\xa0\x80"},
        {"the C1 controls U+0080 and U+009B", "\xc2\x80\xc2\x9b", "M-BM-^@M-BM-^["},
        {"the C1 control U+009F", "\xc2\x9f", "M-BM-^_"},
        {"Latin-1 bytes outside UTF-8", "\xe9t\xe9\xff", "\xe9t\xe9\xff"},
        {"a sequence cut off by the end of the text", "\xe2\x82", "\xe2M-^B"},
        {"a sequence cut off by a letter", "\xe2\x82x", "\xe2M-^Bx"},
        {"a sequence cut off by a control byte", "\xf0\x9d\x1b[", "\xf0M-^]^[["},
        {"a sequence cut off by another one", "\xe2\xe2\x82\xac", "\xe2\xe2\x82\xac"},
        {"an overlong two-byte form", "\xc0\x80", "\xc0M-^@"},
        {"an overlong three-byte form", "\xe0\x80\x80", "\xe0M-^@M-^@"},
        {"a surrogate", "\xed\xa0\x80", "\xed\xa0M-^@"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\xf4M-^PM-^@M-^@"},
        {"a byte that starts no sequence before a continuation", "\xf8\x88", "\xf8M-^H"},
    };
    for (const visible_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visible_form(c.bytes), c.shown);
    }
}

TEST(VisibleText, WithoutUtf8EveryByteOf0x80To0x9FShows)
{
    // Here 0xC2 before 0x9B stays as it is, since no sequence is recognised. The first literal is
    // split because a hex escape would otherwise take the following b as another digit.
    const std::vector<visible_case> cases = {
        {"U+201B between letters", "a\xe2\x80\x9b" "b", "a\xe2M-^@M-^[b"},
        {"the C1 control U+009B", "\xc2\x9b", "\xc2M-^["},
        {"a character without bytes of 0x80-0x9F", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"a four-byte character", "\xf0\x9d\x84\x9e", "\xf0M-^]M-^DM-^^"},
        {"C0 controls and DEL in caret form", "\x1b[\x7f\t", "^[[^?\t"},
    };
    for (const visible_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visible_form(c.bytes, false), c.shown);
    }
}

// What another program's output or a test's own pipe is, is no terminal, and
// nothing but standard output and error is ever shown visibly.
TEST(VisibleText, TextToAnyOtherStreamStaysAsItIs)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The zero byte inside needs the explicit length; measured as a C string, the text would end
    // after four bytes.
    const std::string hostile("\x1b[2J\0\xc2\x9b", 6);
    EXPECT_EQ(put_outside_text(file, hostile.data(), hostile.size()), 6);
    // Changing from writing to reading on one stream needs a reposition, which also takes the read
    // back to the start.
    std::rewind(file);
    // Larger than the text, so that extra bytes written to the file would raise the count read.
    char back[16] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, file), hostile.size());
    EXPECT_EQ(std::string(back, hostile.size()), hostile);
    std::fclose(file);
}

}  // namespace
