// The description of a binding: its keys, codes, kind and what it does, a view made by one walk for every renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "key_names.h"
#include "key_set_table.h"
#include "single_key_file.h"

// Which file a run describes. A kind word of 3 is a recorded macro only in a
// single-key file; in a table it is an unknown kind.
enum class file_kind : std::uint8_t { table, single_key };

// What a binding does, told apart as the listing tells it apart.
enum class binding_kind : std::uint8_t {
    function,   // a function code
    character,  // any other value of kind 0: the character its low byte types
    macro,
    skrib,
    recorded,   // single-key files only
    unknown,    // any other kind word
};

// The kind's one word, the same in every form that names kinds: "function",
// "character", "macro", "skrib", "recorded" or "unknown".
const char* binding_kind_word(binding_kind kind);

// Bytes taken from a file: any value, a 0 byte included, and no terminator.
struct file_bytes {
    const char* bytes;
    std::size_t size;
};

enum class step_kind : std::uint8_t { function, key, keystrokes };

// One line of a macro's steps, as the listing shows them, in its order.
struct binding_step {
    step_kind kind;
    // function and key: the name from the program's own tables, plain ASCII
    // and zero-terminated. nullptr for keystrokes.
    const char* name;
    // keystrokes: the bytes the run types, up to the first 0 byte it adds
    // (the words after that 0 still belong to the run but type nothing). In a
    // recorded macro each function code is an empty run of its own.
    file_bytes keystrokes;
    // keystrokes only: a run too long for one piece of steps (single-key
    // files alone can hold one) goes on from the previous piece, or into the
    // next one. A table's whole list always fits one piece.
    bool continued_from_last_piece;
    bool continues_in_next_piece;
};

// Every fact about one binding that a renderer shows. Its pointers lead into
// program-wide storage, valid until the walk that made it is asked for the
// next description or the next piece of steps.
struct binding_description {
    // The key sequence's name as the listing spells it, without the padding:
    // zero-terminated; the character of a key without a name comes from the file.
    const char* keys;
    std::uint16_t codes[3];   // key1, key2, key3 as stored
    std::uint16_t kind_code;  // the stored kind word: the member of an unknown kind
    std::uint16_t value;      // the stored value word
    binding_kind kind;

    const char* function;    // function: its name; else nullptr
    unsigned char character; // character: the low byte of the value, as it is
    file_bytes skrib;        // skrib: its text, up to its zero byte or the end of the pool

    // macro and recorded: the first piece of the steps; more_steps says that
    // describe_more_steps has another. Empty for every other kind.
    const binding_step* steps;
    std::size_t step_count;
    bool more_steps;
};

// The steps one piece holds at most, and the keystroke bytes of one piece:
// as many as a table's pool has words, so that a table's list is one piece.
inline constexpr std::size_t piece_steps = max_pool_words;
inline constexpr std::size_t piece_keystroke_bytes = max_pool_words;

// Why a file could not be described. The listing and the other forms say it
// each their own way.
enum class source_failure : std::uint8_t {
    none,
    cannot_open,     // missing, or no permission to read it
    read_error,      // the read failed part way
    incompatible,    // a table of another format, or counts that do not fit
    read_only,       // a single-key file that the editor could not change
    not_a_file,      // a single-key "file" that is a device or a folder
    fifo,            // a single-key "file" that is a named pipe
    short_file,      // a single-key file without its five leading numbers
};

// A one-line text for the failure, without the file's name, such as
// "Incompatible Key file".
const char* source_failure_text(source_failure failure);

// ---- What a kind and a value stand for, whatever file they come from.

// Describes kind and value with pool as the table's pool: the steps of a
// macro are the words from pool[value] on, up to a 0 word or the end of pool,
// and a SKRIB text runs from pool[value]. keys and codes are left empty.
binding_description describe_binding(std::uint16_t kind, std::uint16_t value, std::span<const std::uint16_t> pool,
                                     file_kind mode);

// ---- A key set table, in the listing's order.

// The number of bindings of the loaded table.
int table_binding_count();

// The binding at that position (0 to table_binding_count() - 1) of the
// sorted table. Its steps are always one piece (more_steps is false).
binding_description describe_table_binding(int position);

// ---- A single-key file: one binding, its steps read as they are walked.

// Where the walk through a single-key file stands.
struct single_key_walk {
    std::FILE* file = nullptr;  // nullptr for bytes in memory
    single_key_reader reader{};
    bool list_ended = false;  // a 0 word, the end of the file or text that is no number
    bool in_run = false;      // a keystroke run goes on into the next piece
    bool run_visible = false; // no 0 byte has ended what the open run types
    std::uint16_t kind = 0;
};

// Opens the named file for reading as the editor's file, refusing a
// read-only one, a pipe or a device.
source_failure open_single_key_source(const char* file_name, single_key_walk& walk);

// The same, and for a failure the system's reason as an errno value: that of
// the failed open, the read-only rule's, or EISDIR for a folder.
source_failure open_single_key_source(const char* file_name, single_key_walk& walk, int& system_error);

// Starts the walk on a file already open for reading, from where it stands;
// the caller keeps it.
void start_single_key_walk(std::FILE* file, single_key_walk& walk);

// Starts the walk on the bytes of a single-key file held in memory, which must
// stay there until the walk is done. Nothing is closed afterwards.
void start_single_key_walk_in_memory(std::span<const std::uint8_t> bytes, single_key_walk& walk);

// Reads the five leading numbers and the first piece of steps. Gives
// source_failure::short_file when the five cannot all be read.
source_failure describe_single_key(single_key_walk& walk, binding_description& description);

// Replaces the steps of description with the next piece, and says in its
// more_steps whether one more follows.
void describe_more_steps(single_key_walk& walk, binding_description& description);

// After the last piece: none, or read_error when a read error cut the list short.
source_failure single_key_walk_outcome(const single_key_walk& walk);

// Closes the file that open_single_key_source opened.
void close_single_key_source(single_key_walk& walk);
