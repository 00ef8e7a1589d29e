// A whole document gathered before any of it is written, so that a failure leaves nothing half-written on standard output.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

// Beyond this many bytes in memory, a document that may spill keeps the rest
// in an unlinked temporary file: a single-key file has no bound on its steps.
inline constexpr std::size_t document_memory_bytes = std::size_t{1} << 20;

// Grows as it is filled. Once memory or the temporary file ran out it keeps
// no more, and says so. Only a document that may spill gathers bytes past
// document_memory_bytes in a file; its bytes are then not all at bytes, so
// nothing reads one by offset.
struct document_buffer {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool out_of_memory = false;
    bool may_spill = false;
    std::FILE* spill = nullptr;  // the bytes before those at bytes, once there are too many
    bool spill_failed = false;   // the temporary file could not be made or written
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

// Appends the whole of from, its spilled bytes read back a piece at a time.
void append_document(document_buffer& document, const document_buffer& from);

// Whether the document holds every byte given it.
inline bool document_whole(const document_buffer& document)
{
    return !document.out_of_memory && !document.spill_failed;
}

// Hands the document's bytes to take in order, a piece at a time, for a
// reader that must see a character whole. take uses the first bytes of a
// piece that it can settle and gives how many; what it leaves, fewer than
// document_carry_bytes (a character cut in two), begins the next piece. The
// last piece, which may be empty, is marked last, and take uses it all.
// False when the temporary file could not be read back whole.
inline constexpr std::size_t document_carry_bytes = 16;
using take_document_piece = std::size_t (*)(void* context, const char* bytes, std::size_t size, bool last);
bool read_document_pieces(const document_buffer& document, void* context, take_document_piece take);

// Sends the temporary file what it was given, and tells whether the
// document is whole: a full disk shows here, before a byte is written.
bool finish_document(document_buffer& document);

// Writes the whole document to stream; true when the C library took it all.
bool write_document(const document_buffer& document, std::FILE* stream);

void free_document(document_buffer& document);
