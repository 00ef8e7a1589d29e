// Reading the words of one binding, its bind line and then lines, into a source_binding.
#include "binding_words.h"

#include <algorithm>
#include <array>

#include "function_names.h"
#include "key_names.h"
#include "nearest_name.h"
#include "us_keyboard.h"

namespace {


// What the read functions below share: the form decides which kinds and words are allowed, and
// errors go straight into the caller's diagnostics. The text in bytes is scratch, so a result must
// be used or copied before the next quoted word is read.
struct binding_reader {
    source_form form;
    diagnostics& found;
    std::string bytes{};  // scratch for quoted texts
};

// Gives the row in key_names, or -1 when no key has exactly this name. key_names itself stays in
// its own order; the search goes through an index of row numbers sorted by name.
int find_key_name(std::string_view name)
{
    // The rows in the byte order of their names, for a binary search: a
    // table of 500 bindings names some 1500 keys.
    static const std::array<std::int16_t, key_name_count> rows_by_name = [] {
        // Built once, on the first call, and kept for later ones. The rows are stored as 16-bit
        // numbers, so key_name_count has to fit in one.
        std::array<std::int16_t, key_name_count> rows{};
        for (int i = 0; i < key_name_count; ++i)
            rows[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        // This must order names just as the search below compares them; were the two to differ,
        // lower_bound could miss names that are there.
        std::sort(rows.begin(), rows.end(), [](std::int16_t a, std::int16_t b) {
            return std::string_view(key_names[a].name) < std::string_view(key_names[b].name);
        });
        return rows;
    }();
    const auto found = std::lower_bound(rows_by_name.begin(), rows_by_name.end(), name,
                                        [](std::int16_t row, std::string_view wanted) {
                                            return std::string_view(key_names[row].name) < wanted;
                                        });
    // lower_bound stops at the first name not less than the wanted one, which may be a different
    // name or the end, so both are tested before the row is used.
    return found != rows_by_name.end() && key_names[*found].name == name ? *found : -1;
}

// Gives the row in function_names, or -1. The table is searched as it stands, without an index, so
// a row added out of byte order could make names impossible to find.
int find_function_name(std::string_view name)
{
    // The functions are stored in the byte order of their names.
    const function_name* end = function_names + function_name_count;
    const function_name* found = std::lower_bound(
        function_names, end, name, [](const function_name& row, std::string_view wanted) { return row.name < wanted; });
    return found != end && found->name == name ? static_cast<int>(found - function_names) : -1;
}

// Past the errors that are told a suggestion would not be read: a source of
// misspelt names then costs no search of the names for each.
bool worth_suggesting(const diagnostics& found)
{
    return found.errors < max_told_errors;
}

// One letter is the letter key of a US keyboard, as if it were quoted: b is 'b'.
bool is_letter_word(std::string_view text)
{
    return text.size() == 1 && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

// A lone digit among key names reads as the key that types it, where it is
// a number: 5 is the word 0x0005, the key 5 is '5'. It is refused, to be
// written either way in full.
bool read_word_number(binding_reader& p, const source_word& word, std::uint16_t& value)
{
    // A lone 0 passes as the word 0, which read_number_step then refuses by itself. For 5 the
    // message offers '5' and 0x0005; the fixed "0x000" is right because the word is one digit
    // long.
    if (word.text.size() == 1 && word.text != "0") {
        add_error(p.found, word.line, word.column,
                  "a lone digit is ambiguous: the key that types " + std::string(word.text) + " is '" +
                      std::string(word.text) + "', the word " + std::string(word.text) + " is 0x000" +
                      std::string(word.text));
        return false;
    }
    return read_number(word, value, p.found);
}

// Callers pass the first surplus word alone, so a binding with many extra words gets one error for
// them.
void tell_extra(binding_reader& p, const source_word& extra, const char* what_takes)
{
    add_error(p.found, extra.line, extra.column,
              "extra argument " + quoted_word(extra.text) + ": " + what_takes);
}

// One quoted character: its byte.
bool read_character(binding_reader& p, const source_word& word, unsigned char& byte)
{
    // The byte is written only on success. An empty quoted character is refused along with one of
    // several bytes, since the size must be exactly one.
    if (!read_quoted(word, p.bytes, p.found))
        return false;
    if (p.bytes.size() != 1) {
        add_error(p.found, word.line, word.column,
                  "a quoted character holds one byte: " + quoted_word(word.text));
        return false;
    }
    byte = static_cast<unsigned char>(p.bytes[0]);
    return true;
}

// ---- keys

bool read_key(binding_reader& p, const source_word& part, std::uint16_t& key)
{
    // A bad word fails without a message being added here. The same holds wherever this code tests
    // bad.
    if (part.bad)
        return false;
    if (is_character(part)) {
        unsigned char byte = 0;
        if (!read_character(p, part, byte))
            return false;
        // 0 is the answer for a byte that no key types, so it cannot be passed on as a key word.
        key = us_keyboard_word(byte);
        if (key == 0) {
            add_error(p.found, part.line, part.column,
                      quoted_word(part.text) + " is no key of a US keyboard: write the key's number");
            return false;
        }
        return true;
    }
    if (is_number_word(part))
        return read_word_number(p, part, key);
    // Tested before the key names, so a single letter is the letter key whatever names the table
    // holds. read_step does it the other way round and looks the names up first.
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
    // A text replaces the message altogether, a function's name gets a hint that it is one, and
    // the search for a near name is left for the remaining case.
    if (is_text(part))
        message = "a key is a name, a quoted character or a number, not a text";
    else if (find_function_name(part.text) >= 0)
        message += ": that is a function";
    else
        message += worth_suggesting(p.found) ? did_you_mean(part.text, key_name_list()) : "";
    add_error(p.found, part.line, part.column, message);
    return false;
}

// The column of the '+' beside an empty key: the one after it, else the one
// before it.
int empty_key_column(const source_word& word, const std::vector<source_word>& parts, std::size_t index)
{
    // For a word at column 6 whose parts start at 6, 8 and 9, as in a++b, the empty part at index
    // 1 gives 9 - 1 = 8, the second '+'.
    if (index + 1 < parts.size())
        return parts[index + 1].column - 1;
    // With no part after it, the '+' before is meant: for a+ at column 6 the empty part starts at
    // 8 and gives 7. The word's own column is the lower limit, so the error never points before
    // the word.
    return parts[index].column - 1 > word.column ? parts[index].column - 1 : word.column;
}

// Fills keys from the front and returns true only if every part was read. Places without a part
// keep what the caller put there, and after a failure keys may be partly filled, so the result has
// to be looked at before they are used.
bool read_keys(binding_reader& p, const source_word& word, std::array<std::uint16_t, 3>& keys)
{
    if (word.bad)
        return false;
    const std::vector<source_word> parts = split_key_parts(word);
    bool read = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // This test comes before keys[i] is touched, so a fourth part is refused rather than
        // written past the end of the array.
        if (i == keys.size()) {
            add_error(p.found, parts[i].line, parts[i].column,
                      "more than three keys: a sequence has at most three");
            return false;
        }
        if (parts[i].text.empty()) {
            std::string message = "an empty key";
            // The listing writes the + key as a bare +.
            if (word.text == "+" || word.text.find("++") != std::string_view::npos)
                message += ": to bind the + key, write '+' (a quoted character) or its number";
            add_error(p.found, word.line, empty_key_column(word, parts, i), message);
            return false;
        }
        // read_key stands before read in the condition so that it still runs after an earlier key
        // failed, and each wrong key of the sequence gets its own message.
        read = read_key(p, parts[i], keys[i]) && read;
    }
    return read;
}

// ---- steps

void read_number_step(binding_reader& p, const source_word& word, std::vector<std::uint16_t>& steps)
{
    // Takes a number as a step only if it has no name. Each failing path returns before the push,
    // so steps never receives a refused value.
    std::uint16_t value = 0;
    if (!read_word_number(p, word, value))
        return;
    // The steps end at a 0 word, so a 0 among them would cut off whatever follows.
    if (value == 0) {
        add_error(p.found, word.line, word.column, "a step 0 would end the steps");
        return;
    }
    // A word that has a name must be written by that name. Where a word is in both tables the
    // function is the one reported, in line with read_step, which looks for functions first.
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

// Each byte of the text becomes one step holding the byte's own value, without the keyboard table:
// "ab" adds 0x0061 and 0x0062. All checks come before the first push, so a refused text adds
// nothing.
void read_text_step(binding_reader& p, const source_word& word, std::vector<std::uint16_t>& steps)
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
    // The cast to unsigned char keeps high bytes from being sign-extended where char is signed:
    // 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char byte : p.bytes)
        steps.push_back(static_cast<unsigned char>(byte));
}

// A quoted character stands for a key press, so its byte goes through the US keyboard table, while
// read_text_step stores bytes as they are.
void read_character_step(binding_reader& p, const source_word& word, std::vector<std::uint16_t>& steps)
{
    unsigned char byte = 0;
    if (!read_character(p, word, byte))
        return;
    const std::uint16_t value = us_keyboard_word(byte);
    if (value == 0) {
        add_error(p.found, word.line, word.column,
                  quoted_word(word.text) +
                      " is no key of a US keyboard: type it in a text or write its number");
        return;
    }
    // Some characters share their keyboard word with a function, and as a step that word would
    // mean the function. The text form offered in the message avoids this by storing the plain
    // byte.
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

// Adds the steps of one word, or an error and no step. The order of the tests settles what an
// ambiguous word means: quoted forms and numbers first, then function names, then key names, and a
// single letter last.
void read_step(binding_reader& p, const source_word& word, std::vector<std::uint16_t>& steps)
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
    // A name that is both a function and a key is taken as the function.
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
    // Functions are searched first, and keys only when no function is near, so at most one name is
    // suggested. Both searches are skipped once enough errors have been counted.
    const char* near_function =
        worth_suggesting(p.found) ? nearest_name(word.text, function_name_list()) : nullptr;
    const char* near_key = near_function == nullptr && worth_suggesting(p.found)
                               ? nearest_name(word.text, key_name_list())
                               : nullptr;
    if (near_function != nullptr || near_key != nullptr)
        message +=
            std::string(": did you mean '") + (near_function != nullptr ? near_function : near_key) + "'?";
    add_error(p.found, word.line, word.column, message);
}

// ---- kinds

void read_function(binding_reader& p, source_binding& b, const source_word& kind, word_span args)
{
    // The form is set before the arguments are checked, so the binding carries it even when they
    // are wrong. The value is then left as it was, and the error in the diagnostics is what shows
    // the failure.
    b.form = entry_form::function;
    if (args.empty()) {
        tell_missing(p.found, kind, "function needs a function name");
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
                      "unknown function " + quoted_word(name.text) +
                          (worth_suggesting(p.found) ? did_you_mean(name.text, function_name_list()) : ""));
    }
    // Reached after an unknown or bad name too, so that a surplus word is told in the same run.
    if (args.size() > 1)
        tell_extra(p, args[1], "function takes one name");
}

// Reads the one argument of a character binding. A quoted character gives its own byte, not a
// keyboard word: 'a' is 0x0061. Unlike in keys and steps, a lone digit is not refused as ambiguous
// here.
void read_character_kind(binding_reader& p, source_binding& b, const source_word& kind, word_span args)
{
    b.form = entry_form::character;
    if (args.empty()) {
        tell_missing(p.found, kind, "character needs a quoted character or a number");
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
        // Read into a local first, so that a number which is a function's code is refused without
        // reaching b.value.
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
bool read_at_place(binding_reader& p, source_binding& b, binding_note& note, const source_word& kind,
                   word_span args)
{
    // True means that "at" was there and has been dealt with, errors included, so the caller must
    // not go on to read the same words as steps or a name.
    if (args.empty() || args[0].text != "at")
        return false;
    if (p.form == source_form::single_key) {
        add_error(p.found, args[0].line, args[0].column, "a single-key file has no pool to name a place in");
        return true;
    }
    // Set even if the number turns out missing or wrong, while note.at_place is filled only once
    // the place has been read into b.value.
    b.at_pool = true;
    if (args.size() < 2) {
        tell_missing(p.found, args[0], std::string(kind.text) + " at needs the place in the pool, a number");
        return true;
    }
    if (!args[1].bad && read_number(args[1], b.value, p.found))
        note.at_place = args[1];
    if (args.size() > 2)
        tell_extra(p, args[2], "the place is one number");
    return true;
}

// "unused WORD" of a single-key file's macro: its fifth number.
word_span read_unused(binding_reader& p, source_binding& b, word_span args)
{
    // Gives back the words that are left to be read as steps. For unused 7 F1 in a single-key
    // file, b.value becomes 7 and F1 is left; without "unused" the words come back untouched.
    if (args.empty() || args[0].text != "unused")
        return args;
    if (p.form == source_form::table) {
        add_error(p.found, args[0].line, args[0].column,
                  "unused is the fifth number of a single-key file; a table has none");
        // The number is dropped along with "unused", so it is not reported a second time as a
        // step. The min covers a lone "unused", where skipping two words would run past the end of
        // the span.
        return args.subspan(std::min<std::size_t>(2, args.size()));
    }
    if (args.size() < 2) {
        tell_missing(p.found, args[0], "unused needs a number");
        return args.subspan(1);
    }
    if (!args[1].bad)
        read_number(args[1], b.value, p.found);
    // Both words are skipped even if the number could not be read, for the same reason.
    return args.subspan(2);
}

// Serves both macro and recorded, which differ in form, kind and the words they allow. An empty
// list of steps is accepted without an error.
void read_macro(binding_reader& p, source_binding& b, binding_note& note, const source_word& kind,
                word_span args)
{
    const bool recorded = kind.text == "recorded";
    b.form = recorded ? entry_form::recorded : entry_form::macro;
    b.kind = recorded ? bind_recorded : bind_macro;
    // Reading goes on after this error, so mistakes in the steps are told as well.
    if (recorded && p.form == source_form::table)
        add_error(p.found, kind.line, kind.column, "recorded binds only in a single-key file");
    // A recorded binding does not look for a place: there "at" is read like any other step.
    if (!recorded && read_at_place(p, b, note, kind, args))
        return;
    // Set only when the steps are written out here, which tells such a binding, even one with no
    // steps, from one that names a place.
    note.has_content = true;
    for (const source_word& step : read_unused(p, b, args))
        read_step(p, step, b.steps);
}

// Reads a SKRIB name, given either as a place in the pool or as one or more texts that are joined
// without a separator: "ab" "cd" gives abcd.
void read_skrib(binding_reader& p, source_binding& b, binding_note& note, const source_word& kind,
                word_span args)
{
    b.form = entry_form::skrib;
    b.kind = bind_skrib;
    // Returns before looking at the arguments, as neither a place nor a name has any meaning
    // without a pool.
    if (p.form == source_form::single_key) {
        add_error(p.found, kind.line, kind.column,
                  "a single-key file has no pool for a SKRIB name: write raw 2 and the value");
        return;
    }
    if (read_at_place(p, b, note, kind, args))
        return;
    note.has_content = true;
    if (args.empty()) {
        tell_missing(p.found, kind, "skrib needs its name, a text in double quotes");
        return;
    }
    for (const source_word& text : args) {
        // A bad or unquoted part is passed over and the rest still read, so each wrong part is
        // found in one run.
        if (text.bad)
            continue;
        if (!is_text(text)) {
            add_error(p.found, text.line, text.column, "a SKRIB name is a text in double quotes");
            continue;
        }
        if (!read_quoted(text, p.bytes, p.found))
            continue;
        if (p.bytes.find('\0') != std::string::npos)
            add_error(p.found, text.line, text.column,
                      "a SKRIB name ends at a zero byte: it cannot hold one");
        b.skrib_name += p.bytes;
    }
}

// Takes the kind and value as plain numbers. With just one given, the error points at that number
// rather than at the kind word.
void read_raw(binding_reader& p, source_binding& b, const source_word& kind, word_span args)
{
    b.form = entry_form::raw;
    if (args.size() < 2) {
        tell_missing(p.found, args.empty() ? kind : args[0], "raw needs two numbers, the kind and the value");
        return;
    }
    bool read = !args[0].bad && read_number(args[0], b.kind, p.found);
    // The second number is read before the earlier result is consulted, so errors in both are
    // told.
    read = !args[1].bad && read_number(args[1], b.value, p.found) && read;
    // In a single-key file kinds 1 and 3 have to be written as macro and recorded. Kind 2 passes,
    // being what read_skrib tells the user to write there.
    if (read && p.form == source_form::single_key && (b.kind == bind_macro || b.kind == bind_recorded))
        add_error(p.found, args[0].line, args[0].column,
                  std::string("in a single-key file kind ") +
                      (b.kind == bind_macro ? "1 is macro" : "3 is recorded") +
                      ": its fifth number is written unused");
    if (args.size() > 2)
        tell_extra(p, args[2], "raw takes two numbers");
}

}  // namespace

// words must hold at least the bind word, as words[0] is read before any size check. True means
// that the kind was known and its reader ran, not that all went well: errors in the keys or
// arguments show in note.keys_read and found. Steps and name parts are appended and missing keys
// left alone, so b should come in fresh.
bool read_binding_words(std::span<const source_word> words, source_form form, source_binding& b,
                        binding_note& note, diagnostics& found)
{
    binding_reader p{form, found};
    b.line = words[0].line;
    if (words.size() < 2) {
        tell_missing(p.found, words[0], "bind needs the keys and a kind");
        return false;
    }
    note.keys_text = words[1].text;
    note.keys_column = words[1].column;
    // A failure here does not stop the reading, so that errors in the kind and its arguments are
    // told too.
    note.keys_read = read_keys(p, words[1], b.keys);
    // The index of the kind: 2 as in bind KEYS macro, or 3 once "also" has been stepped over.
    std::size_t at = 2;
    const bool also = at < words.size() && words[at].text == "also";
    b.repeat = also;
    if (also)
        note.also_word = words[at++];
    // Also catches a line that ends at "also"; words[at - 1] is the last word there is, and the
    // error is placed by it.
    if (at >= words.size()) {
        tell_missing(p.found, words[at - 1], std::string("bind needs a kind: ") + listed_words(entry_form_words));
        return false;
    }
    const source_word& kind = words[at];
    note.kind_column = kind.column;
    // at is below words.size() here, so at + 1 is at most the size, and a kind without arguments
    // gives an empty span.
    const word_span args = words.subspan(at + 1);
    if (kind.bad)
        return false;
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
        // The kinds are few enough to list in full when none is near the word written.
        add_error(p.found, kind.line, kind.column,
                  "unknown kind " + quoted_word(kind.text) +
                      (nearest_name(kind.text, entry_form_words) != nullptr
                           ? did_you_mean(kind.text, entry_form_words)
                           : ": the kinds are " + listed_words(entry_form_words)));
        return false;
    }
    return true;
}
