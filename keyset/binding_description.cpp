// The walk that describes bindings: what a kind and value stand for, the steps of a macro, a table in name order, a single-key file as it is read.
#include "binding_description.h"

#include <cerrno>
#include <cstring>

#include "function_names.h"
#include "name_order.h"
#include "untouched_open.h"

namespace {

// The one description a walk hands out at a time lives here.
binding_step piece_storage[piece_steps];
char keystroke_storage[piece_keystroke_bytes];
// Two bytes a pool word: a text may fill the whole pool.
char skrib_storage[2 * max_pool_words];

// A piece of steps being filled.
struct piece_builder {
    std::size_t steps = 0;
    std::size_t bytes = 0;  // of keystroke_storage
};

// Where a list of step words stands between words.
struct step_state {
    bool recorded;        // a function code shows as an empty keystroke run
    bool in_run;          // the last step is an open keystroke run
    bool run_visible;     // no 0 byte has ended what the open run types
};

// Each word makes at most one step and one keystroke byte, so a piece with
// room for one of each takes the next word.
bool piece_has_room(const piece_builder& piece)
{
    return piece.steps < piece_steps && piece.bytes < piece_keystroke_bytes;
}

binding_step& new_step(piece_builder& piece, step_kind kind, const char* name)
{
    binding_step& step = piece_storage[piece.steps++];
    step = {kind, name, {keystroke_storage + piece.bytes, 0}, false, false};
    return step;
}

enum class step_class { end, function, key, keystroke };

// A word that is both a function code and a key press (0x273B is ';' and
// strip_highbit) is a function code.
step_class classify_step(std::uint16_t word, int& row)
{
    if (word == 0)
        return step_class::end;
    if ((row = find_function_code(word)) >= 0)
        return step_class::function;
    if ((row = find_key_code(word)) >= 0)
        return step_class::key;
    return step_class::keystroke;
}

// A run takes every keystroke word up to the next function, key or end, but
// types only up to the first 0 byte it adds, as a zero-terminated text would
// end there. 0x0300 types nothing at all.
void add_keystroke(piece_builder& piece, step_state& state, std::uint16_t word)
{
    if (!state.in_run) {
        new_step(piece, step_kind::keystrokes, nullptr);
        state.in_run = true;
        state.run_visible = true;
    }
    if (keystroke_char(word) == 0)
        return;
    const int typed = word & 0xFF;
    if (typed == 0) {
        state.run_visible = false;
    } else if (state.run_visible) {
        keystroke_storage[piece.bytes++] = static_cast<char>(typed);
        ++piece_storage[piece.steps - 1].keystrokes.size;
    }
}

// Takes one word of the list; false when it was the 0 that ends it.
bool add_step_word(piece_builder& piece, step_state& state, std::uint16_t word)
{
    int row = -1;
    const step_class kind = classify_step(word, row);
    if (kind == step_class::keystroke) {
        add_keystroke(piece, state, word);
        return true;
    }
    state.in_run = false;
    if (kind == step_class::end)
        return false;
    if (kind == step_class::key)
        new_step(piece, step_kind::key, key_names[row].name);
    else if (state.recorded)
        new_step(piece, step_kind::keystrokes, nullptr);
    else
        new_step(piece, step_kind::function, function_names[row].name);
    return true;
}

binding_kind kind_of(std::uint16_t kind, std::uint16_t value, file_kind mode)
{
    switch (kind) {
    case bind_function:
        return find_function_code(value) >= 0 ? binding_kind::function : binding_kind::character;
    case bind_macro:
        return binding_kind::macro;
    case bind_skrib:
        return binding_kind::skrib;
    case bind_recorded:
        return mode == file_kind::single_key ? binding_kind::recorded : binding_kind::unknown;
    default:
        return binding_kind::unknown;
    }
}

// The text ends at a zero byte or at the end of the pool.
file_bytes skrib_text(std::uint16_t value, std::span<const std::uint16_t> pool)
{
    std::size_t size = 0;
    for (std::size_t word = value; word < pool.size(); ++word) {
        const auto low = static_cast<char>(pool[word] & 0xFF);
        const auto high = static_cast<char>(pool[word] >> 8);
        if (low == 0)
            break;
        skrib_storage[size++] = low;
        if (high == 0)
            break;
        skrib_storage[size++] = high;
    }
    return {skrib_storage, size};
}

void set_piece(binding_description& description, const piece_builder& piece, bool more)
{
    description.steps = piece_storage;
    description.step_count = piece.steps;
    description.more_steps = more;
}

}  // namespace

const char* binding_kind_word(binding_kind kind)
{
    switch (kind) {
    case binding_kind::function: return "function";
    case binding_kind::character: return "character";
    case binding_kind::macro: return "macro";
    case binding_kind::skrib: return "skrib";
    case binding_kind::recorded: return "recorded";
    case binding_kind::unknown: break;
    }
    return "unknown";
}

const char* source_failure_text(source_failure failure)
{
    switch (failure) {
    case source_failure::none:
        return "no failure";
    case source_failure::cannot_open:
        return "cannot be opened for reading";
    case source_failure::read_error:
        return "read error";
    case source_failure::incompatible:
        return "Incompatible Key file";
    case source_failure::read_only:
        return "read-only: not a file the editor could have saved";
    case source_failure::not_a_file:
    case source_failure::fifo:
        return "not a regular file";
    case source_failure::short_file:
        return "not a single-key file: its five leading numbers are missing";
    }
    return "unknown failure";
}

binding_description describe_binding(std::uint16_t kind, std::uint16_t value, std::span<const std::uint16_t> pool,
                                     file_kind mode)
{
    binding_description description{};
    description.keys = "";
    description.kind_code = kind;
    description.value = value;
    description.kind = kind_of(kind, value, mode);
    description.steps = piece_storage;
    switch (description.kind) {
    case binding_kind::function:
        description.function = function_names[find_function_code(value)].name;
        break;
    case binding_kind::character:
        description.character = static_cast<unsigned char>(value & 0xFF);
        break;
    case binding_kind::skrib:
        description.skrib = skrib_text(value, pool);
        break;
    case binding_kind::macro:
    case binding_kind::recorded: {
        // A pool holds no more words than a piece has room for steps.
        piece_builder piece;
        step_state state{description.kind == binding_kind::recorded, false, false};
        for (std::size_t word = value; word < pool.size() && piece_has_room(piece); ++word)
            if (!add_step_word(piece, state, pool[word]))
                break;
        set_piece(description, piece, false);
        break;
    }
    case binding_kind::unknown:
        break;
    }
    return description;
}

int table_binding_count()
{
    return key_set_table.last_binding + 1;
}

binding_description describe_table_binding(int position)
{
    const name_index_row& row = name_index[position];
    const binding& b = key_set_table.bindings[row.table_index];
    // The whole storage, not only the loaded words: the words past them are
    // zero and end a walk that runs on, and a value past the storage finds no step.
    binding_description description =
        describe_binding(b.kind, b.value, std::span<const std::uint16_t>(key_set_table.string_pool), file_kind::table);
    description.keys = row.name;
    description.codes[0] = b.key1;
    description.codes[1] = b.key2;
    description.codes[2] = b.key3;
    return description;
}

source_failure open_single_key_source(const char* file_name, single_key_walk& walk)
{
    int unused = 0;
    return open_single_key_source(file_name, walk, unused);
}

source_failure open_single_key_source(const char* file_name, single_key_walk& walk, int& system_error)
{
    single_key_refusal refused = single_key_refusal::none;
    std::FILE* file = open_single_key_untouched(file_name, &refused);
    system_error = file == nullptr ? errno : 0;
    if (file == nullptr) {
        switch (refused) {
        case single_key_refusal::read_only:
            return source_failure::read_only;
        case single_key_refusal::not_a_file:
            return source_failure::not_a_file;
        case single_key_refusal::fifo:
            return source_failure::fifo;
        case single_key_refusal::none:
        case single_key_refusal::cannot_open:
            break;
        }
        return source_failure::cannot_open;
    }
    start_single_key_walk(file, walk);
    return source_failure::none;
}

void start_single_key_walk(std::FILE* file, single_key_walk& walk)
{
    walk = {};
    walk.file = file;
    walk.reader.file = file;
}

void start_single_key_walk_in_memory(std::span<const std::uint8_t> bytes, single_key_walk& walk)
{
    walk = {};
    walk.reader.bytes = bytes.data();
    walk.reader.size = bytes.size();
}

namespace {

// Bytes in memory cannot fail to be read.
bool read_failed(const single_key_walk& walk)
{
    return walk.file != nullptr && std::ferror(walk.file) != 0;
}

// Fills the next piece from the file, reading no number past the 0 that ends
// the list. Text that is no number ends the list as the end of the file does.
void read_piece(single_key_walk& walk, binding_description& description)
{
    piece_builder piece;
    step_state state{walk.kind == bind_recorded, walk.in_run, walk.run_visible};
    if (state.in_run) {
        binding_step& step = new_step(piece, step_kind::keystrokes, nullptr);
        step.continued_from_last_piece = true;
    }
    while (!walk.list_ended && piece_has_room(piece)) {
        std::uint16_t word = 0;
        if (read_single_key_number(walk.reader, word) != 1 || !add_step_word(piece, state, word))
            walk.list_ended = true;
    }
    walk.in_run = !walk.list_ended && state.in_run;
    walk.run_visible = state.run_visible;
    if (walk.in_run)
        piece_storage[piece.steps - 1].continues_in_next_piece = true;
    set_piece(description, piece, !walk.list_ended);
}

}  // namespace

source_failure describe_single_key(single_key_walk& walk, binding_description& description)
{
    std::uint16_t key1 = 0, key2 = 0, key3 = 0, kind = 0, value = 0;
    const bool complete = read_single_key_number(walk.reader, key1) && read_single_key_number(walk.reader, key2) &&
                          read_single_key_number(walk.reader, key3) && read_single_key_number(walk.reader, kind) &&
                          read_single_key_number(walk.reader, value);
    if (!complete)
        return read_failed(walk) ? source_failure::read_error : source_failure::short_file;

    static char keys[key_sequence_name_size];
    key_sequence_name(keys, key1, key2, key3);
    // No table is loaded in this mode: with an empty pool, a SKRIB binding
    // has an empty text.
    description = describe_binding(kind, value, {}, file_kind::single_key);
    description.keys = keys;
    description.codes[0] = key1;
    description.codes[1] = key2;
    description.codes[2] = key3;
    walk.kind = kind;
    walk.list_ended = description.kind != binding_kind::macro && description.kind != binding_kind::recorded;
    if (!walk.list_ended)
        read_piece(walk, description);
    return source_failure::none;
}

void describe_more_steps(single_key_walk& walk, binding_description& description)
{
    read_piece(walk, description);
}

source_failure single_key_walk_outcome(const single_key_walk& walk)
{
    return read_failed(walk) ? source_failure::read_error : source_failure::none;
}

void close_single_key_source(single_key_walk& walk)
{
    if (walk.file != nullptr)
        std::fclose(walk.file);
    walk.file = nullptr;
}
