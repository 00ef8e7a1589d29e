// A whole document gathered in memory before any of it is written, so that a failure leaves nothing half-written on standard output.
#pragma once

#include <cstddef>
#include <cstdio>

// Grows as it is filled. Once memory ran out it keeps no more, and says so.
struct document_buffer {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool out_of_memory = false;
};

void append_bytes(document_buffer& document, const char* bytes, std::size_t size);
void append_text(document_buffer& document, const char* text);
void append_char(document_buffer& document, char c);
// A number from 0 to 65535 in decimal.
void append_word(document_buffer& document, unsigned word);

// Writes the whole document to stream; true when the C library took it all.
bool write_document(const document_buffer& document, std::FILE* stream);

void free_document(document_buffer& document);
