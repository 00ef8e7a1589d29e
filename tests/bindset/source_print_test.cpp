// Printing a key_source: each key, kind and step by its form, the quoting, the long lines wrapped, the header, pool and tail lines.
#include "source_print.h"

#include "source_parse.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Each word is a BIOS key code: scan code in the high byte, character in the low one. 0x3B00 is
// scan code 0x3B with no character, while 0x74E0 has the 0xE0 low byte of a grey key.
constexpr std::uint16_t f1 = 0x3B00, f9 = 0x4300, at_k = 0x250B, right = 0x74E0;  // ctrl_grey_right_arrow
// Function numbers, which the printer turns back into the names help and begin_line wherever they
// stand as a function's value or as a step.
constexpr std::uint16_t help = 10004, begin_line = 10018;

// Keeps the function fixed, so that in a key test only the key part of the line varies. The kind
// stays at its default.
source_binding function_binding(std::array<std::uint16_t, 3> keys)
{
    source_binding b;
    b.keys = keys;
    b.form = entry_form::function;
    b.value = help;
    return b;
}

// Binds f1 and fills in the rest from the arguments. Neither repeat nor at_pool is set here, so a
// case that needs one changes the returned binding before use.
source_binding binding_of(entry_form form, std::uint16_t kind, std::uint16_t value,
                          std::vector<std::uint16_t> steps = {}, std::string name = "")
{
    source_binding b;
    b.keys = {f1, 0, 0};
    b.form = form;
    b.kind = kind;
    b.value = value;
    b.steps = std::move(steps);
    b.skrib_name = std::move(name);
    return b;
}

std::string repeated(const std::string& text, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// A quoted character needs both bytes to agree: 0x3062 is 'b', but 0x0062 and 0x2062 have the same
// low byte under another scan code and print as numbers. Zero words at the end are dropped, one
// before a later key is kept as 0x0000, and three zeros still print a single 0x0000 so that the
// line has a key.
TEST(PrintBinding, KeysByNameByUsCharacterOrAsNumbers)
{
    const struct {
        std::array<std::uint16_t, 3> keys;
        const char* text;
    } cases[] = {
        {{f1, 0, 0}, "f1"},
        {{at_k, 0x3062, 0}, "@k+'b'"},
        {{at_k, 0x0D2B, 0}, "@k+'+'"},
        {{0x2827, 0x2B5C, 0x2822}, "'\\''+'\\\\'+'\"'"},
        {{0x3920, 0x273B, 0}, "' '+';'"},
        {{0x0062, 0x3042, 0}, "0x0062+'B'"},
        {{0x3062, 0x2062, 0}, "'b'+0x2062"},
        {{f1, 0, f9}, "f1+0x0000+f9"},
        {{0, 0, f1}, "0x0000+0x0000+f1"},
        {{0, 0, 0}, "0x0000"},
        {{0xFFFF, 0xE0E0, 0x00E0}, "0xFFFF+0xE0E0+0x00E0"},
    };
    const key_source table;
    for (const auto& c : cases)
        EXPECT_EQ(print_binding(table, function_binding(c.keys)), "bind "s + c.text + " function help\n") << c.text;
}

// Checks the printed line first, then parses it and prints it again. The second check compares
// text, not fields, so a value that the line doesn't show, such as the 7 of a table macro with
// steps, may be lost without failing.
TEST(PrintBinding, EachKindAndStepByItsForm)
{
    key_source table;
    key_source single_key;
    single_key.form = source_form::single_key;
    source_binding repeat = function_binding({f1, 0, 0});
    repeat.repeat = true;
    source_binding macro_at = binding_of(entry_form::macro, 1, 0x0012);
    macro_at.at_pool = true;
    source_binding skrib_at = binding_of(entry_form::skrib, 2, 0x1234);
    skrib_at.at_pool = true;
    // Covers the ways a step can print. Neighbouring steps from 'a' to 0x01 join into one
    // double-quoted text, 0x3062 is a key in single quotes, and 0x1E02, which has no name, stays a
    // number. 0x273B is 10043, so here it prints as strip_highbit, though as a bound key the same
    // word is ';'.
    const std::vector<std::uint16_t> steps = {0x273B, 0x5300, 'a', '"', '\\', '\'', 0x7F, 0xE0, 0x01,
                                              0x3062, 0x1E02, 0x0300, 0xFF00, 0x0D2B, 'b', begin_line};
    // The source is held by reference because its form changes the output: a value beside the
    // steps prints as unused for single_key but not for table. Set the form before the cases run,
    // and keep both sources alive as long as the array.
    const struct {
        const key_source& source;
        source_binding binding;
        const char* text;
    } cases[] = {
        {table, repeat, "bind f1 also function help"},
        {table, binding_of(entry_form::character, 0, 'A'), "bind f1 character 'A'"},
        {table, binding_of(entry_form::character, 0, '\''), "bind f1 character '\\''"},
        {table, binding_of(entry_form::character, 0, '\\'), "bind f1 character '\\\\'"},
        {table, binding_of(entry_form::character, 0, '"'), "bind f1 character '\"'"},
        {table, binding_of(entry_form::character, 0, 0), "bind f1 character '\\x00'"},
        {table, binding_of(entry_form::character, 0, 0x7F), "bind f1 character '\\x7F'"},
        {table, binding_of(entry_form::character, 0, 0xFF), "bind f1 character '\\xFF'"},
        {table, binding_of(entry_form::character, 0, 0x0100), "bind f1 character 0x0100"},
        {table, binding_of(entry_form::macro, 1, 0, steps),
         "bind f1 macro strip_highbit delete \"a\\\"\\\\'\\x7F\\xE0\\x01\" 'b' 0x1E02 0x0300 0xFF00 '+' "
         "\"b\" begin_line"},
        {table, binding_of(entry_form::macro, 1, 7, {begin_line}), "bind f1 macro begin_line"},
        {table, binding_of(entry_form::macro, 1, 0), "bind f1 macro"},
        {table, macro_at, "bind f1 macro at 0x0012"},
        {table, binding_of(entry_form::skrib, 2, 0, {}, "a\"'\\\x80 z"), "bind f1 skrib \"a\\\"'\\\\\\x80 z\""},
        {table, binding_of(entry_form::skrib, 2, 0), "bind f1 skrib \"\""},
        {table, skrib_at, "bind f1 skrib at 0x1234"},
        {table, binding_of(entry_form::raw, 3, 0xABCD), "bind f1 raw 0x0003 0xABCD"},
        {single_key, binding_of(entry_form::macro, 1, 0x0007, {'a'}), "bind f1 macro unused 0x0007 \"a\""},
        {single_key, binding_of(entry_form::recorded, 3, 0xFFFF), "bind f1 recorded unused 0xFFFF"},
        {single_key, binding_of(entry_form::recorded, 3, 0, {'x', begin_line}), "bind f1 recorded \"x\" begin_line"},
        {single_key, binding_of(entry_form::raw, 2, 5), "bind f1 raw 0x0002 0x0005"},
    };
    for (const auto& c : cases) {
        // The s suffix matters: c.text is a plain pointer, and adding two character pointers would
        // not compile.
        EXPECT_EQ(print_binding(c.source, c.binding), c.text + "\n"s) << c.text;
        // A line that stands alone (no repeat, no place in a pool) reads back as itself.
        if (c.binding.repeat || c.binding.at_pool)
            continue;
        // The first line of the text has to match the form handed to the parser, so both are taken
        // from the same source.
        const bool table_form = c.source.form == source_form::table;
        key_source parsed;
        diagnostics found;
        EXPECT_TRUE(parse_source((table_form ? "tarvo-keyset 1\n"s : "tarvo-single-key 1\n"s) + c.text + "\n",
                                 c.source.form, parsed, found))
            << c.text;
        // An ASSERT rather than an EXPECT, since the next line indexes bindings[0] and must not
        // run on an empty list.
        ASSERT_EQ(parsed.bindings.size(), 1u) << c.text;
        EXPECT_EQ(print_binding(parsed, parsed.bindings[0]), c.text + "\n"s) << c.text;
    }
}

// The limit is 100 columns, closing quote included. For the 'a' text the bind line spends 15
// columns up to the opening quote, then 84 letters and a quote make 100, and the other 66 go on a
// then line.
TEST(PrintBinding, LongArgumentListsWrapOnThenLines)
{
    const key_source table;
    // 13 columns before the steps, 11 for each: 7 fit the bind line, 8 each then line.
    const std::string begin = " begin_line";
    EXPECT_EQ(print_binding(table, binding_of(entry_form::macro, 1, 0, std::vector<std::uint16_t>(40, begin_line))),
              "bind f1 macro" + repeated(begin, 7) + "\n" + repeated("  then" + repeated(begin, 8) + "\n", 4) +
                  "  then" + begin + "\n");
    // A text fills each line to 100 columns, in pieces that read as one text.
    EXPECT_EQ(print_binding(table, binding_of(entry_form::skrib, 2, 0, {}, std::string(150, 'a'))),
              "bind f1 skrib \"" + std::string(84, 'a') + "\"\n  then \"" + std::string(66, 'a') + "\"\n");
    // An escape is never split: 21 on the bind line, 22 on each then line.
    const std::string escapes = "\\xFF";
    // An escape takes four columns: 15 + 21 * 4 + 1 is exactly 100. A then line starts with 8
    // columns, so 22 escapes end at 97 and a 23rd would reach 101. The 100 bytes split as 21 + 3 *
    // 22 + 13.
    EXPECT_EQ(print_binding(table, binding_of(entry_form::skrib, 2, 0, {}, std::string(100, '\xFF'))),
              "bind f1 skrib \"" + repeated(escapes, 21) + "\"\n" +
                  repeated("  then \"" + repeated(escapes, 22) + "\"\n", 3) + "  then \"" + repeated(escapes, 13) +
                  "\"\n");
    // A step list's text goes on where a step before it ended.
    EXPECT_EQ(print_binding(table, binding_of(entry_form::macro, 1, 0, {begin_line, 'x', 'y', 'z', begin_line})),
              "bind f1 macro begin_line \"xyz\" begin_line\n");
    // The text opens after 26 columns, so 73 letters and the closing quote fill the line and 17 of
    // the 90 are left over.
    std::vector<std::uint16_t> mixed(90, 'q');
    mixed.insert(mixed.begin(), begin_line);
    EXPECT_EQ(print_binding(table, binding_of(entry_form::macro, 1, 0, mixed)),
              "bind f1 macro begin_line \"" + std::string(73, 'q') + "\"\n  then \"" + std::string(17, 'q') + "\"\n");
    // The widest head still carries its first argument.
    key_source single_key;
    single_key.form = source_form::single_key;
    // Three names of 21 letters make a head of 93 columns, and a space with the quoted \xFF adds
    // 7, which gives exactly 100. A longer key name or head would break this fit.
    source_binding widest = binding_of(entry_form::recorded, 3, 0xFFFF, {0xFF, begin_line});
    widest.keys = {right, right, right};
    const std::string keys = "ctrl_grey_right_arrow+ctrl_grey_right_arrow+ctrl_grey_right_arrow";
    EXPECT_EQ(print_binding(single_key, widest),
              "bind " + keys + " recorded unused 0xFFFF \"\\xFF\"\n  then begin_line\n");
}

// An empty source prints its first line alone. Pool words go twelve to a line and tail bytes 32 to
// a line, so 13 words and 33 bytes each spill one item onto a second line.
TEST(PrintSource, FirstLineHeaderPoolBindingsAndTail)
{
    key_source table;
    EXPECT_EQ(print_source(table), "tarvo-keyset 1\n");
    table.header[0] = 'T';
    // header[1] stays zero between two set bytes, which shows that an inner zero is written as
    // \x00 and doesn't end the text.
    table.header[2] = '\n';
    table.own_pool = true;
    table.pool = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFFFF};
    source_binding at = binding_of(entry_form::macro, 1, 12);
    at.at_pool = true;
    table.bindings = {at, function_binding({f9, 0, 0})};
    table.tail.assign(33, 'x');
    table.tail[32] = '"';
    EXPECT_EQ(print_source(table),
              "tarvo-keyset 1\n"
              "header \"T\\x00\\x0A\"\n"
              "pool 0x0000 0x0001 0x0002 0x0003 0x0004 0x0005 0x0006 0x0007 0x0008 0x0009 0x000A 0x000B\n"
              "pool 0xFFFF\n"
              "bind f1 macro at 0x000C\n"
              "bind f9 function help\n"
              "tail \"" +
                  std::string(32, 'x') + "\"\ntail \"\\\"\"\n");

    // A pool of exactly twelve words is one line.
    table.pool.resize(12);
    // A cleared header and an empty tail give no line at all, not an empty pair of quotes.
    table.header = {};
    table.tail.clear();
    EXPECT_EQ(print_source(table),
              "tarvo-keyset 1\n"
              "pool 0x0000 0x0001 0x0002 0x0003 0x0004 0x0005 0x0006 0x0007 0x0008 0x0009 0x000A 0x000B\n"
              "bind f1 macro at 0x000C\n"
              "bind f9 function help\n");

    key_source single_key;
    single_key.form = source_form::single_key;
    single_key.bindings = {binding_of(entry_form::macro, 1, 0, {begin_line})};
    EXPECT_EQ(print_source(single_key), "tarvo-single-key 1\nbind f1 macro begin_line\n");
}

// The example of the page on the source text is a text decompile writes:
// it parses, and prints as it stands but for its comments.
TEST(PrintSource, TheExampleOfTheSourceTextPage)
{
    // The path comes from a macro the build must define. If the page can't be opened, the text
    // stays empty and the heading check below stops the test.
    std::ifstream page(PROJECT_SOURCE_PATH "/docs/source-text.md");
    std::stringstream whole;
    whole << page.rdbuf();
    const std::string text = whole.str();
    const std::size_t heading = text.find("## An example");
    ASSERT_NE(heading, std::string::npos);
    // Skips the four characters of the opening fence, which must be bare: with a language name
    // after it, this search would pass over it.
    const std::size_t start = text.find("```\n", heading) + 4;
    const std::size_t end = text.find("```", start);
    ASSERT_LT(start, end);
    const std::string example = text.substr(start, end - start);
    std::string without_comments;
    std::istringstream lines(example);
    // Only lines with # in the first column are dropped, so an indented or trailing comment in the
    // example would make the last comparison fail. getline removes the line end, hence the one
    // added back.
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("#"))
            without_comments += line + "\n";

    key_source source;
    diagnostics found;
    EXPECT_TRUE(parse_source(example, source_form::table, source, found));
    // Parsing can't merely succeed here; it must also leave nothing in the diagnostics.
    EXPECT_TRUE(found.list.empty());
    EXPECT_EQ(print_source(source), without_comments);
}

}  // namespace
