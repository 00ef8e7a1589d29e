// Outside text on its way to a stream: as it is, or at a terminal in its visible form.
#include "visible_text.h"

#include <cstring>

#include "terminal_output.h"

namespace {

// -1 until the stream is first asked about, then 1 for a terminal and 0 otherwise.
int standard_output_visible = -1;
int standard_error_visible = -1;

// -1 until first needed, then whether the terminal decodes UTF-8.
int terminal_utf8 = -1;

}  // namespace

bool writes_visibly(std::FILE* stream)
{
    int* answer = stream == stdout ? &standard_output_visible
                  : stream == stderr ? &standard_error_visible
                                     : nullptr;
    // A stream other than these two has no remembered answer, so its text goes out unchanged even
    // at a terminal.
    if (answer == nullptr)
        return false;
    if (*answer < 0)
        *answer = is_terminal_output(stream) ? 1 : 0;
    return *answer == 1;
}

outside_text start_outside_text(std::FILE* stream)
{
    outside_text text{stream, writes_visibly(stream), {}};
    if (text.visible) {
        // Both streams share this one answer, since it comes from the locale and not from the
        // stream.
        if (terminal_utf8 < 0)
            terminal_utf8 = terminal_decodes_utf8() ? 1 : 0;
        text.encoder.utf8 = terminal_utf8 == 1;
    }
    return text;
}

// The count can be 0 while the encoder holds a byte back: at a UTF-8 terminal 0xC3 gives 0, and
// 0xA9 after it gives 2 for the pair.
int put_outside_byte(outside_text& text, unsigned char byte)
{
    if (!text.visible) {
        std::putc(byte, text.stream);
        return 1;
    }
    char out[visible_form_room];
    const std::size_t length = encode_visible_byte(text.encoder, byte, out);
    std::fwrite(out, 1, length, text.stream);
    return static_cast<int>(length);
}

int put_outside_bytes(outside_text& text, const char* bytes, std::size_t size)
{
    if (!text.visible) {
        std::fwrite(bytes, 1, size, text.stream);
        return static_cast<int>(size);
    }
    int written = 0;
    // The encoder keeps its state in text between calls, so a sequence split across two calls
    // still comes out whole.
    for (std::size_t i = 0; i < size; ++i)
        written += put_outside_byte(text, static_cast<unsigned char>(bytes[i]));
    return written;
}

// Call it once after the last byte, or an unfinished sequence is lost. With 0xE2 0x82 held, it
// writes 0xE2 as it is and 0x82 as "M-^B", and gives 5.
int end_outside_text(outside_text& text)
{
    if (!text.visible)
        return 0;
    char out[visible_form_room];
    const std::size_t length = finish_visible_text(text.encoder, out);
    std::fwrite(out, 1, length, text.stream);
    return static_cast<int>(length);
}

int put_outside_text(std::FILE* stream, const char* bytes, std::size_t size)
{
    outside_text text = start_outside_text(stream);
    const int written = put_outside_bytes(text, bytes, size);
    return written + end_outside_text(text);
}

int put_outside_text(std::FILE* stream, const char* text)
{
    // The text must not be null, as strlen reads it up to its zero byte.
    return put_outside_text(stream, text, std::strlen(text));
}
