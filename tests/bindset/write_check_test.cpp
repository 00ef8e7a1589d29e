// The check of every write: what encode writes passes; a changed byte, or a source the file cannot mean, is refused.
#include "write_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "binding_description.h"
#include "diagnostics.h"
#include "file_decode.h"
#include "file_encode.h"
#include "key_names.h"
#include "little_endian.h"
#include "source_parse.h"
#include "source_fixtures.h"
#include "source_print.h"

namespace {

constexpr std::uint16_t f1 = 0x3B00;
constexpr std::uint16_t f7 = 0x4100;
constexpr std::uint16_t alt_c = 0x2E00;
constexpr std::uint16_t ctrl_home = 0x7700;
constexpr std::uint16_t again = 10000;   // a function
constexpr std::uint16_t both = 0x273B;   // ';' with its scan code, and a function code
constexpr std::uint16_t ctrl_2 = 0x0300; // a keystroke that types nothing

// Steps of every sort a table holds: functions, keys, typed text, words
// with a scan code, a run cut by a 0 byte, Ctrl+2 and words at both ends.
const std::vector<std::uint16_t> mixed_steps = {again, 'a',    ctrl_2, 0x3062, f1,     ctrl_2,    both,
                                                0x0200, 'z', 0x00E0, 0x000A, 0xFFFF, ctrl_home, 10240};

std::vector<std::pair<const char*, key_source>> tables()
{
    std::vector<std::pair<const char*, key_source>> cases;
    cases.emplace_back("empty table", key_source{});

    key_source rows;
    rows.header[0] = 1;
    rows.header[87] = 0xFF;
    rows.bindings = {
        make({f1, 0, 0}, entry_form::function, 0, again),
        make({alt_c, 0x3062, 0}, entry_form::character, 0, 0x0041),
        make({f7, f7, f7}, entry_form::character, 0, 0xFF00),
        make({0xFFFF, 0, 0}, entry_form::raw, 0xFFFF, 0xFFFF),
        make({0x0001, 0, 0}, entry_form::raw, bind_macro, 4000),
        make({f1, 0, 0}, entry_form::function, 0, 10240),
    };
    rows.bindings.back().repeat = true;
    rows.tail = {0, 0x1A, 0xFF};
    cases.emplace_back("functions, characters, raw rows, a repeat, header and tail", rows);

    key_source pooled;
    pooled.bindings = {macro(f1, mixed_steps), skrib(f7, "odd"), macro(alt_c, {}), skrib(0x0E08, ""),
                       skrib(0x011B, std::string("\x01\xFF\x7F\x80", 4)), macro(0x1C0D, {'x'})};
    cases.emplace_back("canonical pool", pooled);

    key_source own;
    own.own_pool = true;
    // A list shared by two macros, a gap, a name, words no binding reaches,
    // and a name and a list that run into the end of the pool.
    own.pool = {again, 'a', 0, 0xBEEF, 0x6261, 0x0063, 0x1234, 0x4443, 0x4645, 'q', f1};
    own.bindings = {at_pool(macro(f1, {}), 0), at_pool(macro(f7, {}), 0),   at_pool(skrib(alt_c, ""), 4),
                    at_pool(skrib(0x3062, ""), 7), at_pool(macro(0x011B, {}), 9), at_pool(macro(0x0E08, {}), 2),
                    make({0x1C0D, 0, 0}, entry_form::function, 0, 10001)};
    own.tail = {9};
    cases.emplace_back("own pool", own);

    key_source full;
    for (int i = 0; i < max_bindings - 1; ++i)
        full.bindings.push_back(make({static_cast<std::uint16_t>(0x3B00 + i), 0, 0}, entry_form::function, 0, again));
    full.bindings.push_back(macro(f7, std::vector<std::uint16_t>(max_pool_words - 1, 'a')));
    cases.emplace_back("table at capacity", full);

    // The loader reads no further than its read of a table at capacity: the
    // tail is checked from the bytes themselves.
    key_source long_tail = pooled;
    long_tail.tail.assign(2 * max_set_read, 0x5A);
    cases.emplace_back("a tail past the loader's read", long_tail);
    return cases;
}

std::vector<std::pair<const char*, key_source>> single_keys()
{
    const std::pair<const char*, source_binding> bindings[] = {
        {"function, key above 32767", make({57354, 0, 0}, entry_form::function, 0, 10221)},
        {"character", make({alt_c, f1, 0xFFFF}, entry_form::character, 0, 0x0061)},
        {"macro", macro(24576, mixed_steps)},
        {"recorded", macro(24832, mixed_steps, entry_form::recorded)},
        {"empty recorded", macro(24832, {}, entry_form::recorded)},
        {"raw SKRIB row", make({7936, 0, 0}, entry_form::raw, bind_skrib, 0)},
        {"raw unknown kind", make({7936, 0, 0}, entry_form::raw, 0x8000, 0x7FFF)},
        // More steps than one piece of the walk holds: a run that goes on
        // across pieces, and functions past the first piece.
        {"long run", macro(f1, std::vector<std::uint16_t>(2 * piece_keystroke_bytes + 7, 'k'))},
        {"many functions", macro(f1, std::vector<std::uint16_t>(piece_steps + 3, again), entry_form::recorded)},
    };
    std::vector<std::pair<const char*, key_source>> cases;
    for (const auto& [what, binding] : bindings) {
        key_source source;
        source.form = source_form::single_key;
        source.bindings = {binding};
        cases.emplace_back(what, source);
    }
    source_binding fifth = macro(f1, {'a'});
    fifth.value = 0xFFFF;
    cases.back().second.bindings = {fifth};
    cases.back().first = "macro keeping its fifth number";
    return cases;
}

TEST(WriteCheck, AcceptsWhatEncodeWrites)
{
    for (const auto& group : {tables(), single_keys()}) {
        for (const auto& [what, source] : group) {
            SCOPED_TRACE(what);
            EXPECT_EQ(check_written(encode_source(source), source), "");
        }
    }
}

// The check reads the source's steps by its own rules: for every word there
// is, in both kinds of macro, they say what the table core's walk says.
TEST(WriteCheck, ReadsEveryStepWordAsTheDescriptionDoes)
{
    std::vector<std::uint16_t> every_word;
    for (unsigned word = 1; word <= 0xFFFF; ++word)
        every_word.push_back(static_cast<std::uint16_t>(word));
    for (const entry_form form : {entry_form::macro, entry_form::recorded}) {
        key_source single;
        single.form = source_form::single_key;
        single.bindings = {macro(f1, every_word, form)};
        EXPECT_EQ(check_written(encode_source(single), single), "");
    }
    for (std::size_t first = 0; first < every_word.size(); first += max_pool_words - 1) {
        const std::size_t last = std::min(every_word.size(), first + max_pool_words - 1);
        key_source table;
        table.bindings = {macro(f1, {every_word.begin() + first, every_word.begin() + last})};
        EXPECT_EQ(check_written(encode_source(table), table), "") << "from word " << first + 1;
    }
}

// Every byte of a table is a count, header, row, pool or tail byte that the
// source says; a single-key file is its numbers and their line ends.
TEST(WriteCheck, RefusesAnyOneChangedByte)
{
    for (const auto& group : {tables(), single_keys()}) {
        for (const auto& [what, source] : group) {
            SCOPED_TRACE(what);
            const std::vector<std::uint8_t> written = encode_source(source);
            // The large cases have the same bytes throughout: their first
            // hundred and their last stand for the rest.
            for (std::size_t at = 0; at < written.size(); ++at) {
                if (written.size() > 4000 && at > 100 && at + 100 < written.size())
                    continue;
                for (const std::uint8_t flip : {0x01, 0x80}) {
                    std::vector<std::uint8_t> changed = written;
                    changed[at] ^= flip;
                    EXPECT_NE(check_written(changed, source), "") << "byte " << at << " ^ " << int(flip);
                }
            }
            std::vector<std::uint8_t> longer = written;
            longer.push_back(source.form == source_form::table ? 0 : '\n');
            EXPECT_NE(check_written(longer, source), "");
            if (!written.empty()) {
                EXPECT_NE(check_written({written.data(), written.size() - 1}, source), "");
            }
        }
    }
}

TEST(WriteCheck, SaysWhatFirstDiffers)
{
    key_source table;
    table.bindings = {make({f1, 0, 0}, entry_form::function, 0, again), macro(alt_c, {'a', 0x3062}),
                      skrib(f7, "ab")};
    table.tail = {7};
    const std::vector<std::uint8_t> written = encode_source(table);
    // The rows start at byte 94, the pool at 124: 'a' 0x3062 0, then "ab" and its zero word.
    struct changed {
        std::size_t at;
        std::uint8_t to;
        const char* message;
    };
    const changed cases[] = {
        {0, 0x37, "the written table does not load: Incompatible Key file"},
        {2, 0x01, "the number of bindings reads back as 2, the source says 3"},
        {4, 0x05, "the number of pool words reads back as 6, the source says 5"},
        {6 + 9, 0x42, "header byte 9 reads back as 0x0042, the source says 0x0000"},
        {94 + 1, 0x3C, "binding 1 (\"f1\"): key1 reads back as 0x3C00, the source says 0x3B00"},
        {104 + 8, 0x01, "binding 2 (\"#c\"): value reads back as 0x0001, the source says 0x0000"},
        {114 + 6, 0x01, "binding 3 (\"f7\"): kind reads back as 0x0001, the source says 0x0002"},
        {124 + 3, 0x00, "pool word 1 reads back as 0x0062, the source says 0x3062"},
        {124 + 7, 0x63, "pool word 3 reads back as 0x6361, the source says 0x6261"},
        {134, 0x08, "tail byte 0 reads back as 0x0008, the source says 0x0007"},
    };
    for (const changed& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::uint8_t> bytes = written;
        bytes.at(c.at) = c.to;
        EXPECT_EQ(check_written(bytes, table), c.message);
    }
    EXPECT_EQ(check_written({written.data(), 130}, table), "the table is cut short at byte 130 of 134");
    std::vector<std::uint8_t> longer = written;
    longer.push_back(0);
    EXPECT_EQ(check_written(longer, table), "the tail reads back as 2 bytes, the source says 1 bytes");

    key_source single;
    single.form = source_form::single_key;
    single.bindings = {macro(57354, {'a', again})};
    const std::pair<std::string, const char*> texts[] = {
        {"-8182\r\n0\r\n0\r\n1\r\n0\r\n97\r\n10000\r\n0\r\n", ""},
        {"-8182\r\n0\r\n0\r\n1\r\n0\r\n98\r\n10000\r\n0\r\n",
         "number 6 reads back as 0x0062, the source says 0x0061"},
        {"57354\r\n0\r\n0\r\n1\r\n0\r\n97\r\n10000\r\n0\r\n", "line 1 is not a signed 16-bit number: \"57354\""},
        {"-8182\r\n0\r\n0\r\n1\r\n0\r\n97\r\n10000\r\n0\n", "line 8 has no CR LF at its end"},
        {"-8182\r\n0\r\n0\r\n1\r\n+0\r\n97\r\n10000\r\n0\r\n", "line 5 is not a signed 16-bit number: \"+0\""},
        {"-8182\r\n0\r\n0\r\n1\r\n0\r\n97\r\n10000\r\n", "the file reads back as 7 numbers, the source says 8 numbers"},
    };
    for (const auto& [text, message] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(check_written(std::vector<std::uint8_t>(text.begin(), text.end()), single), message);
    }
}

// Words that match are not enough: the file must also mean what the source
// form says, as the description reads it.
TEST(WriteCheck, RefusesASourceThatTheFileCannotMean)
{
    source_binding zero_step = macro(f1, {'a', 0, 'b'});
    source_binding zero_in_name = skrib(f1, std::string("a\0b", 3));
    const std::pair<source_binding, const char*> cases[] = {
        {make({f1, 0, 0}, entry_form::function, 0, 'a'),
         "its kind reads back as a character, the source says a function"},
        {make({f1, 0, 0}, entry_form::character, 0, again),
         "its kind reads back as a function, the source says a character"},
        {zero_step, "step 2 of the source is 0x0000, which ends the list"},
        {zero_in_name, "its name reads back as \"a\", the source says \"a\\x00b\""},
        {macro(f1, {'a'}, entry_form::recorded),
         "its kind reads back as an unknown kind, the source says a recorded macro"},
    };
    for (const auto& [binding, message] : cases) {
        SCOPED_TRACE(message);
        key_source source;
        source.bindings = {binding};
        EXPECT_EQ(check_written(encode_source(source), source), std::string("binding 1 (\"f1\"): ") + message);
    }

    key_source single;
    single.form = source_form::single_key;
    single.bindings = {zero_step};
    EXPECT_EQ(check_written(encode_source(single), single), "step 2 of the source is 0x0000, which ends the list");
    single.bindings = {make({f1, 0, 0}, entry_form::skrib, bind_skrib, 0)};
    single.bindings[0].skrib_name = "x";
    EXPECT_EQ(check_written(encode_source(single), single), "its name reads back as \"\", the source says \"x\"");
}

// A table checked after a larger one: the words its pool does not hold are
// not read from what the larger one left behind.
TEST(WriteCheck, ReadsOnlyTheWordsOfThePoolItChecks)
{
    key_source large;
    large.bindings = {macro(f1, {'a', 'b', 'c', 'd'})};
    ASSERT_EQ(check_written(encode_source(large), large), "");
    key_source small;
    small.own_pool = true;
    small.pool = {'x'};
    small.bindings = {at_pool(macro(f1, {}), 0), at_pool(skrib(f7, ""), 0)};
    EXPECT_EQ(check_written(encode_source(small), small), "");
}

struct generator {
    std::mt19937 random{310};

    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); }
    std::uint16_t any_word() { return static_cast<std::uint16_t>(below(0x10000)); }
    bool one_in(std::size_t n) { return below(n) == 0; }

    // Any bytes behind the version and two counts that fit, with kinds 0 to
    // 3 and values inside the pool often enough to share and overlap lists.
    std::vector<std::uint8_t> table_bytes()
    {
        const std::size_t rows = one_in(10) ? below(max_bindings + 1) : below(30);
        const std::size_t words = one_in(10) ? below(max_pool_words + 1) : below(50);
        const std::size_t tail = one_in(2) ? below(40) : 0;
        std::vector<std::uint8_t> bytes(bindings_offset + rows * binding_size + words * 2 + tail);
        for (std::uint8_t& byte : bytes)
            byte = one_in(3) ? 0 : static_cast<std::uint8_t>(below(256));
        put_le16(bytes, 0, set_version);
        put_le16(bytes, 2, static_cast<std::uint16_t>(rows - 1));
        put_le16(bytes, 4, static_cast<std::uint16_t>(words - 1));
        for (std::size_t row = 0; row < rows; ++row) {
            const std::size_t at = bindings_offset + row * binding_size;
            if (!one_in(4))
                put_le16(bytes, at + 6, static_cast<std::uint16_t>(below(4)));
            if (words > 0 && one_in(2))
                put_le16(bytes, at + 8, static_cast<std::uint16_t>(below(words)));
        }
        return bytes;
    }

    // A source of names alone, as a person writes one: its pool is laid out by compile.
    key_source laid_out_source()
    {
        key_source source;
        std::size_t pool_words = 0;
        const std::size_t rows = below(40);
        for (std::size_t row = 0; row < rows; ++row) {
            const std::uint16_t key = key_names[below(key_name_count)].code;
            std::vector<std::uint16_t> steps(below(20));
            for (std::uint16_t& step : steps)
                step = static_cast<std::uint16_t>(1 + below(0xFFFF));
            std::string name(below(20), 'x');
            for (char& byte : name)
                byte = static_cast<char>(1 + below(255));
            switch (below(4)) {
            case 0:
                source.bindings.push_back(make({key, 0, 0}, entry_form::function, 0,
                                               static_cast<std::uint16_t>(10000 + below(241))));
                break;
            case 1:
                source.bindings.push_back(make({key, key, 0}, entry_form::character, 0, 'a'));
                break;
            case 2:
                pool_words += steps.size() + 1;
                source.bindings.push_back(macro(key, steps));
                break;
            default:
                pool_words += name.size() / 2 + 1;
                source.bindings.push_back(skrib(key, name));
                break;
            }
        }
        EXPECT_LE(pool_words, std::size_t{max_pool_words});
        return source;
    }
};

// Whatever a table holds, decoded, encoded again and checked: the same
// bytes, found sound; and so for the source its decompile prints.
TEST(WriteCheck, PassesEveryTableDecodedAndItsDecompiledSource)
{
    generator g;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<std::uint8_t> bytes = g.table_bytes();
        key_source decoded;
        diagnostics found;
        ASSERT_TRUE(decode_table(bytes, decoded, found));
        const std::vector<std::uint8_t> written = encode_source(decoded);
        ASSERT_EQ(written, bytes);
        ASSERT_EQ(check_written(written, decoded), "");

        key_source parsed;
        ASSERT_TRUE(parse_source(print_source(decoded), source_form::table, parsed, found));
        ASSERT_EQ(encode_source(parsed), bytes);
        ASSERT_EQ(check_written(bytes, parsed), "");
    }
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("source " + std::to_string(round));
        const key_source source = g.laid_out_source();
        const std::vector<std::uint8_t> written = encode_source(source);
        ASSERT_EQ(check_written(written, source), "");
        key_source decoded;
        diagnostics found;
        ASSERT_TRUE(decode_table(written, decoded, found));
        EXPECT_FALSE(decoded.own_pool);
        ASSERT_EQ(check_written(written, decoded), "");
    }
}

}  // namespace
