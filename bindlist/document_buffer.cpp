// A whole document gathered before any of it is written, so that a failure leaves nothing half-written on standard output.
#include "document_buffer.h"

#include <cstdlib>
#include <cstring>

#include "spill_file.h"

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

// Adds the bytes to the temporary file, made on first use.
void spill_bytes(document_buffer& document, const char* bytes, std::size_t size)
{
    if (document.spill_failed || size == 0)
        return;
    if (document.spill == nullptr)
        document.spill = open_spill_file();
    if (document.spill == nullptr || std::fwrite(bytes, 1, size, document.spill) != size)
        document.spill_failed = true;
}

// Reads the temporary file back from its start, a piece at a time, giving
// each piece to take; false when the file could not be read whole.
template <typename take_piece>
bool read_spill(const document_buffer& document, take_piece take)
{
    if (document.spill == nullptr)
        return true;
    if (document.spill_failed || std::fflush(document.spill) != 0 || std::fseek(document.spill, 0, SEEK_SET) != 0)
        return false;
    char piece[65536];
    std::size_t read = 0;
    while ((read = std::fread(piece, 1, sizeof piece, document.spill)) != 0)
        if (!take(piece, read))
            return false;
    if (std::ferror(document.spill))
        return false;
    // Further bytes go after those read.
    return std::fseek(document.spill, 0, SEEK_END) == 0;
}

}  // namespace

void append_bytes_growing(document_buffer& document, const char* bytes, std::size_t size)
{
    if (size == 0 || document.out_of_memory)
        return;
    if (document.may_spill && document.size + size > document_memory_bytes) {
        // The bytes in memory go to the file first, so that the file holds
        // the document's beginning and memory its end.
        spill_bytes(document, document.bytes, document.size);
        document.size = 0;
        if (size > document_memory_bytes) {
            spill_bytes(document, bytes, size);
            return;
        }
    }
    if (!reserve(document, size))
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

void append_document(document_buffer& document, const document_buffer& from)
{
    const bool read = read_spill(from, [&document](const char* piece, std::size_t size) {
        append_bytes(document, piece, size);
        return true;
    });
    if (!read || from.spill_failed)
        document.spill_failed = true;
    if (from.out_of_memory)
        document.out_of_memory = true;
    if (from.size != 0)
        append_bytes(document, from.bytes, from.size);
}

namespace {

// Pieces on their way to a reader that may leave a few bytes of each for
// the next: the bytes it left, and after them as many new ones as fit.
struct piece_joint {
    char bytes[65536];
    std::size_t held = 0;
    void* context;
    take_document_piece take;
};

void hand_over(piece_joint& joint, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const std::size_t room = sizeof joint.bytes - joint.held;
        const std::size_t taken = size < room ? size : room;
        std::memcpy(joint.bytes + joint.held, bytes, taken);
        bytes += taken;
        size -= taken;
        const std::size_t filled = joint.held + taken;
        const std::size_t used = joint.take(joint.context, joint.bytes, filled, false);
        joint.held = filled - used;
        std::memmove(joint.bytes, joint.bytes + used, joint.held);
    }
}

}  // namespace

bool read_document_pieces(const document_buffer& document, void* context, take_document_piece take)
{
    piece_joint joint;
    joint.context = context;
    joint.take = take;
    const bool read = read_spill(document, [&joint](const char* piece, std::size_t size) {
        hand_over(joint, piece, size);
        return true;
    });
    if (!read)
        return false;
    hand_over(joint, document.bytes, document.size);
    take(context, joint.bytes, joint.held, true);
    return true;
}

bool finish_document(document_buffer& document)
{
    if (document.spill != nullptr && std::fflush(document.spill) != 0)
        document.spill_failed = true;
    return document_whole(document);
}

bool write_document(const document_buffer& document, std::FILE* stream)
{
    const bool read = read_spill(document, [stream](const char* piece, std::size_t size) {
        return std::fwrite(piece, 1, size, stream) == size;
    });
    if (!read)
        return false;
    if (document.size == 0)
        return true;
    return std::fwrite(document.bytes, 1, document.size, stream) == document.size;
}

void free_document(document_buffer& document)
{
    std::free(document.bytes);
    if (document.spill != nullptr)
        std::fclose(document.spill);
    document = {};
}
