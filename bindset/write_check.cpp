// Reading a written file back through the table core and comparing every word, step and name with its source.
#include "write_check.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "binding_description.h"
#include "function_names.h"
#include "key_names.h"
#include "pool_content.h"

namespace {

// Also used for single bytes of the header and tail, which then show with leading zeros: 0x1F as
// 0x001F.
std::string hex_word(std::uint16_t word)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word));
    return text;
}

// Bytes of a file in the message, quoted, with every byte that is not
// printable ASCII as \xHH: the message is one line.
std::string quoted(std::string_view bytes)
{
    // The quote and the backslash are escaped as well, so the text cannot seem to end early: a"b
    // becomes "a\x22b".
    std::string text = "\"";
    for (const char c : bytes) {
        // Without the cast a byte such as 0xE9 could be negative and would print as more than two
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || byte == '"' || byte == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            text += escape;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

std::string binding_label(std::size_t index, const source_binding& binding)
{
    // Bindings are counted from 1 in messages, so index 0 is binding 1.
    char keys[key_sequence_name_size];
    key_sequence_name(keys, binding.keys[0], binding.keys[1], binding.keys[2]);
    return "binding " + std::to_string(index + 1) + " (" + quoted(keys) + ")";
}

// The value read from the file comes first and the source's second. Swapped arguments would still
// compile and would turn the message round.
std::string differs(const std::string& what, const std::string& read_back, const std::string& source_says)
{
    return what + " reads back as " + read_back + ", the source says " + source_says;
}

// ---- Steps as the description shows them.

struct shown_step {
    step_kind kind;
    // Copies, not pointers: described steps are gathered over several pieces, and the
    // description's own pointers last only until the next one.
    std::string name;   // function and key
    std::string typed;  // keystrokes: the bytes the run types

    // Compares all three members, so a member that a kind does not use has to be empty on both
    // sides.
    bool operator==(const shown_step&) const = default;
};

std::string step_text(const shown_step& step)
{
    switch (step.kind) {
    case step_kind::function:
        return "function " + step.name;
    case step_kind::key:
        return "key " + step.name;
    case step_kind::keystrokes:
        break;
    }
    return "keystrokes " + quoted(step.typed);
}

// What the source's step words stand for: a function code is a function (in
// a recorded macro an empty run of its own), a named key code is that key,
// and every other word a keystroke of the run it is in, which types its low
// byte up to the first 0 byte; Ctrl+2 (0x0300) types nothing. A 0 word cannot
// be a step, since it ends the list: the text then says where.
std::vector<shown_step> source_steps(const std::vector<std::uint16_t>& words, bool recorded, std::string& problem)
{
    // Neighbouring keystroke words make one step: two of them, a function code and a third
    // keystroke give three steps.
    std::vector<shown_step> steps;
    steps.reserve(words.size());
    bool in_run = false;
    bool run_types = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint16_t word = words[i];
        // The steps found so far are returned with problem set. They are not the whole list, so
        // the caller must look at problem before comparing them.
        if (word == 0) {
            problem = "step " + std::to_string(i + 1) + " of the source is 0x0000, which ends the list";
            return steps;
        }
        const int function_row = find_function_code(word);
        // The function table is asked first, so a code that stood in both tables would count as a
        // function.
        const int key_row = function_row >= 0 ? -1 : find_key_code(word);
        if (function_row >= 0 || key_row >= 0) {
            // Ends the run, so that a keystroke after this word starts a new step and does not add
            // to the one before.
            in_run = false;
            if (recorded && function_row >= 0)
                steps.push_back({step_kind::keystrokes, "", ""});
            else if (function_row >= 0)
                steps.push_back({step_kind::function, function_names[function_row].name, ""});
            else
                steps.push_back({step_kind::key, key_names[key_row].name, ""});
            continue;
        }
        // The step is added before it is known whether the word types anything, so a run of silent
        // words still counts as one step with an empty text.
        if (!in_run) {
            steps.push_back({step_kind::keystrokes, "", ""});
            in_run = true;
            run_types = true;
        }
        // Such a word adds nothing but leaves the run typing. That differs from a low byte of 0
        // further down, after which the rest of the run adds nothing either.
        if (keystroke_char(word) == 0)
            continue;
        const auto typed = static_cast<char>(word & 0xFF);
        if (typed == 0)
            run_types = false;
        else if (run_types)
            steps.back().typed += typed;
    }
    return steps;
}

// Adds a piece of described steps, joining a run that goes on from the last piece.
void add_described_piece(std::vector<shown_step>& steps, const binding_description& description)
{
    steps.reserve(steps.size() + description.step_count);
    for (std::size_t i = 0; i < description.step_count; ++i) {
        const binding_step& step = description.steps[i];
        // The length is given, so a zero byte does not cut the text short. Steps of other kinds
        // get an empty one, which the comparison with the source's steps needs.
        const std::string typed(step.keystrokes.bytes != nullptr ? step.keystrokes.bytes : "",
                                step.kind == step_kind::keystrokes ? step.keystrokes.size : 0);
        // A run that came as "abcd" in one piece and "ef" in the next becomes one step "abcdef",
        // as source_steps builds it. The test for empty guards back().
        if (step.kind == step_kind::keystrokes && step.continued_from_last_piece && !steps.empty()) {
            steps.back().typed += typed;
            continue;
        }
        steps.push_back({step.kind, step.name != nullptr ? step.name : "", typed});
    }
}

// An empty text means no difference, here and in the other comparisons of this file that return a
// text. Contents go before the count, so a step lost in the middle is told at the first place that
// differs; only a list that is the start of the other is told by its length.
std::string compare_steps(const std::vector<shown_step>& read_back, const std::vector<shown_step>& expected)
{
    for (std::size_t i = 0; i < read_back.size() && i < expected.size(); ++i)
        if (!(read_back[i] == expected[i]))
            return differs("step " + std::to_string(i + 1), step_text(read_back[i]), step_text(expected[i]));
    if (read_back.size() != expected.size())
        return differs("the steps", std::to_string(read_back.size()) + " steps",
                       std::to_string(expected.size()) + " steps");
    return "";
}

// ---- The meaning of one binding.

const char* kind_text(binding_kind kind)
{
    switch (kind) {
    case binding_kind::function:
        return "a function";
    case binding_kind::character:
        return "a character";
    case binding_kind::macro:
        return "a macro";
    case binding_kind::skrib:
        return "a SKRIB name";
    case binding_kind::recorded:
        return "a recorded macro";
    case binding_kind::unknown:
        break;
    }
    return "an unknown kind";
}

// Whether the description says what the binding of the source says, given
// its steps or name as the source holds them. The described steps are all
// of them, every piece joined.
std::string compare_meaning(const binding_description& description, const std::vector<shown_step>& described_steps,
                            const source_binding& binding, const std::vector<std::uint16_t>& steps,
                            const std::string& name)
{
    // Works in two rounds: the first switch turns the source's form into the kind the description
    // must show, the second compares what that kind holds.
    binding_kind expected = binding_kind::unknown;
    switch (binding.form) {
    case entry_form::function:
        expected = binding_kind::function;
        break;
    case entry_form::character:
        expected = binding_kind::character;
        break;
    case entry_form::macro:
        expected = binding_kind::macro;
        break;
    case entry_form::skrib:
        expected = binding_kind::skrib;
        break;
    case entry_form::recorded:
        expected = binding_kind::recorded;
        break;
    case entry_form::raw:
        // Its words are all the source says, and they are compared already.
        return "";
    }
    // The kind is settled before the fields below are read: strcmp on description.function, for
    // one, needs a binding described as a function.
    if (description.kind != expected)
        return differs("its kind", kind_text(description.kind), kind_text(expected));

    switch (binding.form) {
    case entry_form::function: {
        const int row = find_function_code(binding.value);
        // A row of -1 must not reach function_names as an index.
        if (row < 0)
            return "the source's function " + hex_word(binding.value) + " has no name";
        if (std::strcmp(description.function, function_names[row].name) != 0)
            return differs("its function", description.function, function_names[row].name);
        return "";
    }
    case entry_form::character:
        // Only the low byte is the character: of 0x3062 this compares 0x62. The whole word has
        // been compared by the caller before.
        if (description.character != (binding.value & 0xFF))
            return differs("its character", hex_word(description.character), hex_word(binding.value & 0xFF));
        return "";
    case entry_form::skrib: {
        const std::string_view text(description.skrib.bytes, description.skrib.size);
        if (text != name)
            return differs("its name", quoted(text), quoted(name));
        return "";
    }
    case entry_form::macro:
    case entry_form::recorded: {
        std::string problem;
        const std::vector<shown_step> expected_steps =
            source_steps(steps, binding.form == entry_form::recorded, problem);
        // Has to come before the comparison, since a list with a problem stops at the 0 word.
        if (!problem.empty())
            return problem;
        return compare_steps(described_steps, expected_steps);
    }
    case entry_form::raw:
        break;
    }
    return "";
}

// ---- A table.

// The pool as compile lays it out: each step list with its 0, each name with
// its zero byte, padded to a whole word, in the order of the bindings.
std::vector<std::uint16_t> laid_out_pool(const key_source& source, std::vector<std::uint16_t>& places)
{
    // For a macro of two steps followed by the name "abc", places becomes 0 and 3, and the pool
    // holds five words: the two steps, 0, 0x6261 and 0x0063.
    std::vector<std::uint16_t> pool;
    for (const source_binding& binding : source.bindings) {
        // Every binding gets a place, even one that puts nothing in the pool, so that places[i]
        // belongs to bindings[i].
        places.push_back(static_cast<std::uint16_t>(pool.size()));
        if (binding.form == entry_form::macro) {
            pool.insert(pool.end(), binding.steps.begin(), binding.steps.end());
            pool.push_back(0);
        } else if (binding.form == entry_form::skrib) {
            std::string bytes = binding.skrib_name;
            bytes.push_back('\0');
            // "ab" is three bytes with its zero and is padded to four; "abc" is four already and
            // gets no padding.
            if (bytes.size() % 2 != 0)
                bytes.push_back('\0');
            for (std::size_t at = 0; at < bytes.size(); at += 2)
                pool.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                          static_cast<unsigned char>(bytes[at + 1]) << 8));
        }
    }
    return pool;
}

// value is passed in because a binding with pool content may have its place worked out by
// laid_out_pool. The three arrays share one order, so a new column has to go into each at the same
// position.
std::string compare_row(const binding& row, const source_binding& binding, std::uint16_t value)
{
    const char* const names[5] = {"key1", "key2", "key3", "kind", "value"};
    const std::uint16_t read_back[5] = {row.key1, row.key2, row.key3, row.kind, row.value};
    const std::uint16_t expected[5] = {binding.keys[0], binding.keys[1], binding.keys[2], row_kind(binding),
                                       value};
    for (int i = 0; i < 5; ++i)
        if (read_back[i] != expected[i])
            return differs(names[i], hex_word(read_back[i]), hex_word(expected[i]));
    return "";
}

std::string check_table(std::span<const std::uint8_t> bytes, const key_source& source)
{
    // Loads into the shared key_set_table, which everything below reads, so a table loaded before
    // is lost. Rows and pool words are compared before meanings, so a wrong word is told as that
    // word and not as a strange step.
    if (read_key_set_image(bytes) != table_read::loaded)
        return "the written table does not load: " + std::string(source_failure_text(source_failure::incompatible));

    // Stays empty when the source brings its own pool, so it may be indexed only when own_pool is
    // false.
    std::vector<std::uint16_t> places;
    const std::vector<std::uint16_t> canonical_pool = source.own_pool ? std::vector<std::uint16_t>{}
                                                                      : laid_out_pool(source, places);
    const std::vector<std::uint16_t>& pool = source.own_pool ? source.pool : canonical_pool;
    // The table keeps the index of its last row and last pool word, so one is added to get the
    // counts.
    const int rows = key_set_table.last_binding + 1;
    const int words = key_set_table.last_pool_word + 1;
    // Both counts must agree before the loops below, which index the table's arrays by the sizes
    // of the source.
    if (static_cast<std::size_t>(rows) != source.bindings.size())
        return differs("the number of bindings", std::to_string(rows), std::to_string(source.bindings.size()));
    if (static_cast<std::size_t>(words) != pool.size())
        return differs("the number of pool words", std::to_string(words), std::to_string(pool.size()));
    const std::size_t pool_end = bindings_offset + binding_size * source.bindings.size() + 2 * pool.size();
    // Must come before the tail is cut off, since subspan may not start past the end of bytes.
    if (bytes.size() < pool_end)
        return "the table is cut short at byte " + std::to_string(bytes.size()) + " of " + std::to_string(pool_end);
    for (std::size_t i = 0; i < header_block_size; ++i)
        if (key_set_table.header_block[i] != source.header[i])
            return differs("header byte " + std::to_string(i), hex_word(key_set_table.header_block[i]),
                           hex_word(source.header[i]));

    for (std::size_t i = 0; i < source.bindings.size(); ++i) {
        const source_binding& binding = source.bindings[i];
        const bool in_pool = binding.form == entry_form::macro || binding.form == entry_form::skrib;
        // In a pool laid out here the place is the one worked out above, and the value in the
        // source is not looked at. With the source's own pool its value stands as written.
        const std::uint16_t value = in_pool && !source.own_pool ? places[i] : binding.value;
        const std::string problem = compare_row(key_set_table.bindings[i], binding, value);
        if (!problem.empty())
            return binding_label(i, binding) + ": " + problem;
    }
    // Pool words are counted from 0 in messages, like header and tail bytes; bindings and steps
    // are counted from 1.
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (key_set_table.string_pool[i] != pool[i])
            return differs("pool word " + std::to_string(i), hex_word(key_set_table.string_pool[i]),
                           hex_word(pool[i]));

    // What each binding reads back as, from the loaded words alone: words
    // left in the storage by an earlier load are no part of this table.
    const std::span<const std::uint16_t> loaded_pool(key_set_table.string_pool, pool.size());
    for (std::size_t i = 0; i < source.bindings.size(); ++i) {
        const source_binding& binding = source.bindings[i];
        // Steps and name are taken from content, while form and value still come from the binding
        // itself.
        const source_binding content = content_binding(source, binding);
        // The local variable binding hides the type of the same name, so the type needs the
        // leading colons.
        const ::binding& row = key_set_table.bindings[i];
        const binding_description description = describe_binding(row.kind, row.value, loaded_pool, file_kind::table);
        std::vector<shown_step> described_steps;
        add_described_piece(described_steps, description);
        const std::string problem =
            compare_meaning(description, described_steps, binding, content.steps, content.skrib_name);
        if (!problem.empty())
            return binding_label(i, binding) + ": " + problem;
    }

    // Whatever follows the pool is the tail. As with steps, the bytes are compared first and the
    // length after them.
    const std::span<const std::uint8_t> tail = bytes.subspan(pool_end);
    for (std::size_t i = 0; i < tail.size() && i < source.tail.size(); ++i)
        if (tail[i] != source.tail[i])
            return differs("tail byte " + std::to_string(i), hex_word(tail[i]), hex_word(source.tail[i]));
    if (tail.size() != source.tail.size())
        return differs("the tail", std::to_string(tail.size()) + " bytes",
                       std::to_string(source.tail.size()) + " bytes");
    return "";
}

// ---- A single-key file.

// The numbers of the file as single_key_save writes them, each a signed
// 16-bit decimal on a line of its own ended by CR LF; false, with the line
// named, for anything else.
bool saved_numbers(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& numbers, std::string& problem)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // A CR or LF standing alone is not a line end: it stays in the line and fails the digit
        // test.
        const std::size_t end = text.find("\r\n", at);
        const std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        // Each accepted line adds one number, so the size plus one is the line being read.
        const std::string where = "line " + std::to_string(numbers.size() + 1);
        if (end == std::string_view::npos) {
            problem = where + " has no CR LF at its end";
            return false;
        }
        // The one spelling of each word: a minus only before a number below
        // zero, no leading zero, no plus sign.
        const bool negative = line.starts_with('-');
        const std::string_view digits = line.substr(negative ? 1 : 0);
        long number = 0;
        // Five digits reach at most 99999, which a long holds, so the range can be tested after
        // the loop. "007" and a lone minus fail here; "0" passes.
        bool spelled = !digits.empty() && digits.size() <= 5 && (digits[0] != '0' || digits.size() == 1);
        for (std::size_t i = 0; spelled && i < digits.size(); ++i) {
            spelled = digits[i] >= '0' && digits[i] <= '9';
            number = number * 10 + (digits[i] - '0');
        }
        if (negative)
            number = -number;
        // The range is tested with the sign applied, since -32768 is allowed and 32768 is not.
        // "-0" is refused here.
        spelled = spelled && number >= -32768 && number <= 32767 && !(negative && number == 0);
        if (!spelled) {
            problem = where + " is not a signed 16-bit number: " + quoted(line);
            return false;
        }
        // Back to the unsigned word: -1 becomes 0xFFFF and -32768 becomes 0x8000.
        numbers.push_back(static_cast<std::uint16_t>(number));
        at = end + 2;
    }
    // An empty file gets here with no numbers at all. The caller finds that by the count, since it
    // expects at least five.
    return true;
}

std::string check_single_key(std::span<const std::uint8_t> bytes, const key_source& source)
{
    if (source.bindings.size() != 1)
        return "a single-key source holds " + std::to_string(source.bindings.size()) + " bindings";
    const source_binding& binding = source.bindings.front();
    const bool has_steps = binding.form == entry_form::macro || binding.form == entry_form::recorded;

    // The first five numbers are the row, in the order of names below. A macro of two steps makes
    // eight numbers: the row, its steps and the closing 0.
    std::vector<std::uint16_t> expected = {binding.keys[0], binding.keys[1], binding.keys[2], row_kind(binding),
                                           binding.value};
    if (has_steps) {
        expected.insert(expected.end(), binding.steps.begin(), binding.steps.end());
        expected.push_back(0);
    }
    std::vector<std::uint16_t> numbers;
    std::string problem;
    if (!saved_numbers(bytes, numbers, problem))
        return problem;
    for (std::size_t i = 0; i < numbers.size() && i < expected.size(); ++i)
        if (numbers[i] != expected[i])
            return differs("number " + std::to_string(i + 1), hex_word(numbers[i]), hex_word(expected[i]));
    if (numbers.size() != expected.size())
        return differs("the file", std::to_string(numbers.size()) + " numbers",
                       std::to_string(expected.size()) + " numbers");

    // The numbers are right by now. This second pass goes through the reader that describes a
    // file, to see that it finds the same meaning in them.
    single_key_walk walk;
    start_single_key_walk_in_memory(bytes, walk);
    binding_description description{};
    const source_failure failure = describe_single_key(walk, description);
    if (failure != source_failure::none)
        return std::string("the written file does not read back: ") + source_failure_text(failure);
    const std::uint16_t read_back[5] = {description.codes[0], description.codes[1], description.codes[2],
                                        description.kind_code, description.value};
    const char* const names[5] = {"key1", "key2", "key3", "kind", "value"};
    for (int i = 0; i < 5; ++i)
        if (read_back[i] != expected[static_cast<std::size_t>(i)])
            return differs(names[i], hex_word(read_back[i]), hex_word(expected[static_cast<std::size_t>(i)]));
    std::vector<shown_step> described_steps;
    add_described_piece(described_steps, description);
    // The description's pointers last until the next piece: its kind, name
    // and character are compared on a copy made before.
    binding_description first = description;
    // Each piece must be added before the next is asked for, because the next one replaces what
    // the description points to.
    while (description.more_steps) {
        describe_more_steps(walk, description);
        add_described_piece(described_steps, description);
    }
    // The loop does not see why the steps ended, so a failure in a later piece shows only here.
    if (single_key_walk_outcome(walk) != source_failure::none)
        return "the written file's steps do not read back";
    // These pointed into the first piece, which a later one may have replaced. The steps to
    // compare are in described_steps.
    first.steps = nullptr;
    first.step_count = 0;
    return compare_meaning(first, described_steps, binding, binding.steps, binding.skrib_name);
}

}  // namespace

// Gives an empty text when the file matches its source, otherwise a message on the first
// difference found. Any form other than single_key is checked as a table.
std::string check_written(std::span<const std::uint8_t> bytes, const key_source& source)
{
    return source.form == source_form::single_key ? check_single_key(bytes, source) : check_table(bytes, source);
}
