// The one key set table a run loads: its bindings and the pool of words their macros and SKRIB names live in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A key set table file (.SET), as the editor writes it. Every word is 16 bits,
// little-endian; offsets are bytes from the start of the file.
//
//   0   set_version     must be 310; anything else is another format
//   2   last_binding    index of the last binding row, -1 for none
//   4   last_pool_word  index of the last pool word, -1 for an empty pool
//   6   header_block    88 bytes that mean nothing to this program
//   94  binding rows    10 bytes each: key1, key2, key3, kind, value
//   then the pool       last_pool_word + 1 words
//
// Bytes after the pool are ignored. Counts that would not fit the table are
// refused rather than cut down, so a listing never shows half a table.
inline constexpr std::uint16_t set_version = 310;
inline constexpr std::size_t set_version_offset = 0;
inline constexpr std::size_t last_binding_offset = 2;
inline constexpr std::size_t last_pool_word_offset = 4;
inline constexpr std::size_t header_block_offset = 6;
inline constexpr std::size_t header_block_size = 88;
inline constexpr std::size_t bindings_offset = 94;
inline constexpr std::size_t binding_size = 10;

inline constexpr int max_bindings = 500;
inline constexpr int max_pool_words = 5050;
// Counted data within the capacities ends by byte 15194, so one read of this
// many bytes always holds all of it.
inline constexpr std::size_t max_set_read = 25000;

// What a binding's value means; compared as a whole word.
inline constexpr std::uint16_t bind_function = 0;  // a function code, or else a typed character
inline constexpr std::uint16_t bind_macro = 1;     // pool index of a step list ended by a 0 word
inline constexpr std::uint16_t bind_skrib = 2;     // pool index of a zero-terminated byte text
inline constexpr std::uint16_t bind_recorded = 3;  // only single-key files hold these

struct binding {
    std::uint16_t key1;
    std::uint16_t key2;  // 0 for a single key
    std::uint16_t key3;  // 0 for fewer than three keys
    std::uint16_t kind;
    std::uint16_t value;
};

struct key_set_storage {
    std::int16_t last_binding;
    std::int16_t last_pool_word;
    std::uint8_t header_block[header_block_size];
    binding bindings[max_bindings];
    // Words past last_pool_word stay zero, which ends any walk that runs on.
    std::uint16_t string_pool[max_pool_words];
};

// All zero until a load succeeds; a failed load leaves it as it was.
extern key_set_storage key_set_table;

// How reading a table into key_set_table ended.
enum class table_read : std::uint8_t {
    loaded,
    cannot_open,   // missing, or not to be read by this user
    read_error,    // the read itself failed
    incompatible,  // another format, or counts too big for the table
};

// Reads the named file, exactly as named, into key_set_table, printing
// nothing. A table that is not loaded leaves key_set_table as it was.
table_read read_key_set(const char* file_name);

// Which check a table that was read and is not loaded failed.
enum class table_misfit : std::uint8_t {
    none,
    empty,           // the file holds no byte at all
    other_version,   // its first word is not set_version
    bindings_count,  // last_binding is below -1 or leaves no room in the table
    pool_count,      // last_pool_word likewise
};

// Why read_key_set did not load a table, for a message that says it.
struct table_read_cause {
    table_read outcome = table_read::loaded;
    int system_error = 0;  // cannot_open, read_error: the errno value of the failed call
    table_misfit misfit = table_misfit::none;  // incompatible: the check it failed
    std::int16_t word = 0;  // other_version: the first word; a count: the count's word, as stored
};

// read_key_set, and why it did not load the table.
table_read read_key_set(const char* file_name, table_read_cause& cause);

// Which check an image that read_key_set_image refuses fails; none for one it loads.
table_read_cause misfit_of_image(std::span<const std::uint8_t> image);

// Loads a table from the bytes of a file already read, as read_key_set does
// after its read: bytes past the image, or past the first max_set_read of it,
// count as zeros. Gives loaded or incompatible.
table_read read_key_set_image(std::span<const std::uint8_t> image);

// The listing's load: read_key_set, then "Incompatible Key file" on standard
// output for a table of another format or counts that do not fit. Gives 1
// when it loaded, else 0.
int load_key_set(const char* file_name);

// The listing tells of the one failure that a file which opened and read
// can have, on standard output: "Incompatible Key file".
void print_incompatible_key_file();

// The same after a read: read_key_set_image with the listing's message.
int load_key_set_image(std::span<const std::uint8_t> image);
