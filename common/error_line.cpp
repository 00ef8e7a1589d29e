// A line for standard error gathered before it is written, so that it reaches a terminal or a log in one write.
#include "error_line.h"

#include <cstdio>
#include <cstring>

#include "visible_text.h"

namespace {

void add_bytes(error_line& line, const char* bytes, std::size_t size)
{
    if (size > sizeof line.bytes - line.size)
        write_error_line(line);
    if (size > sizeof line.bytes) {
        std::fwrite(bytes, 1, size, stderr);
        return;
    }
    std::memcpy(line.bytes + line.size, bytes, size);
    line.size += size;
}

}  // namespace

void add_error_text(error_line& line, const char* text)
{
    add_bytes(line, text, std::strlen(text));
}

void add_error_outside_text(error_line& line, const char* text)
{
    outside_text form = start_outside_text(stderr);
    if (!form.visible) {
        add_error_text(line, text);
        return;
    }
    char out[visible_form_room];
    for (const char* at = text; *at != '\0'; ++at)
        add_bytes(line, out, encode_visible_byte(form.encoder, static_cast<unsigned char>(*at), out));
    add_bytes(line, out, finish_visible_text(form.encoder, out));
}

void write_error_line(error_line& line)
{
    if (line.size != 0)
        std::fwrite(line.bytes, 1, line.size, stderr);
    line.size = 0;
}
