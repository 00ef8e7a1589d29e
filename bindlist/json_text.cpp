// JSON strings that give back a file's bytes: each byte is the character of its number, and only printable ASCII is written.
#include "json_text.h"

#include <cstring>

void append_json_string_bytes(document_buffer& document, const char* bytes, std::size_t size)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (byte == '"' || byte == '\\')
                append_char(document, '\\');
            append_char(document, static_cast<char>(byte));
            continue;
        }
        const char escape[6] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
        append_bytes(document, escape, sizeof escape);
    }
}

void append_json_string(document_buffer& document, const char* bytes, std::size_t size)
{
    append_char(document, '"');
    append_json_string_bytes(document, bytes, size);
    append_char(document, '"');
}

void append_json_string(document_buffer& document, const char* text)
{
    append_json_string(document, text, std::strlen(text));
}
