// A whole document gathered in memory before any of it is written, so that a failure leaves nothing half-written on standard output.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

// Grows as it is filled. Once memory ran out it keeps no more, and says so.
struct document_buffer {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool out_of_memory = false;
};

// Grows the document by the bytes, or marks it out of memory.
void append_bytes_growing(document_buffer& document, const char* bytes, std::size_t size);

// A page is made of some hundred thousand small pieces: the common case, a
// piece that fits the room left, is inline.
inline void append_bytes(document_buffer& document, const char* bytes, std::size_t size)
{
    if (size != 0 && size <= document.capacity - document.size && !document.out_of_memory) {
        std::memcpy(document.bytes + document.size, bytes, size);
        document.size += size;
        return;
    }
    append_bytes_growing(document, bytes, size);
}

inline void append_text(document_buffer& document, const char* text)
{
    append_bytes(document, text, std::strlen(text));
}

void append_char(document_buffer& document, char c);
// A number from 0 to 65535 in decimal.
void append_word(document_buffer& document, unsigned word);

// Writes the whole document to stream; true when the C library took it all.
bool write_document(const document_buffer& document, std::FILE* stream);

void free_document(document_buffer& document);
