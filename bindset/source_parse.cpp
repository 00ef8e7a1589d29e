// Reading a source text line by line into a key_source, telling every error where it stands.
#include "source_parse.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "binding_words.h"
#include "nearest_name.h"
#include "source_words.h"

namespace {

// Takes a source text apart line by line, settles its form from the first line, and fills one
// key_source with bindings, header, pool and tail. The parser struct carries all state between
// lines: a bind line stays pending while then lines add words to it, and the next line of another
// sort closes and judges it. Checks that need the whole text, such as places in the pool, wait
// until the last line is read. An error seldom stops the reading, so one run can tell many, and
// they are put in line order at the end.
constexpr std::string_view table_first_word = "tarvo-keyset";
constexpr std::string_view single_key_first_word = "tarvo-single-key";
constexpr std::string_view source_version = "1";
// Line numbers are ints; no source that a run can hold comes near.
constexpr int max_line_number = std::numeric_limits<int>::max() - 1;

// read_first_line also uses this list to tell an ordinary line from a wrong first line, so a new
// line word belongs here as well as in the chain of read_line_words.
constexpr const char* line_words[] = {"bind", "then", "header", "pool", "tail"};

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

// A quoted text and the number of bytes it stands for, kept so that a size error can point at the
// very piece that crosses the limit. The header uses it too.
struct tail_piece {
    source_word word;
    std::size_t bytes;
};

// State of one parse; source and found belong to the caller. notes runs parallel to
// source.bindings, notes[i] telling where the words of bindings[i] stood, so whatever adds to or
// removes from one must do the same to the other.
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
    bool not_a_source = false;  // the text is a table or single-key file itself
    std::vector<tail_piece> tail_pieces{};
    std::vector<binding_note> notes{};
    std::map<std::uint64_t, std::size_t> first_binding_of{};  // sequence -> index in bindings
    std::string bytes{};                                     // scratch for quoted texts
};

// Packs the keys with the first one highest: 1, 2, 3 gives 0x000100020003. Different sequences
// never share a number, and a map ordered by it goes by first key, then second, then third. The
// casts come before the shifts because a 16-bit key would otherwise be shifted as an int, too
// narrow for 32 places.
std::uint64_t sequence_of(const std::array<std::uint16_t, 3>& keys)
{
    return static_cast<std::uint64_t>(keys[0]) << 32 | static_cast<std::uint64_t>(keys[1]) << 16 | keys[2];
}

// ---- bindings

void check_repeat(parser& p, const source_binding& b, const binding_note& note)
{
    // Only the first binding of a sequence is in the map, so later ones are measured against that
    // one and messages name its line.
    const auto first = p.first_binding_of.find(sequence_of(b.keys));
    if (first == p.first_binding_of.end()) {
        if (b.repeat)
            add_error(p.found, note.also_word.line, note.also_word.column,
                      "also marks a repeat, but " + quoted_word(note.keys_text) + " is not bound before");
        // The size is the index this binding is about to get, which holds only because
        // read_binding calls this before it adds the binding. A wrong also is recorded as well, so
        // the next binding of the same keys counts as a repeat.
        p.first_binding_of.emplace(sequence_of(b.keys), p.source.bindings.size());
        return;
    }
    if (!b.repeat)
        add_error(p.found, b.line, note.keys_column,
                  quoted_word(note.keys_text) + " is bound on line " +
                      std::to_string(p.source.bindings[first->second].line) +
                      " already: write also after the keys to bind it again");
}

// A binding whose words cannot be read is dropped whole. One whose keys alone failed is kept for
// the later checks but stays out of the repeat check, as its keys mean nothing there.
void read_binding(parser& p, const std::vector<source_word>& words)
{
    source_binding b;
    binding_note note;
    if (!read_binding_words(words, p.form, b, note, p.found))
        return;
    if (note.keys_read)
        check_repeat(p, b, note);
    p.source.bindings.push_back(std::move(b));
    p.notes.push_back(note);
}

// Does nothing when no binding is open, so callers need not ask first. A binding that lost a then
// line is thrown away unjudged, though start_binding has already counted it.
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
    // Testing for equality tells the error once, at the first bind line past the limit; the
    // bindings after it are still read and checked.
    if (p.form == source_form::table && p.bind_lines == max_bindings + 1)
        add_error(p.found, line, words[0].column,
                  "binding " + std::to_string(max_bindings + 1) + ": a table holds at most " +
                      std::to_string(max_bindings) + " bindings");
    if (p.form == source_form::single_key) {
        if (p.bind_lines == 1)
            p.single_binding_line = line;
        else if (p.bind_lines == 2)
            add_error(p.found, line, words[0].column,
                      "a single-key file holds one binding; it is on line " +
                          std::to_string(p.single_binding_line));
    }
    // The words move into the parser here, so everything needed from the caller's vector is read
    // above this line.
    p.pending = std::move(words);
    p.pending_open = true;
    p.pending_lost = false;
}

// ---- header, pool and tail

bool refuse_in_single_key(parser& p, const source_word& word, const char* what)
{
    // True means the error is told and the line is done: callers return at once, before they touch
    // header, pool or tail.
    if (p.form != source_form::single_key)
        return false;
    add_error(p.found, word.line, word.column, std::string("a single-key file has no ") + what);
    return true;
}

// The bytes of the texts after a line's first word.
void read_texts(parser& p, word_span words, std::string& bytes, std::vector<tail_piece>& pieces)
{
    if (words.size() < 2) {
        tell_missing(p.found, words[0], std::string(words[0].text) + " needs a text in double quotes");
        return;
    }
    for (const source_word& text : words.subspan(1)) {
        // A bad word adds no second message here and does not keep the texts after it from being
        // read.
        if (text.bad)
            continue;
        if (!is_text(text))
            add_error(p.found, text.line, text.column,
                      std::string(words[0].text) + " takes texts in double quotes");
        else if (read_quoted(text, p.bytes, p.found)) {
            // Bytes and pieces grow together, so the sizes of the pieces add up to the bytes that
            // this call appended.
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
    // Set before the texts are read, so a header line with errors in it still counts as the header
    // and a second one is refused.
    p.header_line = words[0].line;
    std::string bytes;
    std::vector<tail_piece> pieces;
    read_texts(p, words, bytes, pieces);
    std::size_t size = 0;
    // Finds the piece that crosses the limit, while the message gives the full size. Were the
    // limit 64, pieces of 40 and 30 bytes would put the error at the second piece and report 70.
    for (const tail_piece& piece : pieces) {
        size += piece.bytes;
        if (size > header_block_size) {
            add_error(p.found, piece.word.line, piece.word.column,
                      "the header holds at most " + std::to_string(header_block_size) +
                          " bytes, and this one has " + std::to_string(bytes.size()));
            break;
        }
    }
    // The smaller of the two sizes keeps an overlong header from being written past the fixed
    // array.
    std::copy_n(bytes.begin(), std::min(bytes.size(), header_block_size), p.source.header.begin());
}

void read_pool(parser& p, const std::vector<source_word>& words)
{
    if (refuse_in_single_key(p, words[0], "pool"))
        return;
    // Set before the words are looked at, so even a bare pool line switches check_places to the
    // rules for a source with its own pool. Several pool lines add to the same pool.
    p.source.own_pool = true;
    if (words.size() < 2) {
        tell_missing(p.found, words[0], "pool needs its words, numbers");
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
        // The flag lives in the parser, so the error comes once over all pool lines. Words past
        // the limit are still kept, and places are judged against the pool as written.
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
    // The pieces gather in the parser over all tail lines, because the table's size is only known
    // once bindings and pool are complete.
    read_texts(p, words, bytes, p.tail_pieces);
    p.source.tail.insert(p.source.tail.end(), bytes.begin(), bytes.end());
}

// ---- lines

void read_line_words(parser& p, std::vector<source_word>& words)
{
    const source_word& first = words[0];
    // Handled before finish_binding, since a then line must add to the open binding and not close
    // it. It leaves above unchanged, so a run of then lines all join the same bind line.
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
    // Set before the first word is judged, so a line with a bad or unknown word ends the binding
    // too, and a then line below it is told as having nothing to continue.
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
                           ? did_you_mean(first.text, line_words)
                           : ": a line begins with " + listed_words(line_words) + ", or # for a comment"));
}

bool is_comment_or_blank(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// Looks at the raw bytes because it is asked about lines that cannot be split into words. A blank
// or the line's end must follow: "  then" counts, "thenx" does not.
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
    // The column is that of the first byte past the limit. This test comes first, so the offset of
    // a NUL found below stays within the limit.
    if (line.size() > max_source_line) {
        add_error(p.found, number, static_cast<int>(max_source_line + 1),
                  "the line is longer than " + std::to_string(max_source_line) + " bytes");
        return false;
    }
    const void* nul = std::memchr(line.data(), '\0', line.size());
    if (nul != nullptr) {
        // Columns count from 1: a NUL at offset 4 is told at column 5.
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
        // Then lines that follow are dropped without a message: they neither join a binding nor
        // count as stray, so one unreadable line does not set off a row of errors.
        p.above = line_above::lost;
        return;
    }
    // A blank or comment line ends the binding as well, so a then line below it is an error and
    // not a continuation. Stopping such lines here also matters to read_line_words, which takes
    // the first word without asking whether there is one.
    if (is_comment_or_blank(line)) {
        finish_binding(p);
        p.above = line_above::other;
        return;
    }
    std::vector<source_word> words;
    split_source_line(line, number, words, p.found);
    read_line_words(p, words);
}

// A table or a single-key file given where its source was meant: the lines
// after its first say nothing more.
const char* file_instead_of_source(std::string_view line)
{
    if (line.size() >= 2 && line[0] == '\x36' && line[1] == '\x01')
        return "a key set table";
    // A single-key file begins with a number alone on its line.
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (first == std::string_view::npos)
        return nullptr;
    std::string_view number = line.substr(first, last + 1 - first);
    if (number[0] == '-' || number[0] == '+')
        number.remove_prefix(1);
    // A sign with nothing after it leaves an empty number, which does not count; -12 leaves 12,
    // which does.
    const bool digits_alone = !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
    return digits_alone ? "a single-key file" : nullptr;
}

// The first line names the form. Gives false when it is no first line at all
// but an ordinary line, to be read as one.
bool read_first_line(parser& p, std::string_view line)
{
    // Comes before line_can_be_read, because the bytes of a table may hold a NUL or run on without
    // a line end, and the reader would then be told of that instead of the real mistake.
    if (const char* file = file_instead_of_source(line); file != nullptr) {
        add_error(p.found, 1, 1,
                  "the first line must be '" + first_line_of(p.form) + "': this is " + file +
                      " itself, not its source");
        // Ends the loop in parse_source and keeps check_whole_file from running, so this error is
        // not followed by others about the same file.
        p.not_a_source = true;
        return true;
    }
    // An unreadable first line is told and used up; the lines below it are read in the form the
    // caller asked for.
    if (!line_can_be_read(p, line, 1))
        return true;
    std::vector<source_word> words;
    // What is wrong with the bytes of a line that is no first line at all is
    // told once, by the first line's error or as an ordinary line.
    diagnostics bytes_found;
    split_source_line(line, 1, words, bytes_found);
    const std::string expected = first_line_of(p.form);
    if (words.empty() || (words[0].text != table_first_word && words[0].text != single_key_first_word)) {
        add_error(p.found, 1, 1, "the first line must be '" + expected + "'");
        const bool ordinary =
            is_comment_or_blank(line) ||
            std::find(std::begin(line_words), std::end(line_words), words[0].text) != std::end(line_words);
        return !ordinary;
    }
    for (diagnostic& d : bytes_found.list)
        add_error(p.found, d.line, d.column, std::move(d.message));
    const source_form named =
        words[0].text == table_first_word ? source_form::table : source_form::single_key;
    if (named != p.form)
        add_error(p.found, 1, words[0].column,
                  named == source_form::table
                      ? "'" + first_line_of(named) + "' begins a table's source: give it without -s"
                      : "'" + first_line_of(named) + "' begins a single-key file's source: give -s");
    // The lines after it are read as the form the source says it is.
    p.form = named;
    // The form is held twice and must change in both places: p.form steers how the following lines
    // are judged, source.form is what the caller receives.
    p.source.form = named;
    // At most one of these is told, and none stops the parse: a source with an unknown version is
    // still read by the rules here.
    if (words.size() < 2)
        tell_missing(p.found, words[0], "the first line must be '" + first_line_of(named) + "'");
    else if (words[1].text != source_version)
        add_error(p.found, 1, words[1].column,
                  "version " + quoted_word(words[1].text) +
                      " of the source text is not known; this bindset reads " + first_line_of(named));
    else if (words.size() > 2)
        add_error(p.found, 1, words[2].column,
                  "extra word " + quoted_word(words[2].text) + " after '" + first_line_of(named) + "'");
    return true;
}

// ---- the whole file

void check_places(parser& p)
{
    // Pool lines may stand below the bindings that name places in them, so none of this can be
    // judged while lines are still being read.
    for (std::size_t i = 0; i < p.source.bindings.size(); ++i) {
        const source_binding& b = p.source.bindings[i];
        const binding_note& note = p.notes[i];
        const char* kind = b.form == entry_form::skrib ? "skrib" : "macro";
        if (p.source.own_pool && note.has_content && b.form != entry_form::recorded)
            add_error(p.found, b.line, note.kind_column,
                      std::string("with pool lines, a ") + kind + " names its place in the pool: " + kind +
                          " at WORD");
        if (!p.source.own_pool && b.at_pool)
            add_error(p.found, b.line, note.kind_column,
                      std::string(kind) + " at needs pool lines to name a place in");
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
        // Counts the closing zero too. A name of 3 bytes and its zero byte fill 2 words; a name of
        // 4 needs 3, half of the last left over. Steps take one word each and one more for the 0
        // word. The readers in pool_content.cpp stop at these same zeros.
        words += b.form == entry_form::skrib ? (b.skrib_name.size() + 2) / 2 : b.steps.size() + 1;
        // Told once, at the binding that crosses the limit, while the sum runs on because
        // check_table_size needs the full count.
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
    // Starts from all that stands before the tail, each pool word taking 2 bytes, then adds the
    // tail piece by piece so that the error lands on the first piece that goes too far.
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
    // Second key 0 means a single key. emplace keeps the earliest binding of each key, so repeats
    // marked with also do not change which line is named.
    for (std::size_t i = 0; i < p.source.bindings.size(); ++i)
        if (p.notes[i].keys_read && p.source.bindings[i].keys[1] == 0)
            alone.emplace(p.source.bindings[i].keys[0], i);
    // The map holds one binding for each sequence, so a longer sequence bound several times warns
    // once. It holds only bindings whose keys were read.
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
                        " (line " + std::to_string(longer.line) +
                        "); which one the editor runs is not known");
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
    // An own pool counts as written, its limit already checked in read_pool. Otherwise the size is
    // worked out from the bindings, and the limit is checked along the way.
    const std::size_t pool_words = p.source.own_pool ? p.source.pool.size() : check_canonical_pool(p);
    check_table_size(p, pool_words);
    warn_of_shadowed_keys(p);
}

}  // namespace

// Clears source first, so nothing it held before survives. found may already hold messages: they
// stay in front, unsorted, and the result depends only on errors added by this call, so warnings
// alone still give true.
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
    while (at < text.size() && number < max_line_number && !p.not_a_source) {
        std::size_t end = text.find('\n', at);
        // A line end that closes the text starts no further line: after "a\n" the next position
        // equals the size, and the loop ends with one line read.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Drops the \r of a \r\n line end only; a \r at the end of a text without a last \n stays
        // part of the line.
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number;
        if (number > 1 || !read_first_line(p, line))
            read_line(p, line, number);
        at = next;
    }
    // No line follows to close the last binding, and it must be among the bindings before the
    // whole file is checked.
    finish_binding(p);
    if (!p.not_a_source)
        check_whole_file(p);
    std::stable_sort(found.list.begin() + static_cast<std::ptrdiff_t>(told_before), found.list.end(),
                     [](const diagnostic& a, const diagnostic& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return found.errors == errors_before;
}
