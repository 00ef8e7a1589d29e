// Decoding tables and single-key files: the text each decompiles to, the pools kept whole, the refusals, and that a decoded table gives back every byte.
#include "file_decode.h"

#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "key_set_writer.h"
#include "key_names.h"
#include "little_endian.h"
#include "source_parse.h"
#include "source_print.h"

namespace {

using namespace std::string_literals;

constexpr std::uint16_t f1 = 0x3B00, f9 = 0x4300, alt_c = 0x2E00, alt_f5 = 0x6C00, at_k = 0x250B, at_q = 0x1011;
constexpr std::uint16_t help = 10004, line_mark = 10024, begin_line = 10018, search = 10003;
constexpr std::uint16_t delete_key = 0x5300, down_arrow = 0x5000, return_key = 0x1C0D;

std::vector<std::uint8_t> as_bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

struct decoded {
    bool ok = false;
    key_source source;
    diagnostics found;
};

decoded table_of(const std::string& bytes)
{
    decoded d;
    d.ok = decode_table(as_bytes(bytes), d.source, d.found);
    return d;
}

decoded single_key_of(const std::string& text)
{
    decoded d;
    d.ok = decode_single_key(as_bytes(text), d.source, d.found);
    return d;
}

std::string only_error(const decoded& d)
{
    if (d.found.list.size() != 1 || d.found.errors != 1)
        return "not exactly one error";
    const diagnostic& e = d.found.list[0];
    return e.line == 0 && e.column == 0 ? e.message : "the error is not about the whole file";
}

// The text parses without an error, to a source that prints as the same text.
void expect_parsed_back(const std::string& text, source_form form, const std::string& what)
{
    key_source parsed;
    diagnostics found;
    EXPECT_TRUE(parse_source(text, form, parsed, found)) << what << ":\n" << text;
    for (const diagnostic& d : found.list)
        if (d.level == diagnostic_level::error)
            ADD_FAILURE() << what << ": line " << d.line << ":" << d.column << ": " << d.message;
    EXPECT_EQ(print_source(parsed), text) << what;
}

struct text_case {
    const char* what;
    std::string bytes;
    std::string text;
};

void expect_table_texts(const std::vector<text_case>& cases)
{
    for (const text_case& c : cases) {
        const decoded d = table_of(c.bytes);
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_TRUE(d.found.list.empty()) << c.what;
        EXPECT_EQ(print_source(d.source), c.text) << c.what;
        expect_parsed_back(c.text, source_form::table, c.what);
    }
}

key_set_image mixed_image()
{
    key_set_image image;
    const std::uint16_t steps = add_macro_steps(image, {begin_line, delete_key, delete_key, down_arrow});
    const std::uint16_t typed = add_macro_steps(image, {search, 'm', 'a', 'i', 'n', '(', return_key});
    const std::uint16_t odd_name = add_pool_text(image, "compile_project");
    const std::uint16_t even_name = add_pool_text(image, "ab");
    image.bindings = {
        {f1, 0, 0, 0, help},
        {at_k, 0x3062, 0, 0, line_mark},
        {alt_c, 0, 0, 0, 'A'},
        {f9, 0, 0, 0, 0x0127},
        {alt_f5, 0, 0, 1, steps},
        {at_q, 0x2166, 0, 1, typed},
        {f9, 0, 0, 2, odd_name},
        {f1, 0, 0, 2, even_name},
        {0x0062, 0, 0, 3, 7},
        {0, f1, 0, 1, 0x1000},
    };
    return image;
}

TEST(DecodeTable, RowsInFileOrderAsCompileLaysThemOut)
{
    const key_set_image image = mixed_image();
    const decoded d = table_of(key_set_bytes(image));
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.source.own_pool);
    EXPECT_TRUE(d.source.pool.empty());
    ASSERT_EQ(d.source.bindings.size(), image.bindings.size());
    for (std::size_t row = 0; row < image.bindings.size(); ++row) {
        const source_binding& b = d.source.bindings[row];
        const set_binding& in = image.bindings[row];
        EXPECT_EQ(b.keys, (std::array<std::uint16_t, 3>{in.key1, in.key2, in.key3})) << row;
        EXPECT_EQ(b.kind, in.kind) << row;
        EXPECT_EQ(b.value, in.value) << row;
        EXPECT_FALSE(b.at_pool) << row;
        EXPECT_EQ(b.line, 0) << row;
        EXPECT_EQ(b.repeat, row == 6 || row == 7) << row;
    }
    EXPECT_EQ(d.source.bindings[4].steps, (std::vector<std::uint16_t>{begin_line, delete_key, delete_key, down_arrow}));
    EXPECT_EQ(d.source.bindings[6].skrib_name, "compile_project");
    EXPECT_EQ(d.source.bindings[7].skrib_name, "ab");
    EXPECT_EQ(print_source(d.source), "tarvo-keyset 1\n"
                                      "bind f1 function help\n"
                                      "bind @k+'b' function line_mark\n"
                                      "bind #c character 'A'\n"
                                      "bind f9 character 0x0127\n"
                                      "bind #f5 macro begin_line delete delete down_arrow\n"
                                      "bind @q+'f' macro search \"main(\" return\n"
                                      "bind f9 also skrib \"compile_project\"\n"
                                      "bind f1 also skrib \"ab\"\n"
                                      "bind 0x0062 raw 0x0003 0x0007\n"
                                      "bind 0x0000+f1 raw 0x0001 0x1000\n");
    expect_parsed_back(print_source(d.source), source_form::table, "the mixed table");
}

key_set_image pool_image(std::vector<set_binding> bindings, std::vector<std::uint16_t> pool)
{
    key_set_image image;
    image.bindings = std::move(bindings);
    image.pool = std::move(pool);
    return image;
}

TEST(DecodeTable, PoolsLaidOutOtherwiseAreKeptWhole)
{
    expect_table_texts({
        {"a list shared by two bindings",
         key_set_bytes(pool_image({{f1, 0, 0, 1, 0}, {f9, 0, 0, 1, 0}}, {search, 0})),
         "tarvo-keyset 1\n"
         "pool 0x2713 0x0000\n"
         "bind f1 macro at 0x0000\n"
         "bind f9 macro at 0x0000\n"},
        {"a word before the first list, and a value just past the pool",
         key_set_bytes(pool_image({{f1, 0, 0, 1, 1}, {f9, 0, 0, 1, 3}}, {0x1234, search, 0})),
         "tarvo-keyset 1\n"
         "pool 0x1234 0x2713 0x0000\n"
         "bind f1 macro at 0x0001\n"
         "bind f9 raw 0x0001 0x0003\n"},
        {"a word after the last list", key_set_bytes(pool_image({{f1, 0, 0, 1, 0}}, {search, 0, 0})),
         "tarvo-keyset 1\n"
         "pool 0x2713 0x0000 0x0000\n"
         "bind f1 macro at 0x0000\n"},
        {"lists in another order than their bindings",
         key_set_bytes(pool_image({{f1, 0, 0, 1, 2}, {f9, 0, 0, 2, 0}}, {0x6261, 0, search, 0})),
         "tarvo-keyset 1\n"
         "pool 0x6261 0x0000 0x2713 0x0000\n"
         "bind f1 macro at 0x0002\n"
         "bind f9 skrib at 0x0000\n"},
        {"a list the pool does not end", key_set_bytes(pool_image({{f1, 0, 0, 1, 0}}, {search})),
         "tarvo-keyset 1\n"
         "pool 0x2713\n"
         "bind f1 macro at 0x0000\n"},
        {"a name whose pad byte is not zero", key_set_bytes(pool_image({{f1, 0, 0, 2, 0}}, {0x6261, 0x5A00})),
         "tarvo-keyset 1\n"
         "pool 0x6261 0x5A00\n"
         "bind f1 skrib at 0x0000\n"},
        {"a name the pool does not end", key_set_bytes(pool_image({{f1, 0, 0, 2, 0}}, {0x6261})),
         "tarvo-keyset 1\n"
         "pool 0x6261\n"
         "bind f1 skrib at 0x0000\n"},
        {"an empty name with a byte after its zero", key_set_bytes(pool_image({{f1, 0, 0, 2, 0}}, {0x4100})),
         "tarvo-keyset 1\n"
         "pool 0x4100\n"
         "bind f1 skrib at 0x0000\n"},
        {"words no binding reaches", key_set_bytes(pool_image({{f1, 0, 0, 0, help}}, {0x1234})),
         "tarvo-keyset 1\n"
         "pool 0x1234\n"
         "bind f1 function help\n"},
        {"thirteen words: a second pool line",
         key_set_bytes(pool_image({{f1, 0, 0, 1, 12}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0})),
         "tarvo-keyset 1\n"
         "pool 0x0001 0x0002 0x0003 0x0004 0x0005 0x0006 0x0007 0x0008 0x0009 0x000A 0x000B 0x000C\n"
         "pool 0x0000\n"
         "bind f1 macro at 0x000C\n"},
    });
}

TEST(DecodeTable, PoolsAsCompileLaysThemOut)
{
    expect_table_texts({
        {"an empty list", key_set_bytes(pool_image({{f1, 0, 0, 1, 0}}, {0})), "tarvo-keyset 1\nbind f1 macro\n"},
        {"an empty name", key_set_bytes(pool_image({{f1, 0, 0, 2, 0}}, {0})), "tarvo-keyset 1\nbind f1 skrib \"\"\n"},
        {"a name of one byte", key_set_bytes(pool_image({{f1, 0, 0, 2, 0}}, {0x0061})),
         "tarvo-keyset 1\nbind f1 skrib \"a\"\n"},
        {"no pool at all", key_set_bytes(pool_image({{f1, 0, 0, 1, 0}, {f9, 0, 0, 2, 0}}, {})),
         "tarvo-keyset 1\nbind f1 raw 0x0001 0x0000\nbind f9 raw 0x0002 0x0000\n"},
        {"no binding at all", key_set_bytes(pool_image({}, {})), "tarvo-keyset 1\n"},
        {"a list and a name between values outside the pool",
         key_set_bytes(pool_image({{f1, 0, 0, 1, 900}, {f1, 0, 0, 1, 0}, {f9, 0, 0, 7, 1}, {f9, 0, 0, 2, 5}},
                                  {0x1E61, 0x0300, 0x00E0, 0x273B, 0, 0x7A78, 0})),
         "tarvo-keyset 1\n"
         "bind f1 raw 0x0001 0x0384\n"
         "bind f1 also macro 'a' 0x0300 \"\\xE0\" strip_highbit\n"
         "bind f9 raw 0x0007 0x0001\n"
         "bind f9 also skrib \"xz\"\n"},
    });
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

TEST(DecodeTable, HeaderAndTheBytesAfterThePool)
{
    key_set_image image = pool_image({{f1, 0, 0, 0, help}}, {});
    const std::string header_bytes = "Ta\"\\'\x00\xFF"s;
    std::copy(header_bytes.begin(), header_bytes.end(), image.header_block.begin());
    const std::string short_header = key_set_bytes(image);
    image.header_block[87] = 0x7E;
    const std::string header_line = "header \"Ta\\\"\\\\'\\x00\\xFF";
    const std::string empty_table = key_set_bytes(pool_image({}, {}));
    expect_table_texts({
        {"trailing zero bytes of the header left out", short_header,
         "tarvo-keyset 1\n" + header_line + "\"\nbind f1 function help\n"},
        {"a header byte at its very end", key_set_bytes(image),
         "tarvo-keyset 1\n" + header_line + repeated("\\x00", 80) + "~\"\nbind f1 function help\n"},
        {"bytes after the pool", short_header + "\x1A\n\"\\'",
         "tarvo-keyset 1\n" + header_line + "\"\nbind f1 function help\ntail \"\\x1A\\x0A\\\"\\\\'\"\n"},
        {"a tail of 33 zero bytes: 32 a line", empty_table + std::string(33, '\0'),
         "tarvo-keyset 1\ntail \"" + repeated("\\x00", 32) + "\"\ntail \"\\x00\"\n"},
        {"a tail after a pool", key_set_bytes(pool_image({{f1, 0, 0, 1, 0}}, {search, 0})) + "x",
         "tarvo-keyset 1\nbind f1 macro search\ntail \"x\"\n"},
    });
}

TEST(DecodeTable, CutShortInsideItsCounts)
{
    const std::string whole = key_set_bytes(pool_image({{f1, 0, 0, 1, 0}, {f9, 0, 0, 0, help}}, {search, search, 0}));
    ASSERT_EQ(whole.size(), 94u + 20 + 6);
    struct row {
        std::size_t size;
        std::string text;
    };
    const std::vector<row> rows = {
        // The pool's last word lost: the list reads as ended by a zero.
        {118, "tarvo-keyset 1\nbind f1 macro search search\nbind f9 function help\n"},
        // Half of the first pool word: its high byte reads as zero.
        {115, "tarvo-keyset 1\npool 0x0013 0x0000 0x0000\nbind f1 macro at 0x0000\nbind f9 function help\n"},
        {104, "tarvo-keyset 1\npool 0x0000 0x0000 0x0000\nbind f1 macro at 0x0000\nbind 0x0000 character '\\x00'\n"},
        {6, "tarvo-keyset 1\n"
            "pool 0x0000 0x0000 0x0000\n"
            "bind 0x0000 character '\\x00'\n"
            "bind 0x0000 also character '\\x00'\n"},
    };
    for (const row& r : rows) {
        const decoded d = table_of(whole.substr(0, r.size));
        ASSERT_TRUE(d.ok) << r.size;
        ASSERT_EQ(d.found.list.size(), 1u) << r.size;
        EXPECT_EQ(d.found.errors, 0u) << r.size;
        const diagnostic& warning = d.found.list[0];
        EXPECT_EQ(warning.level, diagnostic_level::warning);
        EXPECT_EQ(warning.line, 0);
        EXPECT_EQ(warning.message, "the table is cut short: " + std::to_string(whole.size() - r.size) +
                                       " bytes of its counted data are missing and read as zero");
        EXPECT_TRUE(d.source.tail.empty()) << r.size;
        EXPECT_EQ(print_source(d.source), r.text) << r.size;
        expect_parsed_back(r.text, source_form::table, std::to_string(r.size));
    }
}

TEST(DecodeTable, RefusesWhatBindlistCannotLoad)
{
    const auto with_counts = [](std::uint16_t version, std::uint16_t last_binding, std::uint16_t last_pool_word) {
        std::string bytes(94, '\0');
        const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        put_le16(out, 0, version);
        put_le16(out, 2, last_binding);
        put_le16(out, 4, last_pool_word);
        return bytes + std::string(15200, '\0');
    };
    const std::string big = key_set_bytes(pool_image({}, {}));
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"", "not a key set table that bindlist can read (its first word is 0, not 310)"},
        {"\x36", "not a key set table that bindlist can read (its first word is 54, not 310)"},
        {with_counts(311, 0, 0), "not a key set table that bindlist can read (its first word is 311, not 310)"},
        {with_counts(310, 500, 0),
         "not a key set table that bindlist can read (its last binding index is 500, outside -1 to 499)"},
        {with_counts(310, 0xFFFE, 0),
         "not a key set table that bindlist can read (its last binding index is -2, outside -1 to 499)"},
        {with_counts(310, 499, 5050),
         "not a key set table that bindlist can read (its last pool word index is 5050, outside -1 to 5049)"},
        {big + std::string(max_input_bytes + 1 - big.size(), '\0'), "a table is at most 1 MiB"},
    };
    for (const auto& c : cases) {
        const decoded d = table_of(c.bytes);
        EXPECT_FALSE(d.ok) << c.error;
        EXPECT_EQ(only_error(d), c.error);
    }
    // The largest counts, and a file of exactly 1 MiB, load.
    EXPECT_TRUE(table_of(with_counts(310, 499, 5049)).ok);
    EXPECT_TRUE(table_of(big + std::string(max_input_bytes - big.size(), '\0')).ok);
}

TEST(DecodeSingleKey, NumbersAsBindlistReadsThem)
{
    const std::vector<text_case> cases = {
        {"a function, CR LF", single_key_text({15104, 0, 0, 0, help}, "\r\n"),
         "tarvo-single-key 1\nbind f1 function help\n"},
        {"a character of a key with no name", single_key_text({12386, 0, 0, 0, 0x41}),
         "tarvo-single-key 1\nbind 'b' character 'A'\n"},
        {"a macro ended by its 0, words as signed numbers",
         single_key_text({15104, 0, 0, 1, 0, begin_line, 21248, -7840, 0, 99}),
         "tarvo-single-key 1\nbind f1 macro begin_line delete 0xE160\n"},
        {"the fifth number of a macro kept", single_key_text({0, 15104, 0, 1, 7, 109, 97, 0}),
         "tarvo-single-key 1\nbind 0x0000+f1 macro unused 0x0007 \"ma\"\n"},
        {"a list ended by the end of the file", "15104 0 0 1 0 10018",
         "tarvo-single-key 1\nbind f1 macro begin_line\n"},
        {"a list ended by text that is no number", "15104 0 0 1 0 10018 x 21248 0",
         "tarvo-single-key 1\nbind f1 macro begin_line\n"},
        {"a list ended by byte 26", "15104 0 0 1 0 10018\x1a 21248 0",
         "tarvo-single-key 1\nbind f1 macro begin_line\n"},
        {"an empty list", "15104 0 0 1 0 0", "tarvo-single-key 1\nbind f1 macro\n"},
        {"a recorded macro", single_key_text({15104, 17152, 0, 3, 65535, 104, 105, search, 0}),
         "tarvo-single-key 1\nbind f1+f9 recorded unused 0xFFFF \"hi\" search\n"},
        {"kind 2 has no pool", single_key_text({15104, 0, 0, 2, 5}), "tarvo-single-key 1\nbind f1 raw 0x0002 0x0005\n"},
        {"any other kind", single_key_text({15104, 0, 0, -1, 65536 + 3, 10018, 0}),
         "tarvo-single-key 1\nbind f1 raw 0xFFFF 0x0003\n"},
        {"numbers of any length and sign", "+15104 00 -65536 0 75539",
         "tarvo-single-key 1\nbind f1 function search\n"},
    };
    for (const text_case& c : cases) {
        const decoded d = single_key_of(c.bytes);
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_TRUE(d.found.list.empty()) << c.what;
        ASSERT_EQ(d.source.bindings.size(), 1u) << c.what;
        EXPECT_EQ(print_source(d.source), c.text) << c.what;
        expect_parsed_back(c.text, source_form::single_key, c.what);
    }
    // The fifth number is the value word of every kind.
    const decoded macro = single_key_of("15104 0 0 1 7 10018 0");
    EXPECT_EQ(macro.source.bindings[0].value, 7);
    EXPECT_EQ(macro.source.bindings[0].kind, 1);
}

TEST(DecodeSingleKey, RefusesFilesWithoutTheirFiveNumbers)
{
    const std::string short_file = "not a single-key file: its five leading numbers are missing";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", short_file},
        {"15104 0 0 0", short_file},
        {"15104 0 x 0 10003", short_file},
        {"15104 0 0 0\x1a 10003", short_file},
        {"15104 0 0 0 10003" + std::string(max_input_bytes, ' '), "a single-key file is at most 1 MiB"},
    };
    for (const auto& c : cases) {
        const decoded d = single_key_of(c.text);
        EXPECT_FALSE(d.ok) << c.text.substr(0, 20);
        EXPECT_EQ(only_error(d), c.error) << c.text.substr(0, 20);
    }
    EXPECT_TRUE(single_key_of("15104 0 0 0 10003" + std::string(max_input_bytes - 17, ' ')).ok);
}

// ---- Generated and hostile tables: decode keeps every byte, and the text stays plain.

// The bytes a decoded table stands for, laid out again from the source alone:
// the pool as compile lays it out, or else the source's own.
std::string laid_out_again(const key_source& source)
{
    key_set_image image;
    image.header_block = source.header;
    if (source.own_pool)
        image.pool = source.pool;
    for (const source_binding& b : source.bindings) {
        std::uint16_t value = b.value;
        if ((b.form == entry_form::macro || b.form == entry_form::skrib) && !b.at_pool) {
            EXPECT_FALSE(source.own_pool);
            value = b.form == entry_form::macro ? add_macro_steps(image, b.steps) : add_pool_text(image, b.skrib_name);
            EXPECT_EQ(value, b.value) << "a list decoded from another place than its binding's";
        }
        image.bindings.push_back({b.keys[0], b.keys[1], b.keys[2], b.kind, value});
    }
    return key_set_bytes(image) + std::string(source.tail.begin(), source.tail.end());
}

// Only printable ASCII and line ends; every line ended, none over the limit,
// and the lines of a binding about as wide as the wrap keeps them.
void expect_plain_text(const std::string& text, const std::string& what)
{
    ASSERT_FALSE(text.empty()) << what;
    EXPECT_EQ(text.back(), '\n') << what;
    std::size_t line_start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            const std::string_view line(text.data() + line_start, at - line_start);
            EXPECT_LE(line.size(), max_source_line) << what;
            if (line.starts_with("bind ") || line.starts_with("  then ")) {
                EXPECT_LE(line.size(), 110u) << what << ": " << line;
            }
            line_start = at + 1;
        } else if (byte < 0x20 || byte > 0x7E) {
            ADD_FAILURE() << what << ": byte " << int{byte} << " at " << at;
            return;
        }
    }
}

struct generator {
    std::mt19937 random{20270103};

    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); }
    std::uint16_t any_word() { return static_cast<std::uint16_t>(below(0x10000)); }
    bool one_in(std::size_t n) { return below(n) == 0; }

    // Named keys, US keys, no key, and any word at all.
    std::uint16_t key()
    {
        switch (below(4)) {
        case 0:
            return 0;
        case 1:
            return key_names[below(key_name_count)].code;
        case 2:
            return static_cast<std::uint16_t>(0x20 + below(0x5F)) | static_cast<std::uint16_t>(any_word() & 0xFF00);
        default:
            return any_word();
        }
    }

    std::uint16_t step()
    {
        switch (below(5)) {
        case 0:
            return static_cast<std::uint16_t>(10000 + below(241));
        case 1:
            return key_names[below(key_name_count)].code;
        case 2:
            return static_cast<std::uint16_t>(1 + below(0xFF));
        case 3:
            return static_cast<std::uint16_t>(0x20 + below(0x5F)) | static_cast<std::uint16_t>(any_word() & 0xFF00);
        default:
            return static_cast<std::uint16_t>(1 + below(0xFFFF));
        }
    }

    std::size_t length() { return one_in(10) ? below(400) : below(12); }

    // A table as compile would lay it out, then sometimes disturbed.
    std::string laid_out_table()
    {
        key_set_image image;
        const std::size_t rows = one_in(20) ? below(501) : below(30);
        for (std::size_t row = 0; row < rows; ++row) {
            set_binding b{key(), key(), key(), 0, 0};
            if (row > 0 && one_in(8)) {
                const set_binding& earlier = image.bindings[below(row)];
                b.key1 = earlier.key1, b.key2 = earlier.key2, b.key3 = earlier.key3;
            }
            switch (below(6)) {
            case 0:
                b.value = static_cast<std::uint16_t>(10000 + below(241));
                break;
            case 1:
                b.value = any_word();
                break;
            case 2:
            case 3: {
                std::vector<std::uint16_t> steps(length());
                for (std::uint16_t& word : steps)
                    word = step();
                if (image.pool.size() + steps.size() + 1 > max_pool_words)
                    continue;
                b.kind = 1;
                b.value = add_macro_steps(image, steps);
                break;
            }
            case 4: {
                std::string name(length(), 'x');
                for (char& byte : name)
                    byte = static_cast<char>(1 + below(255));
                if (image.pool.size() + name.size() / 2 + 1 > max_pool_words)
                    continue;
                b.kind = 2;
                b.value = add_pool_text(image, name);
                break;
            }
            default:
                b.kind = one_in(2) ? static_cast<std::uint16_t>(1 + below(2)) : any_word();
                b.value = static_cast<std::uint16_t>(max_pool_words + below(0x10000 - max_pool_words));
                break;
            }
            image.bindings.push_back(b);
        }
        if (one_in(3))
            for (std::uint8_t& byte : image.header_block)
                byte = one_in(3) ? static_cast<std::uint8_t>(below(256)) : 0;
        disturb(image);
        return key_set_bytes(image) + tail();
    }

    // A list shared, a word put before or after the lists, two places swapped, a word changed.
    void disturb(key_set_image& image)
    {
        if (image.bindings.empty() || !one_in(3))
            return;
        set_binding& b = image.bindings[below(image.bindings.size())];
        set_binding& other = image.bindings[below(image.bindings.size())];
        switch (below(5)) {
        case 0:
            b.value = other.value;
            break;
        case 1:
            image.pool.insert(image.pool.begin(), any_word());
            for (set_binding& shifted : image.bindings)
                if (shifted.kind == 1 || shifted.kind == 2)
                    ++shifted.value;
            break;
        case 2:
            image.pool.push_back(any_word());
            break;
        case 3:
            std::swap(b.value, other.value);
            break;
        default:
            if (!image.pool.empty())
                image.pool[below(image.pool.size())] = any_word();
            break;
        }
        if (image.pool.size() > max_pool_words)
            image.pool.resize(max_pool_words);
    }

    std::string tail()
    {
        std::string bytes(one_in(2) ? 0 : below(300), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(below(256));
        return bytes;
    }

    // Any bytes at all behind the version word and two counts that fit;
    // rows of kinds 1 and 2 pointing into the pool often enough to matter.
    std::string hostile_table()
    {
        const std::size_t rows = one_in(10) ? below(501) : below(40);
        const std::size_t words = one_in(10) ? below(max_pool_words + 1) : below(60);
        std::string bytes(bindings_offset + rows * binding_size + words * 2, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(one_in(3) ? 0 : below(256));
        const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        put_le16(out, 0, set_version);
        put_le16(out, 2, static_cast<std::uint16_t>(rows - 1));
        put_le16(out, 4, static_cast<std::uint16_t>(words - 1));
        for (std::size_t row = 0; row < rows; ++row) {
            const std::size_t at = bindings_offset + row * binding_size;
            if (!one_in(4))
                put_le16(out, at + 6, static_cast<std::uint16_t>(below(4)));
            if (words > 0 && one_in(2))
                put_le16(out, at + 8, static_cast<std::uint16_t>(below(words)));
        }
        return bytes + tail();
    }
};

void expect_decompiled_exactly(const std::string& bytes, const std::string& what)
{
    const decoded d = table_of(bytes);
    ASSERT_TRUE(d.ok) << what;
    ASSERT_EQ(d.found.errors, 0u) << what;
    const std::size_t rows = static_cast<std::size_t>(static_cast<std::int16_t>(le16_at(as_bytes(bytes), 2)) + 1);
    const std::size_t words = static_cast<std::size_t>(static_cast<std::int16_t>(le16_at(as_bytes(bytes), 4)) + 1);
    std::string expected = bytes;
    const std::size_t counted = bindings_offset + rows * binding_size + words * 2;
    if (expected.size() < counted)
        expected.resize(counted, '\0');
    EXPECT_EQ(d.found.list.size(), bytes.size() < counted ? 1u : 0u) << what;
    EXPECT_TRUE(laid_out_again(d.source) == expected) << what;

    const std::string text = print_source(d.source);
    expect_plain_text(text, what);
    const decoded again = table_of(bytes);
    EXPECT_EQ(print_source(again.source), text) << what << ": not the same text twice";
    expect_parsed_back(text, source_form::table, what);
}

TEST(Decompile, GeneratedAndHostileTablesKeepEveryByteInPlainText)
{
    generator g;
    for (int round = 0; round < 1500; ++round) {
        const bool hostile = round % 2 == 1;
        std::string bytes = hostile ? g.hostile_table() : g.laid_out_table();
        if (g.one_in(8))
            bytes.resize(g.below(bytes.size() + 1));
        if (bytes.size() < 2)
            continue;
        expect_decompiled_exactly(bytes, (hostile ? "hostile table " : "laid-out table ") + std::to_string(round));
        if (testing::Test::HasFailure())
            return;
    }
}

TEST(Decompile, TablesAtCapacity)
{
    // One list filling the pool with bytes that each need an escape, then
    // one name doing the same: the widest lines decompile writes.
    key_set_image image;
    image.bindings.assign(max_bindings, {f1, 0, 0, 0, help});
    image.bindings[0] = {f1, f9, f1, 1, add_macro_steps(image, std::vector<std::uint16_t>(max_pool_words - 1, 0xFF))};
    expect_decompiled_exactly(key_set_bytes(image), "a list of 5049 escaped bytes");
    image.pool.clear();
    image.bindings[0] = {f1, f9, f1, 2, add_pool_text(image, std::string(2 * max_pool_words - 2, '\x7F'))};
    const std::string bytes = key_set_bytes(image);
    expect_decompiled_exactly(bytes, "a name of 10098 escaped bytes");
    expect_decompiled_exactly(bytes + std::string(max_input_bytes - bytes.size(), '\x01'), "a tail up to 1 MiB");
}

TEST(Decompile, GeneratedSingleKeyFilesInPlainText)
{
    generator g;
    const char* const blanks[] = {"\r\n", "\n", " ", "\t", "\r\n\r\n"};
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        const std::size_t numbers = 5 + (g.one_in(4) ? g.below(600) : g.below(10));
        for (std::size_t i = 0; i < numbers; ++i) {
            long long number = i == 3 && !g.one_in(4) ? static_cast<long long>(g.below(4)) : i < 3 ? g.key() : g.step();
            if (g.one_in(3))
                number -= 65536;
            if (i >= 5 && g.one_in(40))
                number = 0;
            const char* sign = number >= 0 && g.one_in(10) ? "+" : "";
            text += sign + std::to_string(number) + blanks[g.below(std::size(blanks))];
        }
        if (g.one_in(5))
            text += g.one_in(2) ? "\x1a" "17" : "end";
        const std::string what = "single-key file " + std::to_string(round);
        const decoded d = single_key_of(text);
        ASSERT_TRUE(d.ok) << what;
        const std::string printed = print_source(d.source);
        expect_plain_text(printed, what);
        expect_parsed_back(printed, source_form::single_key, what);
        if (testing::Test::HasFailure())
            return;
    }
}

}  // namespace
