// Reading source texts: the words each form of a binding gives, and every error at its line and column.
#include "source_parse.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "nearest_name.h"

namespace {

using namespace std::string_literals;

const std::string table_line = "tarvo-keyset 1\n";
const std::string single_line = "tarvo-single-key 1\n";

// Keeps the source beside the verdict because a refused source still holds what was read: a
// binding with an unknown function name stays in bindings, and the first-line test counts it.
struct parsed {
    bool accepted;
    key_source source;
    diagnostics found;
};

parsed parse(const std::string& text, source_form form = source_form::table)
{
    parsed result{};
    result.accepted = parse_source(text, form, result.source, result.found);
    return result;
}

// Lines and columns count from 1, and columns count bytes. An error that belongs to no line, such
// as an empty source, stands at 0:0.
std::string told(const diagnostic& d)
{
    return std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
           (d.level == diagnostic_level::error ? "error: " : "warning: ") + d.message;
}

std::string first_told(const diagnostics& found)
{
    return found.list.empty() ? "(nothing told)" : told(found.list[0]);
}

// Each message ends in a newline, so comparing the whole text also checks how many there are and
// in which order.
std::string all_told(const diagnostics& found)
{
    std::string text;
    for (const diagnostic& d : found.list)
        text += told(d) + "\n";
    return text;
}

// A binding in one line: keys, form, kind and value, the marks, the steps and
// the name, every word in hex.
std::string described(const source_binding& b)
{
    // A row of the widest words takes 35 characters, as in FFFF FFFF FFFF character 65535 FFFF,
    // and snprintf cuts at the size it is given. The buffer is used again for each step, so its
    // text is copied into line first.
    char text[64];
    std::snprintf(text, sizeof text, "%04X %04X %04X %s %u %04X", b.keys[0], b.keys[1], b.keys[2],
                  entry_form_word(b.form), b.kind, b.value);
    std::string line = text;
    if (b.at_pool)
        line += " at";
    if (b.repeat)
        line += " also";
    if (!b.steps.empty()) {
        line += " [";
        for (std::size_t i = 0; i < b.steps.size(); ++i) {
            std::snprintf(text, sizeof text, "%s%04X", i == 0 ? "" : " ", b.steps[i]);
            line += text;
        }
        line += "]";
    }
    // The name is printed as it is held, without escapes, so a byte 1 in it appears as that byte.
    // An empty name still prints its two quotes, and a binding with at has only its place.
    if (b.form == entry_form::skrib && !b.at_pool)
        line += " \"" + b.skrib_name + "\"";
    return line;
}

// ---- what each form gives

TEST(ParseSource, EachFormGivesTheWordsOfItsRow)
{
    struct row {
        std::string lines;  // after the first line
        std::string expected;
    };
    // Key words hold the scan code in the high byte and the character in the low one: 'b' is 3062
    // and 'B' is 3042, with the scan code 30 in both. In a macro the spelling decides: 'a' is the
    // keystroke 1E61, while the text "a" gives 0061.
    const std::vector<row> rows = {
        // keys by name, by quoted character and by number
        {"bind f1 function help", "3B00 0000 0000 function 0 2714"},
        {"bind @k+b function line_mark", "250B 3062 0000 function 0 2728"},
        {"bind @k+'b' function line_mark", "250B 3062 0000 function 0 2728"},
        {"bind @k+'B' function line_mark", "250B 3042 0000 function 0 2728"},
        {"bind @k+'+' function line_mark", "250B 0D2B 0000 function 0 2728"},
        {"bind @k+0x0D2B function line_mark", "250B 0D2B 0000 function 0 2728"},
        {"bind @q+' ' function line_mark", "1011 3920 0000 function 0 2728"},
        {"bind '\\''+'\\\\' function help", "2827 2B5C 0000 function 0 2714"},
        {"bind f1+0x0000+f2 function help", "3B00 0000 3C00 function 0 2714"},
        {"bind 0x0062+98+ctrl_grey_home function help", "0062 0062 77E0 function 0 2714"},
        {"bind #f1 function help", "6800 0000 0000 function 0 2714"},
        {"bind\tf1\t\tfunction   help  ", "3B00 0000 0000 function 0 2714"},
        // characters: a quoted one has scan code 0, a number is the word itself
        {"bind f1 character 'A'", "3B00 0000 0000 character 0 0041"},
        {"bind f1 character '\\x00'", "3B00 0000 0000 character 0 0000"},
        {"bind f1 character '\\xe9'", "3B00 0000 0000 character 0 00E9"},
        {"bind f1 character 0x3B00", "3B00 0000 0000 character 0 3B00"},
        {"bind f1 character 10241", "3B00 0000 0000 character 0 2801"},
        // macros: functions, keys, quoted characters, texts and numbers
        {"bind #f5 macro begin_line delete delete down_arrow",
         "6C00 0000 0000 macro 1 0000 [2722 5300 5300 5000]"},
        {"bind f1 macro search \"main(\" return",
         "3B00 0000 0000 macro 1 0000 [2713 006D 0061 0069 006E 0028 1C0D]"},
        {"bind f1 macro 'a' 0x1E61 0x0300 ' '", "3B00 0000 0000 macro 1 0000 [1E61 1E61 0300 3920]"},
        {"bind f1 macro \"a\\\"b\\\\c\\'\\x7f\\xFF\"",
         "3B00 0000 0000 macro 1 0000 [0061 0022 0062 005C 0063 0027 007F 00FF]"},
        {"bind f1 macro \"it's\" ':' ", "(refused)"},
        {"bind f1 macro", "3B00 0000 0000 macro 1 0000"},
        {"bind f1 macro \"it's\" '\"' b B", "3B00 0000 0000 macro 1 0000 [0069 0074 0027 0073 2822 3062 3042]"},
        {"bind 0x3b00+0X3B00 function help", "(refused)"},
        {"bind 0x3b00+0x003b function help", "3B00 003B 0000 function 0 2714"},
        // a text goes on over then lines; so do steps
        {"bind f1 macro begin_line\nthen \"ab\"\n  then   end_line",
         "3B00 0000 0000 macro 1 0000 [2722 0061 0062 2723]"},
        {"bind f9 skrib \"compile_\"\nthen \"project\"", "4300 0000 0000 skrib 2 0000 \"compile_project\""},
        {"bind f9 skrib \"a b\" \"\\x01\"", "4300 0000 0000 skrib 2 0000 \"a b\x01\""},
        {"bind f9 skrib \"\"", "4300 0000 0000 skrib 2 0000 \"\""},
        // raw rows and repeats
        {"bind f1 raw 7 0xFFFF", "3B00 0000 0000 raw 7 FFFF"},
        {"bind f1 raw 1 4000", "3B00 0000 0000 raw 1 0FA0"},
        {"bind f1 function help\nbind f1 also function search", "3B00 0000 0000 function 0 2713 also"},
        // a comment and a blank line between bindings; a # later in a line is a key name
        {"# bind f2 function help\n\n   \t\nbind #f1 function help", "6800 0000 0000 function 0 2714"},
    };
    for (const row& r : rows) {
        const parsed result = parse(table_line + r.lines + "\n");
        // A refused row checks only that parsing fails. The one with ':' fails because that key's
        // word, 273A, is also a function code, which the step tests below show with its message.
        if (r.expected == "(refused)") {
            EXPECT_FALSE(result.accepted) << r.lines;
            continue;
        }
        ASSERT_TRUE(result.accepted) << r.lines << "\n" << all_told(result.found);
        ASSERT_FALSE(result.source.bindings.empty()) << r.lines;
        // Only the last binding is compared, which lets a row bring a binding before it: the also
        // row needs f1 bound once already.
        EXPECT_EQ(described(result.source.bindings.back()), r.expected) << r.lines;
        EXPECT_TRUE(result.found.list.empty()) << all_told(result.found);
    }
}

TEST(ParseSource, BindingsKeepTheirOrderAndLines)
{
    const parsed result = parse(table_line + "# keys\n"
                                             "bind f2 function help\n"
                                             "bind f1 macro begin_line\n"
                                             "then end_line\n"
                                             "\n"
                                             "bind f2 also character 'x'\n");
    ASSERT_TRUE(result.accepted) << all_told(result.found);
    ASSERT_EQ(result.source.bindings.size(), 3u);
    EXPECT_EQ(result.source.form, source_form::table);
    EXPECT_EQ(result.source.bindings[0].line, 3);
    EXPECT_EQ(result.source.bindings[1].line, 4);
    EXPECT_EQ(result.source.bindings[2].line, 7);
    EXPECT_EQ(described(result.source.bindings[1]), "3B00 0000 0000 macro 1 0000 [2722 2723]");
    EXPECT_FALSE(result.source.own_pool);
    EXPECT_TRUE(result.source.pool.empty());
}

TEST(ParseSource, HeaderPoolAndTailGiveTheirBytes)
{
    // Texts on one header line join, pool lines join, and tail lines join, each in source order;
    // the empty text in the last tail adds no byte.
    const parsed result = parse(table_line + "header \"ab\" \"\\x00c\"\n"
                                             "pool 0x2722 0 7\n"
                                             "pool 65535\n"
                                             "bind f1 macro at 0\n"
                                             "bind f2 skrib at 3\n"
                                             "bind f3 raw 1 9\n"
                                             "tail \"x\\xff\"\n"
                                             "tail \"\" \"yz\"\n");
    ASSERT_TRUE(result.accepted) << all_told(result.found);
    std::array<std::uint8_t, header_block_size> header{};
    header[0] = 'a';
    header[1] = 'b';
    header[3] = 'c';
    EXPECT_EQ(result.source.header, header);
    EXPECT_TRUE(result.source.own_pool);
    EXPECT_EQ(result.source.pool, (std::vector<std::uint16_t>{0x2722, 0, 7, 0xFFFF}));
    EXPECT_EQ(result.source.tail, (std::vector<std::uint8_t>{'x', 0xFF, 'y', 'z'}));
    ASSERT_EQ(result.source.bindings.size(), 3u);
    EXPECT_EQ(described(result.source.bindings[0]), "3B00 0000 0000 macro 1 0000 at");
    // Place 3 is the last word of the four-word pool. The raw row below holds 9, which is outside
    // it, and is still accepted, as a raw value is not checked against the pool.
    EXPECT_EQ(described(result.source.bindings[1]), "3C00 0000 0000 skrib 2 0003 at");
    EXPECT_EQ(described(result.source.bindings[2]), "3D00 0000 0000 raw 1 0009");
}

TEST(ParseSource, HeaderOfEightyEightBytesFitsAndNoHeaderIsZero)
{
    // 80 and 8 bytes make 88, the most a header holds, so the last byte lands at index 87. The
    // second half shows that the first line alone is a full table source.
    const parsed full = parse(table_line + "header \"" + std::string(80, 'h') + "\" \"12345678\"\n");
    ASSERT_TRUE(full.accepted) << all_told(full.found);
    EXPECT_EQ(full.source.header[87], '8');
    const parsed none = parse(table_line);
    ASSERT_TRUE(none.accepted);
    EXPECT_EQ(none.source.header, (std::array<std::uint8_t, header_block_size>{}));
    EXPECT_TRUE(none.source.bindings.empty());
}

TEST(ParseSource, SingleKeySourcesAndTheirFifthNumber)
{
    struct row {
        std::string lines;
        std::string expected;
    };
    // A macro or a recorded macro keeps its fifth number in value, and unused writes it: 57354 is
    // E00A. Without unused it is 0. The number comes before the steps, which may then go on over a
    // then line.
    const std::vector<row> rows = {
        {"bind f1 function help", "3B00 0000 0000 function 0 2714"},
        {"bind @k+b macro begin_line \"x\"", "250B 3062 0000 macro 1 0000 [2722 0078]"},
        {"bind @k+b macro unused 57354 begin_line", "250B 3062 0000 macro 1 E00A [2722]"},
        {"bind f1 recorded 'a' abort", "3B00 0000 0000 recorded 3 0000 [1E61 2742]"},
        {"bind f1 recorded unused 3\nthen 'a'", "3B00 0000 0000 recorded 3 0003 [1E61]"},
        {"bind f1 raw 2 17", "3B00 0000 0000 raw 2 0011"},
        {"# only a comment before it\nbind f1 character 'q'", "3B00 0000 0000 character 0 0071"},
    };
    for (const row& r : rows) {
        const parsed result = parse(single_line + r.lines + "\n", source_form::single_key);
        ASSERT_TRUE(result.accepted) << r.lines << "\n" << all_told(result.found);
        EXPECT_EQ(result.source.form, source_form::single_key);
        ASSERT_EQ(result.source.bindings.size(), 1u) << r.lines;
        EXPECT_EQ(described(result.source.bindings[0]), r.expected) << r.lines;
    }
}

TEST(ParseSource, LineEndsMayBeCrLfAndTheLastMayBeMissing)
{
    for (const std::string& text :
         {"tarvo-keyset 1\r\nbind f1 function help\r\n"s, "tarvo-keyset 1\nbind f1 function help"s,
          "tarvo-keyset 1\r\nbind f1 function help"s}) {
        const parsed result = parse(text);
        ASSERT_TRUE(result.accepted) << all_told(result.found);
        ASSERT_EQ(result.source.bindings.size(), 1u);
        EXPECT_EQ(described(result.source.bindings[0]), "3B00 0000 0000 function 0 2714");
    }
    // A CR that ends no line is a byte like any other.
    EXPECT_EQ(first_told(parse(table_line + "bind f1 function help\r").found),
              "2:22: error: byte 0x0D is not printable ASCII: write it \\x0D inside quotes");
}

// The example of the page that documents the text reads as it says.
TEST(ParseSource, ThePagesExample)
{
    std::ifstream page(std::string(PROJECT_SOURCE_PATH) + "/docs/source-text.md");
    ASSERT_TRUE(page.good());
    std::stringstream whole;
    whole << page.rdbuf();
    const std::string text = whole.str();
    const std::size_t heading = text.find("## An example");
    ASSERT_NE(heading, std::string::npos);
    // Searching from the heading skips code blocks above it. The four characters match a fence
    // with nothing after it, so a language tag on the opening fence would make this find the
    // closing one instead.
    const std::size_t begin = text.find("```\n", heading);
    ASSERT_NE(begin, std::string::npos);
    const std::size_t end = text.find("```\n", begin + 4);
    ASSERT_NE(end, std::string::npos);
    const parsed result = parse(text.substr(begin + 4, end - begin - 4));
    ASSERT_TRUE(result.accepted) << all_told(result.found);
    EXPECT_TRUE(result.found.list.empty()) << all_told(result.found);
    std::vector<std::string> bindings;
    for (const source_binding& b : result.source.bindings)
        bindings.push_back(described(b));
    EXPECT_EQ(bindings, (std::vector<std::string>{
                            "3B00 0000 0000 function 0 2714",
                            "6C00 0000 0000 macro 1 0000 [2722 5300 5300 5300 5000]",
                            "250B 3062 0000 function 0 2728",
                            "1011 2166 0000 macro 1 0000 [2713 006D 0061 0069 006E 0028 1C0D]",
                            "4300 0000 0000 skrib 2 0000 \"compile_project\"",
                        }));
}

// ---- errors

struct error_case {
    std::string text;  // the whole source
    std::string expected;
    source_form form = source_form::table;
};

void expect_first_errors(const std::vector<error_case>& cases)
{
    // EXPECT keeps the loop going past a failed case. Only the first message is compared, so a
    // case does not say whether more follow; tests that care compare all_told or the error count.
    for (const error_case& c : cases) {
        const parsed result = parse(c.text, c.form);
        EXPECT_FALSE(result.accepted) << c.text;
        EXPECT_EQ(first_told(result.found), c.expected) << c.text << "\n" << all_told(result.found);
    }
}

TEST(ParseSourceErrors, TheFirstLine)
{
    // When a word is missing the column is just past the text: tarvo-keyset has 12 characters, so
    // its missing version is at 13. Blanks in front are no error but count as columns, which puts
    // the extra x at 18.
    expect_first_errors({
        {"", "0:0: error: the source is empty; its first line must be 'tarvo-keyset 1'"},
        {"bind f1 function help\n", "1:1: error: the first line must be 'tarvo-keyset 1'"},
        {"\nbind f1 function help\n", "1:1: error: the first line must be 'tarvo-keyset 1'"},
        {"# a comment\n", "1:1: error: the first line must be 'tarvo-keyset 1'"},
        {"tarvo-keyset\n", "1:13: error: the first line must be 'tarvo-keyset 1'"},
        {"tarvo-keyset 2\n",
         "1:14: error: version '2' of the source text is not known; this bindset reads tarvo-keyset 1"},
        {"  tarvo-keyset 1 x\n", "1:18: error: extra word 'x' after 'tarvo-keyset 1'"},
        {"tarvo-single-key 1\nbind f1 function help\n",
         "1:1: error: 'tarvo-single-key 1' begins a single-key file's source: give -s"},
        {"tarvo-keyset 1\nbind f1 function help\n",
         "1:1: error: 'tarvo-keyset 1' begins a table's source: give it without -s", source_form::single_key},
    });
    // A table or a single-key file given in its place is told so, and nothing
    // more is said of its bytes.
    std::string table_file = "6\x01\xff\xff\x01\x00"s + std::string(88, '\0') + "\x00\x3B\n\n\x00\x01";
    // table_file is built with the s suffix, as its zero bytes would end a plain literal.
    // Comparing all_told, not the first message, proves that its unprintable bytes add no errors
    // of their own.
    EXPECT_EQ(all_told(parse(table_file).found), "1:1: error: the first line must be 'tarvo-keyset 1': this is a "
                                                 "key set table itself, not its source\n");
    EXPECT_EQ(all_told(parse("15104\r\n0\r\n0\r\n0\r\n10004\r\n", source_form::single_key).found),
              "1:1: error: the first line must be 'tarvo-single-key 1': this is a single-key file itself, not its "
              "source\n");
    // One signed number with blanks around it is enough to be taken for a single-key file, and it
    // is recognised even when a table was asked for.
    EXPECT_EQ(all_told(parse(" -8182 \n").found), "1:1: error: the first line must be 'tarvo-keyset 1': this is a "
                                                  "single-key file itself, not its source\n");
    // A single-key source that names no form binds nothing either.
    EXPECT_EQ(all_told(parse("# a comment\n", source_form::single_key).found),
              "0:0: error: a single-key file's source holds one binding, and this one has none\n"
              "1:1: error: the first line must be 'tarvo-single-key 1'\n");
    // The bytes of a first line that names the form are told.
    EXPECT_EQ(
        all_told(parse("tarvo-keyset 1\x01\n").found),
        "1:14: error: version '1\x01' of the source text is not known; this bindset reads tarvo-keyset 1\n"
        "1:15: error: byte 0x01 is not printable ASCII: write it \\x01 inside quotes\n");
    // A missing first line loses no binding: the line is read as any other.
    const parsed missing = parse("bind f1 function help\nbind f2 function hlp\n");
    EXPECT_EQ(all_told(missing.found), "1:1: error: the first line must be 'tarvo-keyset 1'\n"
                                       "2:18: error: unknown function 'hlp': did you mean 'help'?\n");
    // The second binding stays in the source though its function is unknown, so a later bind of f2
    // would still count as a repeat.
    EXPECT_EQ(missing.source.bindings.size(), 2u);
    // The form the first line names reads the rest: a table's lines are no
    // further errors when -s was given by mistake.
    const parsed other_form =
        parse(table_line + "header \"x\"\nbind f1 function help\n", source_form::single_key);
    // Only the mismatch of form is an error. A single-key source refuses a header line, so a
    // second error here would mean that the rest was read with the form asked for.
    EXPECT_EQ(other_form.found.errors, 1u) << all_told(other_form.found);
    EXPECT_EQ(other_form.source.form, source_form::table);
}

TEST(ParseSourceErrors, WordsAndNames)
{
    const std::string t = table_line;
    // The column is that of the bad word itself: in bind @k+ctrl_gery_home the key after the plus
    // starts at 9. A name near a known one gets a suggestion, a name from the other list is told
    // to be a key or a function, and enter and xyzzy get neither.
    expect_first_errors({
        {t + "bnid f1 function help\n", "2:1: error: unknown word 'bnid': did you mean 'bind'?"},
        {t + "   key f1 function help\n", "2:4: error: unknown word 'key': a line begins with bind, then, "
                                          "header, pool or tail, or # for a comment"},
        {t + "bind f13 function help\n", "2:6: error: unknown key 'f13': did you mean 'f1'?"},
        {t + "bind @k+ctrl_gery_home function help\n",
         "2:9: error: unknown key 'ctrl_gery_home': did you mean 'ctrl_grey_home'?"},
        {t + "bind @k+F1 function help\n", "2:9: error: unknown key 'F1': did you mean 'f1'?"},
        {t + "bind enter function help\n", "2:6: error: unknown key 'enter'"},
        {t + "bind help function help\n", "2:6: error: unknown key 'help': that is a function"},
        {t + "bind \"a\" function help\n",
         "2:6: error: a key is a name, a quoted character or a number, not a text"},
        {t + "bind f1 function serach\n", "2:18: error: unknown function 'serach': did you mean 'search'?"},
        {t + "bind f1 function xyzzy\n", "2:18: error: unknown function 'xyzzy'"},
        {t + "bind f1 function delete\n",
         "2:18: error: unknown function 'delete': that is a key; a macro presses keys"},
        {t + "bind f1 macro begin_lin\n",
         "2:15: error: unknown step 'begin_lin': did you mean 'begin_line'?"},
        {t + "bind f1 macro down_arow\n",
         "2:15: error: unknown step 'down_arow': did you mean 'down_arrow'?"},
        {t + "bind f1 funtion help\n", "2:9: error: unknown kind 'funtion': did you mean 'function'?"},
        {t + "bind f1 key help\n",
         "2:9: error: unknown kind 'key': the kinds are function, character, macro, skrib, recorded or raw"},
    });
}

TEST(ParseSourceErrors, KeySequences)
{
    const std::string t = table_line;
    // The plus splits the sequence. In bind @k++ the error is at the second plus, column 9, and
    // the message tells how to write the plus key; in bind @k+ it is at the one plus, column 8,
    // without that advice. A digit such as 5 alone is refused as a key or a step, while raw 7 and
    // macro at 0 take one, as no key can be meant there.
    expect_first_errors({
        {t + "bind f1+f2+f3+f4 function help\n",
         "2:15: error: more than three keys: a sequence has at most three"},
        {t + "bind @k++ function help\n",
         "2:9: error: an empty key: to bind the + key, write '+' (a quoted character) or its number"},
        {t + "bind @k+ function help\n", "2:8: error: an empty key"},
        {t + "bind +f1 function help\n", "2:6: error: an empty key"},
        {t + "bind + function help\n",
         "2:6: error: an empty key: to bind the + key, write '+' (a quoted character) or its number"},
        {t + "bind @k++f1 function help\n",
         "2:9: error: an empty key: to bind the + key, write '+' (a quoted character) or its number"},
        {t + "bind 'ab' function help\n", "2:6: error: a quoted character holds one byte: 'ab'"},
        {t + "bind '' function help\n", "2:6: error: a quoted character holds one byte: ''"},
        {t + "bind '\\x01' function help\n",
         "2:6: error: '\\x01' is no key of a US keyboard: write the key's number"},
        {t + "bind 'a'b function help\n",
         "2:9: error: text after the closing quote: put a blank between two words"},
        // b beside it is the key b, so 5 would pass for the key 5
        {t + "bind @o+5 function help\n",
         "2:9: error: a lone digit is ambiguous: the key that types 5 is '5', the word 5 is 0x0005"},
        {t + "bind f1 macro help 7\n",
         "2:20: error: a lone digit is ambiguous: the key that types 7 is '7', the word 7 is 0x0007"},
    });
}

TEST(ParseSourceErrors, NumbersEscapesAndQuotes)
{
    const std::string t = table_line;
    // A word that begins with a digit is read as a number, so 12a is a bad number and not an
    // unknown key. 65535 is the largest value, and the long run of digits must be told as out of
    // range, not wrapped to a small number. An unclosed quote is told at its opening quote, and an
    // escaped quote does not close it.
    expect_first_errors({
        {t + "bind 0x1G function help\n",
         "2:6: error: bad number '0x1G': write 0x and hex digits, or decimal digits"},
        {t + "bind 0x function help\n",
         "2:6: error: bad number '0x': write 0x and hex digits, or decimal digits"},
        {t + "bind 12a function help\n",
         "2:6: error: bad number '12a': write 0x and hex digits, or decimal digits"},
        {t + "bind 65536 function help\n", "2:6: error: the number '65536' is outside 0 to 65535"},
        {t + "bind 0x10000 function help\n", "2:6: error: the number '0x10000' is outside 0 to 65535"},
        {t + "bind 99999999999999999999999 function help\n",
         "2:6: error: the number '99999999999999999999999' is outside 0 to 65535"},
        {t + "bind f1 macro \"ab\\n\"\n",
         "2:18: error: bad escape '\\n': the escapes are \\\\, \\\", \\' and \\x with two hex digits"},
        {t + "bind f1 macro \"\\x4\"\n",
         "2:16: error: bad escape '\\x4\"': the escapes are \\\\, \\\", \\' and \\x with two hex digits"},
        {t + "bind f1 macro \"\\xg0\"\n",
         "2:16: error: bad escape '\\xg0': the escapes are \\\\, \\\", \\' and \\x with two hex digits"},
        {t + "bind f1 macro \"abc\n", "2:15: error: unterminated quote: no closing \" on this line"},
        {t + "bind f1 macro 'a\n", "2:15: error: unterminated quote: no closing ' on this line"},
        {t + "bind f1 macro \"ab\\\"\n", "2:15: error: unterminated quote: no closing \" on this line"},
        {t + "bind f1 macro \"a\tb\"\n",
         "2:17: error: byte 0x09 is not printable ASCII: write it \\x09 inside quotes"},
        {t + "bind f1 macro \"\xc3\xa9\"\n",
         "2:16: error: byte 0xC3 is not printable ASCII: write it \\xC3 inside quotes"},
    });
}

TEST(ParseSourceErrors, BytesAndLengthsOfLines)
{
    const std::string t = table_line;
    // The text around the name takes 16 bytes, 15 up to the opening quote and 1 for the closing
    // one, so this line is exactly max_source_line long. The next line checks that sum, or the
    // limits below would not be tested at their edge.
    const std::string longest = "bind f1 skrib \"" + std::string(max_source_line - 16, 'n') + "\"";
    ASSERT_EQ(longest.size(), max_source_line);
    EXPECT_TRUE(parse(t + longest + "\n").accepted);
    // The CR belongs to the line end and is not counted.
    EXPECT_TRUE(parse(t + longest + "\r\n").accepted);
    // One more byte fails at column 4097, the first past the limit. The first case needs the s
    // suffix, or the literal would stop at its zero byte.
    expect_first_errors({
        {t + "bind f1 macro \"a\0b\"\n"s, "2:17: error: a NUL byte: write it \\x00 inside quotes"},
        {t + "bind f1 skrib \"" + std::string(max_source_line - 15, 'n') + "\"\n",
         "2:4097: error: the line is longer than 4096 bytes"},
    });
    // The lost line says nothing more, and neither do its then lines; the
    // lines after them are read.
    const parsed result =
        parse(t + "bind f1 macro \"a\0b\" hlp\n"s + "then hlp\n" + "bind f2 function hlp\n");
    EXPECT_EQ(all_told(result.found), "2:17: error: a NUL byte: write it \\x00 inside quotes\n"
                                      "4:18: error: unknown function 'hlp': did you mean 'help'?\n");
    // A lost then line takes its binding with it.
    const parsed lost_then = parse(t + "bind f1 function\n" + "then \0help\n"s + "bind f1 function help\n");
    EXPECT_EQ(all_told(lost_then.found), "3:6: error: a NUL byte: write it \\x00 inside quotes\n");
}

TEST(ParseSourceErrors, KindsAndTheirArguments)
{
    const std::string t = table_line;
    const std::string s = single_line;
    const source_form single = source_form::single_key;
    // A missing argument is told one column past the line's end: bind f1 function has 16
    // characters, so 17. A function and a character binding share kind 0, so only the word tells
    // them apart; 0x2710 is refused as a character since it would come back as a function, while
    // 10241 is accepted in the forms test. In a single-key file raw refuses kinds 1 and 3, which
    // have steps after their fifth number.
    expect_first_errors({
        {t + "bind\n", "2:5: error: bind needs the keys and a kind"},
        {t + "bind f1\n",
         "2:8: error: bind needs a kind: function, character, macro, skrib, recorded or raw"},
        {t + "bind f1 also\n",
         "2:13: error: bind needs a kind: function, character, macro, skrib, recorded or raw"},
        {t + "bind f1 function\n", "2:17: error: function needs a function name"},
        {t + "bind f1 function help search\n",
         "2:23: error: extra argument 'search': function takes one name"},
        {t + "bind f1 character\n", "2:18: error: character needs a quoted character or a number"},
        {t + "bind f1 character a\n", "2:19: error: a character is a quoted character ('a') or a number"},
        {t + "bind f1 character 'a' 'b'\n", "2:23: error: extra argument 'b': character takes one character"},
        {t + "bind f1 character 0x2710\n",
         "2:19: error: 0x2710 would read back as the function 'again': write function again"},
        {t + "bind f1 character 10240\n",
         "2:19: error: 0x2800 would read back as the function 'conf_para': write function conf_para"},
        {t + "bind f1 skrib\n", "2:14: error: skrib needs its name, a text in double quotes"},
        {t + "bind f1 skrib name\n", "2:15: error: a SKRIB name is a text in double quotes"},
        {t + "bind f1 skrib \"ab\\x00c\"\n",
         "2:15: error: a SKRIB name ends at a zero byte: it cannot hold one"},
        {t + "bind f1 raw 7\n", "2:14: error: raw needs two numbers, the kind and the value"},
        {t + "bind f1 raw\n", "2:12: error: raw needs two numbers, the kind and the value"},
        {t + "bind f1 raw 1 2 3\n", "2:17: error: extra argument '3': raw takes two numbers"},
        {t + "bind f1 raw help 2\n",
         "2:13: error: bad number 'help': write 0x and hex digits, or decimal digits"},
        {t + "bind f1 recorded 'a'\n", "2:9: error: recorded binds only in a single-key file"},
        {t + "bind f1 macro unused 3 'a'\n",
         "2:15: error: unused is the fifth number of a single-key file; a table has none"},
        {s + "bind f1 macro unused\n", "2:21: error: unused needs a number", single},
        {s + "bind f1 skrib \"x\"\n",
         "2:9: error: a single-key file has no pool for a SKRIB name: write raw 2 and the value", single},
        {s + "bind f1 macro at 0\n", "2:15: error: a single-key file has no pool to name a place in", single},
        {s + "bind f1 raw 1 0\n",
         "2:13: error: in a single-key file kind 1 is macro: its fifth number is written unused", single},
        {s + "bind f1 raw 3 0\n",
         "2:13: error: in a single-key file kind 3 is recorded: its fifth number is written unused", single},
    });
}

TEST(ParseSourceErrors, StepsThatWouldReadBackAsSomethingElse)
{
    const std::string t = table_line;
    // 10018 is 0x2722, which is begin_line, and the key ':' has scan code 27 and character 3A,
    // which together make 0x273A, word_count. A number is not refused for naming a character key:
    // 0x1E61, the key a, passes in the forms test.
    expect_first_errors({
        {t + "bind f1 macro \"a\\x00\"\n", "2:15: error: a zero byte in a typed text would end the steps"},
        {t + "bind f1 macro \"\"\n", "2:15: error: an empty text types nothing"},
        {t + "bind f1 macro 0\n", "2:15: error: a step 0 would end the steps"},
        {t + "bind f1 macro 0x3B00\n", "2:15: error: 0x3B00 is the key 'f1': write f1"},
        {t + "bind f1 macro 10018\n", "2:15: error: 0x2722 is the function 'begin_line': write begin_line"},
        {t + "bind f1 macro ':'\n",
         "2:15: error: ':' on a US keyboard is 0x273A, the function 'word_count': type it in a text, \":\""},
        {t + "bind f1 macro ';'\n", "2:15: error: ';' on a US keyboard is 0x273B, the function "
                                    "'strip_highbit': type it in a text, \";\""},
        {t + "bind f1 macro '\\x7f'\n",
         "2:15: error: '\\x7f' is no key of a US keyboard: type it in a text or write its number"},
    });
    // As typed text they are keystrokes.
    const parsed typed = parse(t + "bind f1 macro \":;\"\n");
    ASSERT_TRUE(typed.accepted) << all_told(typed.found);
    // In a text a byte has no scan code, so ':' becomes 0x003A and cannot meet the function code
    // 0x273A.
    EXPECT_EQ(typed.source.bindings[0].steps, (std::vector<std::uint16_t>{0x003A, 0x003B}));
}

TEST(ParseSourceErrors, RepeatsAndThenLines)
{
    const std::string t = table_line;
    // Repeats are found by the three key words: @k+'b' and @k+b are both 250B 3062 0000. A then
    // line must touch the line it continues, and a blank line or a comment between them is enough
    // to break that. In the last case then supplies the missing help, so search at column 11 is
    // the extra word.
    expect_first_errors({
        {t + "bind f1 function help\nbind f1 macro 'a'\n",
         "3:6: error: 'f1' is bound on line 2 already: write also after the keys to bind it again"},
        // the same three words, however they are written
        {t + "bind @k+'b' function help\n# between\nbind @k+b function help\n",
         "4:6: error: '@k+b' is bound on line 2 already: write also after the keys to bind it again"},
        {t + "bind f1 also function help\n", "2:9: error: also marks a repeat, but 'f1' is not bound before"},
        {t + "then help\n",
         "2:1: error: then continues the bind or then line right above it, and there is none"},
        {t + "bind f1 macro 'a'\n\nthen 'b'\n",
         "4:1: error: then continues the bind or then line right above it, and there is none"},
        {t + "bind f1 macro 'a'\n# note\nthen 'b'\n",
         "4:1: error: then continues the bind or then line right above it, and there is none"},
        {t + "pool 1\nthen 2\n",
         "3:1: error: then continues the bind or then line right above it, and there is none"},
        {t + "bind f1 function\nthen help search\n",
         "3:11: error: extra argument 'search': function takes one name"},
    });
    // Repeats of a repeat, and sequences that only share keys, are no error.
    const parsed fine =
        parse(t + "bind f1 function help\nbind f1 also function help\nbind f1 also macro 'a'\n"
                  "bind f1+f2 function help\nbind f2+f1 function help\n");
    // Only acceptance is checked, as f1 bound alone and also beginning f1+f2 brings a warning.
    // f1+f2 and f2+f1 are different sequences because order counts.
    EXPECT_TRUE(fine.accepted) << all_told(fine.found);
}

TEST(ParseSourceErrors, TheFormsOwnLines)
{
    const std::string t = table_line;
    const std::string s = single_line;
    const source_form single = source_form::single_key;
    // The header error stands at the text that goes past 88 bytes: the first text ends at column
    // 89, so the second starts at 91. Lines a single-key file cannot have are told at their first
    // word, and the lack of a binding at 0:0, since no line is to blame.
    expect_first_errors({
        {t + "header \"a\"\nheader \"b\"\n", "3:1: error: a second header line: the header is on line 2"},
        {t + "header \"" + std::string(80, 'h') + "\" \"123456789\"\n",
         "2:91: error: the header holds at most 88 bytes, and this one has 89"},
        {t + "header\n", "2:7: error: header needs a text in double quotes"},
        {t + "header ab\n", "2:8: error: header takes texts in double quotes"},
        {t + "tail 'a'\n", "2:6: error: tail takes texts in double quotes"},
        {t + "pool\n", "2:5: error: pool needs its words, numbers"},
        {t + "pool 1 x 2\n", "2:8: error: a pool word is a number: 'x'"},
        {t + "pool 1 70000\n", "2:8: error: the number '70000' is outside 0 to 65535"},
        {s + "header \"a\"\nbind f1 function help\n", "2:1: error: a single-key file has no header", single},
        {s + "pool 1\nbind f1 function help\n", "2:1: error: a single-key file has no pool", single},
        {s + "bind f1 function help\ntail \"a\"\n", "3:1: error: a single-key file has no tail", single},
        {s + "bind f1 function help\nbind f2 function help\nbind f3 function help\n",
         "3:1: error: a single-key file holds one binding; it is on line 2", single},
        {s + "# nothing\n", "0:0: error: a single-key file's source holds one binding, and this one has none",
         single},
        {s, "0:0: error: a single-key file's source holds one binding, and this one has none", single},
    });
    // Only the second binding is told, not every one after it.
    const parsed three =
        parse(s + "bind f1 function help\nbind f2 function help\nbind f3 function help\n", single);
    EXPECT_EQ(three.found.errors, 1u) << all_told(three.found);
}

TEST(ParseSourceErrors, PlacesInTheSourcesOwnPool)
{
    const std::string t = table_line;
    // A pool below the binding still counts, so places can only be judged once the whole source is
    // read. With pool lines a macro or skrib must name a place, and without them it cannot. A pool
    // of two words has places 0 and 1, so 2 is refused.
    expect_first_errors({
        {t + "bind f1 macro at 0\n", "2:9: error: macro at needs pool lines to name a place in"},
        {t + "bind f1 skrib at 0\n", "2:9: error: skrib at needs pool lines to name a place in"},
        // the pool lines may stand below the binding
        {t + "bind f1 macro 'a'\npool 0x1E61 0\n",
         "2:9: error: with pool lines, a macro names its place in the pool: macro at WORD"},
        {t + "pool 0x1E61 0\nbind f1 skrib \"a\"\n",
         "3:9: error: with pool lines, a skrib names its place in the pool: skrib at WORD"},
        {t + "pool 0x1E61 0\nbind f1 macro at 2\n", "3:18: error: place 2 is outside the pool of 2 words"},
        {t + "pool 0x1E61 0\nbind f1 skrib at\n",
         "3:17: error: skrib at needs the place in the pool, a number"},
        {t + "pool 0x1E61 0\nbind f1 macro at 1 'a'\n",
         "3:20: error: extra argument 'a': the place is one number"},
    });
    // Place 1 holds the 0, so this macro has no steps; it is accepted because the place is inside
    // the pool.
    const parsed last_word = parse(t + "pool 0x1E61 0\nbind f1 macro at 1\n");
    EXPECT_TRUE(last_word.accepted) << all_told(last_word.found);
}

TEST(ParseSourceErrors, ManyErrorsAreAllToldInLineOrder)
{
    std::string text = table_line;
    for (int i = 0; i < 60; ++i)
        text += "bind f1 function hlp\n";
    text += "bind f2 macro '\\q' ':' 0\n";
    text += "bind f3+ character 'x'\n";
    const parsed result = parse(text);
    EXPECT_FALSE(result.accepted);
    // 60 unknown functions, 59 unmarked repeats, three bad steps, one empty key
    ASSERT_EQ(result.found.errors, 60u + 59u + 3u + 1u) << all_told(result.found);
    for (std::size_t i = 1; i < result.found.list.size(); ++i) {
        const diagnostic& a = result.found.list[i - 1];
        const diagnostic& b = result.found.list[i];
        EXPECT_TRUE(a.line < b.line || (a.line == b.line && a.column <= b.column))
            << told(a) << " / " << told(b);
    }
    const std::string told_text = all_told(result.found);
    EXPECT_NE(told_text.find("62:16: error: bad escape '\\q'"), std::string::npos) << told_text;
    EXPECT_NE(told_text.find("62:20: error: ':' on a US keyboard"), std::string::npos) << told_text;
    EXPECT_NE(told_text.find("62:24: error: a step 0 would end the steps"), std::string::npos) << told_text;
    // The newline after the words proves that this is the short message, without the advice on the
    // plus key.
    EXPECT_NE(told_text.find("63:8: error: an empty key\n"), std::string::npos) << told_text;
}

// ---- capacities

std::string bindings_of(int count, const std::string& kind)
{
    // Keys are written as decimal words from 1000 up: each is different, so no binding repeats
    // another, and none is refused as a lone digit.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "bind " + std::to_string(1000 + i) + " " + kind + "\n";
    return text;
}

TEST(ParseSourceCapacity, FiveHundredBindingsFitAndTheNextIsToldOnce)
{
    const parsed full = parse(table_line + bindings_of(max_bindings, "function help"));
    EXPECT_TRUE(full.accepted) << first_told(full.found);
    EXPECT_EQ(full.source.bindings.size(), 500u);
    const parsed over = parse(table_line + bindings_of(max_bindings + 3, "function help"));
    EXPECT_EQ(all_told(over.found), "502:1: error: binding 501: a table holds at most 500 bindings\n");
}

TEST(ParseSourceCapacity, TheCanonicalPoolIsToldAtTheBindingThatGoesPast)
{
    // 50 macros of 100 steps and their 0: 5050 words exactly.
    std::string steps;
    for (int i = 0; i < 100; ++i)
        steps += " 'a'";
    const parsed full = parse(table_line + bindings_of(50, "macro" + steps));
    EXPECT_TRUE(full.accepted) << first_told(full.found);
    const parsed one_step_more = parse(table_line + bindings_of(50, "macro" + steps) + "bind f1 macro\n");
    EXPECT_EQ(all_told(one_step_more.found), "52:9: error: the pool goes past its 5050 words here\n");
    // A SKRIB name of 9 bytes and its zero byte fill five words, one of 10 six.
    const parsed name_fits = parse(table_line + bindings_of(49, "macro" + steps) + "bind f1 macro" +
                                   std::string(steps, 0, 4 * 95) + "\nbind f2 skrib \"123456789\"\n");
    EXPECT_TRUE(name_fits.accepted) << first_told(name_fits.found);
    // Ten characters and the zero byte are 11 bytes and need 6 words where 5 are left. The macro
    // and the name after it would go past too, but the error is told only once.
    const parsed name_over = parse(table_line + bindings_of(49, "macro" + steps) + "bind f1 macro" +
                                   std::string(steps, 0, 4 * 95) + "\nbind f2 skrib \"1234567890\"\n" +
                                   "bind f3 macro 'a'\nbind f4 skrib \"b\"\n");
    EXPECT_EQ(all_told(name_over.found), "52:9: error: the pool goes past its 5050 words here\n");
}

TEST(ParseSourceCapacity, TheSourcesOwnPoolAndTheTail)
{
    std::string pool_line = "pool";
    for (int i = 0; i < 50; ++i)
        pool_line += " 0x1E61";
    const std::string pool = [&] {
        std::string lines;
        for (int i = 0; i < 101; ++i)
            lines += pool_line + "\n";
        return lines;
    }();  // 5050 words
    EXPECT_TRUE(parse(table_line + pool).accepted);
    EXPECT_EQ(all_told(parse(table_line + pool + "pool 1 2\npool 3\n").found),
              "103:6: error: the pool holds at most 5050 words\n");
    // The table with no binding and an empty pool is 94 bytes; a tail may
    // make it 1 MiB and no more.
    std::string tail;
    const std::string tail_line = "tail \"" + std::string(4000, 't') + "\"\n";
    // With the 94 bytes before the tail, room is 1048482: 262 full lines and a last one of 482
    // bytes.
    const std::size_t room = max_input_bytes - bindings_offset;
    for (std::size_t i = 0; i < room / 4000; ++i)
        tail += tail_line;
    tail += "tail \"" + std::string(room % 4000, 't') + "\"\n";
    const parsed fits = parse(table_line + tail);
    EXPECT_TRUE(fits.accepted) << first_told(fits.found);
    EXPECT_EQ(fits.source.tail.size(), room);
    const parsed over = parse(table_line + "bind f1 function help\n" + tail);
    EXPECT_EQ(first_told(over.found), "265:6: error: the tail makes the table longer than 1048576 bytes");
}

// ---- the warning

TEST(ParseSourceWarnings, AKeyBoundAloneAndBeginningALongerSequence)
{
    const parsed result = parse(table_line + "bind f1 function help\n"
                                             "bind f1+a function search\n"
                                             "bind f1+a also function search\n"
                                             "bind f2+'b' macro 'c'\n"
                                             "bind f1+f2+f3 function help\n"
                                             "bind f2 function help\n"
                                             "bind f3+0x0000+f4 function help\n"
                                             "bind f3 function help\n");
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.found.errors, 0u);
    EXPECT_EQ(
        all_told(result.found),
        "3:6: warning: f1 is bound alone (line 2) and begins f1+a (line 3); which one the editor runs is "
        "not known\n"
        "6:6: warning: f1 is bound alone (line 2) and begins f1+f2+f3 (line 6); which one the editor runs "
        "is not known\n"
        "7:6: warning: f2 is bound alone (line 7) and begins f2+'b' (line 5); which one the editor runs is "
        "not known\n");
}

// ---- did you mean

TEST(NearestName, OnlyNearNamesAreSuggested)
{
    struct row {
        const char* word;
        const char* expected;  // nullptr: none
    };
    // Case does not matter, and two swapped letters or a lost one still count as near, but a
    // single b and the empty word are near nothing.
    const row rows[] = {
        {"serach", "search"},
        {"SEARCH", "search"},
        {"begin_lin", "begin_line"},
        {"xyzzy", nullptr},
        {"b", nullptr},
        {"", nullptr},
        {"abort_al", "abort_all"},
        {"zzzzzzzzzzzzzzzzz", nullptr},
    };
    for (const row& r : rows) {
        const char* near = nearest_name(r.word, function_name_list());
        if (r.expected == nullptr)
            EXPECT_EQ(near, nullptr) << r.word << " gave " << near;
        else
            EXPECT_STREQ(near, r.expected) << r.word;
    }
    EXPECT_STREQ(nearest_name("ctrl_grey_hme", key_name_list()), "ctrl_grey_home");
    EXPECT_EQ(nearest_name(std::string(5000, 'a'), key_name_list()), nullptr);
}

}  // namespace
