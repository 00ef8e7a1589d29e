// A whole document gathered in memory before any of it is written, so that a failure leaves nothing half-written on standard output.
#include "document_buffer.h"

#include <cstdlib>
#include <cstring>

namespace {

// Room for at least extra more bytes; false when memory ran out.
bool reserve(document_buffer& document, std::size_t extra)
{
    if (document.out_of_memory)
        return false;
    if (document.capacity - document.size >= extra)
        return true;
    std::size_t capacity = document.capacity < 4096 ? 4096 : document.capacity;
    while (capacity - document.size < extra) {
        if (capacity > static_cast<std::size_t>(-1) / 2) {
            document.out_of_memory = true;
            return false;
        }
        capacity *= 2;
    }
    // The C library's allocator: the C++ runtime stays unloaded.
    char* grown = static_cast<char*>(std::realloc(document.bytes, capacity));
    if (grown == nullptr) {
        document.out_of_memory = true;
        return false;
    }
    document.bytes = grown;
    document.capacity = capacity;
    return true;
}

}  // namespace

void append_bytes_growing(document_buffer& document, const char* bytes, std::size_t size)
{
    if (size == 0 || !reserve(document, size))
        return;
    std::memcpy(document.bytes + document.size, bytes, size);
    document.size += size;
}

void append_char(document_buffer& document, char c)
{
    if (document.size < document.capacity) {
        document.bytes[document.size++] = c;
        return;
    }
    append_bytes(document, &c, 1);
}

void append_word(document_buffer& document, unsigned word)
{
    char digits[8];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + word % 10);
        word /= 10;
    } while (word != 0 && count < sizeof digits);
    append_bytes(document, digits + sizeof digits - count, count);
}

bool write_document(const document_buffer& document, std::FILE* stream)
{
    if (document.size == 0)
        return true;
    return std::fwrite(document.bytes, 1, document.size, stream) == document.size;
}

void free_document(document_buffer& document)
{
    std::free(document.bytes);
    document = {};
}
