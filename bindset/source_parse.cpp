// Reading a source text line by line into a key_source, telling every error where it stands.
#include "source_parse.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "function_names.h"
#include "key_names.h"
#include "nearest_name.h"
#include "source_words.h"
#include "us_keyboard.h"

namespace {

constexpr std::string_view table_first_word = "tarvo-keyset";
constexpr std::string_view single_key_first_word = "tarvo-single-key";
constexpr std::string_view source_version = "1";
// Line numbers are ints; no source that a run can hold comes near.
constexpr int max_line_number = std::numeric_limits<int>::max() - 1;

constexpr const char* line_words[] = {"bind", "then", "header", "pool", "tail"};
constexpr const char* kind_words[] = {"function", "character", "macro", "skrib", "recorded", "raw"};

std::string_view first_word_of(source_form form)
{
    return form == source_form::table ? table_first_word : single_key_first_word;
}

std::string first_line_of(source_form form)
{
    return std::string(first_word_of(form)) + " " + std::string(source_version);
}

// What the line right above a line was, for a then line.
enum class line_above { other, binding, lost };

// What the whole-file checks need to know of a binding besides the binding.
struct binding_note {
    std::string_view keys_text;  // as written
    int keys_column = 0;
    bool keys_read = false;
    int kind_column = 0;
    bool has_content = false;  // a macro's steps or a SKRIB name, laid out by compile
    source_word at_place;      // the number after "at"; line 0 without one
};

struct tail_piece {
    source_word word;
    std::size_t bytes;
};

struct parser {
    source_form form;
    key_source& source;
    diagnostics& found;
    std::vector<source_word> pending{};  // the words of a bind line and its then lines
    bool pending_open = false;
    bool pending_lost = false;  // a then line was lost: the binding is not judged
    line_above above = line_above::other;
    int header_line = 0;
    int bind_lines = 0;
    int single_binding_line = 0;
    bool pool_overflow_told = false;
    std::vector<tail_piece> tail_pieces{};
    std::vector<binding_note> notes{};
    std::map<std::uint64_t, std::size_t> first_binding_of{};  // sequence -> index in bindings
    std::string bytes{};                                  // scratch for quoted words
};

std::uint64_t sequence_of(const std::array<std::uint16_t, 3>& keys)
{
    return static_cast<std::uint64_t>(keys[0]) << 32 | static_cast<std::uint64_t>(keys[1]) << 16 | keys[2];
}

int find_key_name(std::string_view name)
{
    for (int i = 0; i < key_name_count; ++i)
        if (name == key_names[i].name)
            return i;
    return -1;
}

int find_function_name(std::string_view name)
{
    for (int i = 0; i < function_name_count; ++i)
        if (name == function_names[i].name)
            return i;
    return -1;
}

// One letter is the letter key of a US keyboard, as if it were quoted: b is 'b'.
bool is_letter_word(std::string_view text)
{
    return text.size() == 1 && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

std::string suggestion(std::string_view word, std::span<const char* const> names)
{
    const char* near = nearest_name(word, names);
    return near != nullptr ? std::string(": did you mean '") + near + "'?" : std::string();
}

std::string word_list(std::span<const char* const> words)
{
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return list;
}

// Where a missing word would stand: right after the last one.
void tell_missing(parser& p, const source_word& last, const std::string& message)
{
    add_error(p.found, last.line, last.column + static_cast<int>(last.text.size()), message);
}

void tell_extra(parser& p, const source_word& extra, const char* what_takes)
{
    add_error(p.found, extra.line, extra.column,
              "extra argument " + quoted_word(extra.text) + ": " + what_takes);
}

// One quoted character: its byte.
bool read_character(parser& p, const source_word& word, unsigned char& byte)
{
    if (!read_quoted(word, p.bytes, p.found))
        return false;
    if (p.bytes.size() != 1) {
        add_error(p.found, word.line, word.column, "a quoted character holds one byte: " + quoted_word(word.text));
        return false;
    }
    byte = static_cast<unsigned char>(p.bytes[0]);
    return true;
}

// ---- keys

bool read_key(parser& p, const source_word& part, std::uint16_t& key)
{
    if (part.bad)
        return false;
    if (is_character(part)) {
        unsigned char byte = 0;
        if (!read_character(p, part, byte))
            return false;
        key = us_keyboard_word(byte);
        if (key == 0) {
            add_error(p.found, part.line, part.column,
                      quoted_word(part.text) + " is no key of a US keyboard: write the key's number");
            return false;
        }
        return true;
    }
    if (is_number_word(part))
        return read_number(part, key, p.found);
    if (is_letter_word(part.text)) {
        key = us_keyboard_word(static_cast<unsigned char>(part.text[0]));
        return true;
    }
    const int row = find_key_name(part.text);
    if (row >= 0) {
        key = key_names[row].code;
        return true;
    }
    std::string message = "unknown key " + quoted_word(part.text);
    if (is_text(part))
        message = "a key is a name, a quoted character or a number, not a text";
    else if (find_function_name(part.text) >= 0)
        message += ": that is a function";
    else
        message += suggestion(part.text, key_name_list());
    add_error(p.found, part.line, part.column, message);
    return false;
}

// The column of the '+' beside an empty key: the one after it, else the one
// before it.
int empty_key_column(const source_word& word, const std::vector<source_word>& parts, std::size_t index)
{
    if (index + 1 < parts.size())
        return parts[index + 1].column - 1;
    return parts[index].column - 1 > word.column ? parts[index].column - 1 : word.column;
}

bool read_keys(parser& p, const source_word& word, std::array<std::uint16_t, 3>& keys)
{
    if (word.bad)
        return false;
    const std::vector<source_word> parts = split_key_parts(word);
    bool read = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == keys.size()) {
            add_error(p.found, parts[i].line, parts[i].column, "more than three keys: a sequence has at most three");
            return false;
        }
        if (parts[i].text.empty()) {
            std::string message = "an empty key";
            if (word.text.find("++") != std::string_view::npos)
                message += ": to bind the + key, write '+' (a quoted character) or its number";
            add_error(p.found, word.line, empty_key_column(word, parts, i), message);
            return false;
        }
        read = read_key(p, parts[i], keys[i]) && read;
    }
    return read;
}

// ---- steps

void read_number_step(parser& p, const source_word& word, std::vector<std::uint16_t>& steps)
{
    std::uint16_t value = 0;
    if (!read_number(word, value, p.found))
        return;
    if (value == 0) {
        add_error(p.found, word.line, word.column, "a step 0 would end the steps");
        return;
    }
    const int function_row = find_function_code(value);
    const int key_row = find_key_code(value);
    const char* name = function_row >= 0 ? function_names[function_row].name
                       : key_row >= 0    ? key_names[key_row].name
                                         : nullptr;
    if (name != nullptr) {
        add_error(p.found, word.line, word.column,
                  hex_word(value) + " is the " + (function_row >= 0 ? "function" : "key") + " '" + name +
                      "': write " + name);
        return;
    }
    steps.push_back(value);
}

void read_text_step(parser& p, const source_word& word, std::vector<std::uint16_t>& steps)
{
    if (!read_quoted(word, p.bytes, p.found))
        return;
    if (p.bytes.empty()) {
        add_error(p.found, word.line, word.column, "an empty text types nothing");
        return;
    }
    if (p.bytes.find('\0') != std::string::npos) {
        add_error(p.found, word.line, word.column, "a zero byte in a typed text would end the steps");
        return;
    }
    for (const char byte : p.bytes)
        steps.push_back(static_cast<unsigned char>(byte));
}

void read_character_step(parser& p, const source_word& word, std::vector<std::uint16_t>& steps)
{
    unsigned char byte = 0;
    if (!read_character(p, word, byte))
        return;
    const std::uint16_t value = us_keyboard_word(byte);
    if (value == 0) {
        add_error(p.found, word.line, word.column,
                  quoted_word(word.text) + " is no key of a US keyboard: type it in a text or write its number");
        return;
    }
    const int function_row = find_function_code(value);
    if (function_row >= 0) {
        add_error(p.found, word.line, word.column,
                  quoted_word(word.text) + " on a US keyboard is " + hex_word(value) + ", the function '" +
                      function_names[function_row].name + "': type it in a text, \"" +
                      static_cast<char>(byte) + "\"");
        return;
    }
    steps.push_back(value);
}

void read_step(parser& p, const source_word& word, std::vector<std::uint16_t>& steps)
{
    if (word.bad)
        return;
    if (is_text(word)) {
        read_text_step(p, word, steps);
        return;
    }
    if (is_character(word)) {
        read_character_step(p, word, steps);
        return;
    }
    if (is_number_word(word)) {
        read_number_step(p, word, steps);
        return;
    }
    const int function_row = find_function_name(word.text);
    if (function_row >= 0) {
        steps.push_back(function_names[function_row].code);
        return;
    }
    const int key_row = find_key_name(word.text);
    if (key_row >= 0) {
        steps.push_back(key_names[key_row].code);
        return;
    }
    if (is_letter_word(word.text)) {
        steps.push_back(us_keyboard_word(static_cast<unsigned char>(word.text[0])));
        return;
    }
    std::string message = "unknown step " + quoted_word(word.text);
    const char* near_function = nearest_name(word.text, function_name_list());
    const char* near_key = near_function == nullptr ? nearest_name(word.text, key_name_list()) : nullptr;
    if (near_function != nullptr || near_key != nullptr)
        message += std::string(": did you mean '") + (near_function != nullptr ? near_function : near_key) + "'?";
    add_error(p.found, word.line, word.column, message);
}

// ---- kinds

using word_span = std::span<const source_word>;

void read_function(parser& p, source_binding& b, const source_word& kind, word_span args)
{
    b.form = entry_form::function;
    if (args.empty()) {
        tell_missing(p, kind, "function needs a function name");
        return;
    }
    const source_word& name = args[0];
    if (!name.bad) {
        const int row = find_function_name(name.text);
        if (row >= 0)
            b.value = function_names[row].code;
        else if (find_key_name(name.text) >= 0)
            add_error(p.found, name.line, name.column,
                      "unknown function " + quoted_word(name.text) + ": that is a key; a macro presses keys");
        else
            add_error(p.found, name.line, name.column,
                      "unknown function " + quoted_word(name.text) + suggestion(name.text, function_name_list()));
    }
    if (args.size() > 1)
        tell_extra(p, args[1], "function takes one name");
}

void read_character_kind(parser& p, source_binding& b, const source_word& kind, word_span args)
{
    b.form = entry_form::character;
    if (args.empty()) {
        tell_missing(p, kind, "character needs a quoted character or a number");
        return;
    }
    const source_word& c = args[0];
    if (args.size() > 1)
        tell_extra(p, args[1], "character takes one character");
    if (c.bad)
        return;
    if (is_character(c)) {
        unsigned char byte = 0;
        if (read_character(p, c, byte))
            b.value = byte;
    } else if (is_number_word(c)) {
        std::uint16_t value = 0;
        if (read_number(c, value, p.found)) {
            const int row = find_function_code(value);
            if (row >= 0)
                add_error(p.found, c.line, c.column,
                          hex_word(value) + " would read back as the function '" + function_names[row].name +
                              "': write function " + function_names[row].name);
            else
                b.value = value;
        }
    } else {
        add_error(p.found, c.line, c.column, "a character is a quoted character ('a') or a number");
    }
}

// "at WORD": the place in the source's own pool. Gives false when args do not
// begin with it.
bool read_at_place(parser& p, source_binding& b, binding_note& note, const source_word& kind, word_span args)
{
    if (args.empty() || args[0].text != "at")
        return false;
    if (p.form == source_form::single_key) {
        add_error(p.found, args[0].line, args[0].column, "a single-key file has no pool to name a place in");
        return true;
    }
    b.at_pool = true;
    if (args.size() < 2) {
        tell_missing(p, args[0], std::string(kind.text) + " at needs the place in the pool, a number");
        return true;
    }
    if (!args[1].bad && read_number(args[1], b.value, p.found))
        note.at_place = args[1];
    if (args.size() > 2)
        tell_extra(p, args[2], "the place is one number");
    return true;
}

// "unused WORD" of a single-key file's macro: its fifth number.
word_span read_unused(parser& p, source_binding& b, word_span args)
{
    if (args.empty() || args[0].text != "unused")
        return args;
    if (p.form == source_form::table) {
        add_error(p.found, args[0].line, args[0].column,
                  "unused is the fifth number of a single-key file; a table has none");
        return args.subspan(std::min<std::size_t>(2, args.size()));
    }
    if (args.size() < 2) {
        tell_missing(p, args[0], "unused needs a number");
        return args.subspan(1);
    }
    if (!args[1].bad)
        read_number(args[1], b.value, p.found);
    return args.subspan(2);
}

void read_macro(parser& p, source_binding& b, binding_note& note, const source_word& kind, word_span args)
{
    const bool recorded = kind.text == "recorded";
    b.form = recorded ? entry_form::recorded : entry_form::macro;
    b.kind = recorded ? bind_recorded : bind_macro;
    if (recorded && p.form == source_form::table)
        add_error(p.found, kind.line, kind.column, "recorded binds only in a single-key file");
    if (!recorded && read_at_place(p, b, note, kind, args))
        return;
    note.has_content = true;
    for (const source_word& step : read_unused(p, b, args))
        read_step(p, step, b.steps);
}

void read_skrib(parser& p, source_binding& b, binding_note& note, const source_word& kind, word_span args)
{
    b.form = entry_form::skrib;
    b.kind = bind_skrib;
    if (p.form == source_form::single_key) {
        add_error(p.found, kind.line, kind.column,
                  "a single-key file has no pool for a SKRIB name: write raw 2 and the value");
        return;
    }
    if (read_at_place(p, b, note, kind, args))
        return;
    note.has_content = true;
    if (args.empty()) {
        tell_missing(p, kind, "skrib needs its name, a text in double quotes");
        return;
    }
    for (const source_word& text : args) {
        if (text.bad)
            continue;
        if (!is_text(text)) {
            add_error(p.found, text.line, text.column, "a SKRIB name is a text in double quotes");
            continue;
        }
        if (!read_quoted(text, p.bytes, p.found))
            continue;
        if (p.bytes.find('\0') != std::string::npos)
            add_error(p.found, text.line, text.column, "a SKRIB name ends at a zero byte: it cannot hold one");
        b.skrib_name += p.bytes;
    }
}

void read_raw(parser& p, source_binding& b, const source_word& kind, word_span args)
{
    b.form = entry_form::raw;
    if (args.size() < 2) {
        tell_missing(p, args.empty() ? kind : args[0], "raw needs two numbers, the kind and the value");
        return;
    }
    bool read = !args[0].bad && read_number(args[0], b.kind, p.found);
    read = !args[1].bad && read_number(args[1], b.value, p.found) && read;
    if (read && p.form == source_form::single_key && (b.kind == bind_macro || b.kind == bind_recorded))
        add_error(p.found, args[0].line, args[0].column,
                  std::string("in a single-key file kind ") + (b.kind == bind_macro ? "1 is macro" : "3 is recorded") +
                      ": its fifth number is written unused");
    if (args.size() > 2)
        tell_extra(p, args[2], "raw takes two numbers");
}

// ---- bindings

void check_repeat(parser& p, const source_binding& b, const binding_note& note, const source_word& also)
{
    const auto first = p.first_binding_of.find(sequence_of(b.keys));
    if (first == p.first_binding_of.end()) {
        if (b.repeat)
            add_error(p.found, also.line, also.column,
                      "also marks a repeat, but " + quoted_word(note.keys_text) + " is not bound before");
        p.first_binding_of.emplace(sequence_of(b.keys), p.source.bindings.size());
        return;
    }
    if (!b.repeat)
        add_error(p.found, b.line, note.keys_column,
                  quoted_word(note.keys_text) + " is bound on line " +
                      std::to_string(p.source.bindings[first->second].line) +
                      " already: write also after the keys to bind it again");
}

void read_binding(parser& p, const std::vector<source_word>& words)
{
    source_binding b;
    binding_note note;
    b.line = words[0].line;
    if (words.size() < 2) {
        tell_missing(p, words[0], "bind needs the keys and a kind");
        return;
    }
    note.keys_text = words[1].text;
    note.keys_column = words[1].column;
    note.keys_read = read_keys(p, words[1], b.keys);
    std::size_t at = 2;
    const bool also = at < words.size() && words[at].text == "also";
    b.repeat = also;
    const source_word& also_word = also ? words[at++] : words[1];
    if (at >= words.size()) {
        tell_missing(p, words[at - 1], std::string("bind needs a kind: ") + word_list(kind_words));
        return;
    }
    const source_word& kind = words[at];
    note.kind_column = kind.column;
    const word_span args = word_span(words).subspan(at + 1);
    if (kind.bad)
        return;
    if (kind.text == "function")
        read_function(p, b, kind, args);
    else if (kind.text == "character")
        read_character_kind(p, b, kind, args);
    else if (kind.text == "macro" || kind.text == "recorded")
        read_macro(p, b, note, kind, args);
    else if (kind.text == "skrib")
        read_skrib(p, b, note, kind, args);
    else if (kind.text == "raw")
        read_raw(p, b, kind, args);
    else {
        add_error(p.found, kind.line, kind.column,
                  "unknown kind " + quoted_word(kind.text) +
                      (nearest_name(kind.text, kind_words) != nullptr
                           ? suggestion(kind.text, kind_words)
                           : ": the kinds are " + word_list(kind_words)));
        return;
    }
    if (note.keys_read)
        check_repeat(p, b, note, also_word);
    p.source.bindings.push_back(std::move(b));
    p.notes.push_back(note);
}

void finish_binding(parser& p)
{
    if (!p.pending_open)
        return;
    p.pending_open = false;
    if (!p.pending_lost)
        read_binding(p, p.pending);
    p.pending.clear();
}

void start_binding(parser& p, std::vector<source_word>& words)
{
    const int line = words[0].line;
    ++p.bind_lines;
    if (p.form == source_form::table && p.bind_lines == max_bindings + 1)
        add_error(p.found, line, words[0].column,
                  "binding " + std::to_string(max_bindings + 1) + ": a table holds at most " +
                      std::to_string(max_bindings) + " bindings");
    if (p.form == source_form::single_key) {
        if (p.bind_lines == 1)
            p.single_binding_line = line;
        else if (p.bind_lines == 2)
            add_error(p.found, line, words[0].column,
                      "a single-key file holds one binding; it is on line " + std::to_string(p.single_binding_line));
    }
    p.pending = std::move(words);
    p.pending_open = true;
    p.pending_lost = false;
}

// ---- header, pool and tail

bool refuse_in_single_key(parser& p, const source_word& word, const char* what)
{
    if (p.form != source_form::single_key)
        return false;
    add_error(p.found, word.line, word.column, std::string("a single-key file has no ") + what);
    return true;
}

// The bytes of the texts after a line's first word.
void read_texts(parser& p, word_span words, std::string& bytes, std::vector<tail_piece>& pieces)
{
    if (words.size() < 2) {
        tell_missing(p, words[0], std::string(words[0].text) + " needs a text in double quotes");
        return;
    }
    for (const source_word& text : words.subspan(1)) {
        if (text.bad)
            continue;
        if (!is_text(text))
            add_error(p.found, text.line, text.column, std::string(words[0].text) + " takes texts in double quotes");
        else if (read_quoted(text, p.bytes, p.found)) {
            bytes += p.bytes;
            pieces.push_back({text, p.bytes.size()});
        }
    }
}

void read_header(parser& p, const std::vector<source_word>& words)
{
    if (refuse_in_single_key(p, words[0], "header"))
        return;
    if (p.header_line != 0) {
        add_error(p.found, words[0].line, words[0].column,
                  "a second header line: the header is on line " + std::to_string(p.header_line));
        return;
    }
    p.header_line = words[0].line;
    std::string bytes;
    std::vector<tail_piece> pieces;
    read_texts(p, words, bytes, pieces);
    std::size_t size = 0;
    for (const tail_piece& piece : pieces) {
        size += piece.bytes;
        if (size > header_block_size) {
            add_error(p.found, piece.word.line, piece.word.column,
                      "the header holds " + std::to_string(header_block_size) + " bytes; this text makes it " +
                          std::to_string(bytes.size()));
            break;
        }
    }
    std::copy_n(bytes.begin(), std::min(bytes.size(), header_block_size), p.source.header.begin());
}

void read_pool(parser& p, const std::vector<source_word>& words)
{
    if (refuse_in_single_key(p, words[0], "pool"))
        return;
    p.source.own_pool = true;
    if (words.size() < 2) {
        tell_missing(p, words[0], "pool needs its words, numbers");
        return;
    }
    for (const source_word& word : word_span(words).subspan(1)) {
        std::uint16_t value = 0;
        if (word.bad)
            continue;
        if (!is_number_word(word)) {
            add_error(p.found, word.line, word.column, "a pool word is a number: " + quoted_word(word.text));
            continue;
        }
        if (!read_number(word, value, p.found))
            continue;
        p.source.pool.push_back(value);
        if (p.source.pool.size() > static_cast<std::size_t>(max_pool_words) && !p.pool_overflow_told) {
            p.pool_overflow_told = true;
            add_error(p.found, word.line, word.column,
                      "the pool holds at most " + std::to_string(max_pool_words) + " words");
        }
    }
}

void read_tail(parser& p, const std::vector<source_word>& words)
{
    if (refuse_in_single_key(p, words[0], "tail"))
        return;
    std::string bytes;
    read_texts(p, words, bytes, p.tail_pieces);
    p.source.tail.insert(p.source.tail.end(), bytes.begin(), bytes.end());
}

// ---- lines

void read_line_words(parser& p, std::vector<source_word>& words)
{
    const source_word& first = words[0];
    if (first.text == "then") {
        if (p.above == line_above::binding)
            p.pending.insert(p.pending.end(), words.begin() + 1, words.end());
        else if (p.above == line_above::other)
            add_error(p.found, first.line, first.column,
                      "then continues the bind or then line right above it, and there is none");
        // After a lost line, its then lines are lost with it.
        return;
    }
    finish_binding(p);
    if (first.text == "bind") {
        start_binding(p, words);
        p.above = line_above::binding;
        return;
    }
    p.above = line_above::other;
    if (first.bad)
        return;
    if (first.text == "header")
        read_header(p, words);
    else if (first.text == "pool")
        read_pool(p, words);
    else if (first.text == "tail")
        read_tail(p, words);
    else
        add_error(p.found, first.line, first.column,
                  "unknown word " + quoted_word(first.text) +
                      (nearest_name(first.text, line_words) != nullptr
                           ? suggestion(first.text, line_words)
                           : ": a line begins with " + word_list(line_words) + ", or # for a comment"));
}

bool is_comment_or_blank(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

bool begins_with_then(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.substr(first, 4) != "then")
        return false;
    return first + 4 == line.size() || line[first + 4] == ' ' || line[first + 4] == '\t';
}

// The line's bytes may be split into words: not too long, no NUL. Else the
// line is told and lost.
bool line_can_be_read(parser& p, std::string_view line, int number)
{
    if (line.size() > max_source_line) {
        add_error(p.found, number, static_cast<int>(max_source_line + 1),
                  "the line is longer than " + std::to_string(max_source_line) + " bytes");
        return false;
    }
    const void* nul = std::memchr(line.data(), '\0', line.size());
    if (nul != nullptr) {
        add_error(p.found, number, static_cast<int>(static_cast<const char*>(nul) - line.data()) + 1,
                  "a NUL byte: write it \\x00 inside quotes");
        return false;
    }
    return true;
}

void read_line(parser& p, std::string_view line, int number)
{
    if (!line_can_be_read(p, line, number)) {
        // A binding whose then line is lost is not judged by what is left of it.
        if (p.above == line_above::binding && begins_with_then(line))
            p.pending_lost = true;
        else
            finish_binding(p);
        p.above = line_above::lost;
        return;
    }
    if (is_comment_or_blank(line)) {
        finish_binding(p);
        p.above = line_above::other;
        return;
    }
    std::vector<source_word> words;
    split_source_line(line, number, words, p.found);
    read_line_words(p, words);
}

// The first line names the form. Gives false when it is no first line at all
// but an ordinary line, to be read as one.
bool read_first_line(parser& p, std::string_view line)
{
    if (!line_can_be_read(p, line, 1))
        return true;
    std::vector<source_word> words;
    // What is wrong with the bytes of a line that is no first line at all is
    // told once, by the first line's error or as an ordinary line.
    diagnostics bytes_found;
    split_source_line(line, 1, words, bytes_found);
    const std::string expected = first_line_of(p.form);
    if (words.empty() || (words[0].text != table_first_word && words[0].text != single_key_first_word)) {
        std::string message = "the first line must be '" + expected + "'";
        if (line.size() >= 2 && line[0] == '\x36' && line[1] == '\x01')
            message += ": this is a key set table itself, not its source";
        add_error(p.found, 1, 1, message);
        const bool ordinary = is_comment_or_blank(line) ||
                              std::find(std::begin(line_words), std::end(line_words), words[0].text) !=
                                  std::end(line_words);
        return !ordinary;
    }
    for (diagnostic& d : bytes_found.list)
        add_error(p.found, d.line, d.column, std::move(d.message));
    const source_form named = words[0].text == table_first_word ? source_form::table : source_form::single_key;
    if (named != p.form)
        add_error(p.found, 1, words[0].column,
                  named == source_form::table ? "'" + first_line_of(named) + "' begins a table's source: give it without -s"
                                              : "'" + first_line_of(named) + "' begins a single-key file's source: give -s");
    // The lines after it are read as the form the source says it is.
    p.form = named;
    p.source.form = named;
    if (words.size() < 2)
        tell_missing(p, words[0], "the first line must be '" + first_line_of(named) + "'");
    else if (words[1].text != source_version)
        add_error(p.found, 1, words[1].column,
                  "version " + quoted_word(words[1].text) + " of the source text is not known; this bindset reads " +
                      first_line_of(named));
    else if (words.size() > 2)
        add_error(p.found, 1, words[2].column,
                  "extra word " + quoted_word(words[2].text) + " after '" + first_line_of(named) + "'");
    return true;
}

// ---- the whole file

void check_places(parser& p)
{
    for (std::size_t i = 0; i < p.source.bindings.size(); ++i) {
        const source_binding& b = p.source.bindings[i];
        const binding_note& note = p.notes[i];
        const char* kind = b.form == entry_form::skrib ? "skrib" : "macro";
        if (p.source.own_pool && note.has_content && b.form != entry_form::recorded)
            add_error(p.found, b.line, note.kind_column,
                      std::string("with pool lines, a ") + kind + " names its place in the pool: " + kind + " at WORD");
        if (!p.source.own_pool && b.at_pool)
            add_error(p.found, b.line, note.kind_column, std::string(kind) + " at needs pool lines to name a place in");
        if (p.source.own_pool && note.at_place.line != 0 && b.value >= p.source.pool.size())
            add_error(p.found, note.at_place.line, note.at_place.column,
                      "place " + std::to_string(b.value) + " is outside the pool of " +
                          std::to_string(p.source.pool.size()) + " words");
    }
}

// The words compile lays out in the pool; tells the binding that takes it
// past the capacity.
std::size_t check_canonical_pool(parser& p)
{
    std::size_t words = 0;
    bool told = false;
    for (std::size_t i = 0; i < p.source.bindings.size(); ++i) {
        const source_binding& b = p.source.bindings[i];
        if (!p.notes[i].has_content)
            continue;
        words += b.form == entry_form::skrib ? (b.skrib_name.size() + 2) / 2 : b.steps.size() + 1;
        if (words > static_cast<std::size_t>(max_pool_words) && !told) {
            told = true;
            add_error(p.found, b.line, p.notes[i].kind_column,
                      "the pool goes past its " + std::to_string(max_pool_words) + " words here");
        }
    }
    return words;
}

void check_table_size(parser& p, std::size_t pool_words)
{
    std::size_t size = bindings_offset + binding_size * p.source.bindings.size() + 2 * pool_words;
    for (const tail_piece& piece : p.tail_pieces) {
        size += piece.bytes;
        if (size > max_input_bytes) {
            add_error(p.found, piece.word.line, piece.word.column,
                      "the tail makes the table longer than " + std::to_string(max_input_bytes) + " bytes");
            return;
        }
    }
}

// A key bound alone and also as the first key of a longer sequence: which one
// the editor runs is not known.
void warn_of_shadowed_keys(parser& p)
{
    std::map<std::uint16_t, std::size_t> alone;  // key1 -> its first binding bound alone
    for (std::size_t i = 0; i < p.source.bindings.size(); ++i)
        if (p.notes[i].keys_read && p.source.bindings[i].keys[1] == 0)
            alone.emplace(p.source.bindings[i].keys[0], i);
    for (const auto& [sequence, index] : p.first_binding_of) {
        const source_binding& longer = p.source.bindings[index];
        const auto single = alone.find(longer.keys[0]);
        if (longer.keys[1] == 0 || single == alone.end())
            continue;
        const source_binding& lone = p.source.bindings[single->second];
        const bool longer_later = longer.line > lone.line;
        const binding_note& later = p.notes[longer_later ? index : single->second];
        add_warning(p.found, longer_later ? longer.line : lone.line, later.keys_column,
                    std::string(p.notes[single->second].keys_text) + " is bound alone (line " +
                        std::to_string(lone.line) + ") and begins " + std::string(p.notes[index].keys_text) +
                        " (line " + std::to_string(longer.line) + "); which one the editor runs is not known");
    }
}

void check_whole_file(parser& p)
{
    if (p.form == source_form::single_key) {
        if (p.bind_lines == 0)
            add_error(p.found, 0, 0, "a single-key file's source holds one binding, and this one has none");
        return;
    }
    check_places(p);
    const std::size_t pool_words = p.source.own_pool ? p.source.pool.size() : check_canonical_pool(p);
    check_table_size(p, pool_words);
    warn_of_shadowed_keys(p);
}

}  // namespace

bool parse_source(std::string_view text, source_form form, key_source& source, diagnostics& found)
{
    source = key_source{};
    source.form = form;
    const std::size_t errors_before = found.errors;
    const std::size_t told_before = found.list.size();
    parser p{form, source, found};
    if (text.empty()) {
        add_error(found, 0, 0, "the source is empty; its first line must be '" + first_line_of(form) + "'");
        return false;
    }
    std::size_t at = 0;
    int number = 0;
    while (at < text.size() && number < max_line_number) {
        std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number;
        if (number > 1 || !read_first_line(p, line))
            read_line(p, line, number);
        at = next;
    }
    finish_binding(p);
    check_whole_file(p);
    std::stable_sort(found.list.begin() + static_cast<std::ptrdiff_t>(told_before), found.list.end(),
                     [](const diagnostic& a, const diagnostic& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return found.errors == errors_before;
}
