// Describing one binding: step classes, the function or character line, SKRIB names and the macro step walk.
#include "binding_printing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "key_set_table.h"

namespace {

using namespace std::string_literals;

// Checks the printing of a single binding from the bottom up: how a step word is classified, the
// line for a function or character, the SKRIB text taken from a pool, and the walk over a macro's
// steps. The print functions write to standard output, so their text is captured and compared
// whole. The macro lists are walked twice, once as a complete span and once a word at a time, and
// both ways must print the same text.
TEST(StepClass, TestsEndThenFunctionThenKey)
{
    struct row {
        std::uint16_t word;
        step_class expected;
    };
    // The function range is probed at both ends: 10000 and 10240 are inside, 9999 and 10241 fall
    // through to keystroke. 0x273B is 10043, inside that range, so it shows that the function test
    // comes before any look at the word as a key.
    const row rows[] = {
        {0, step_class::end},
        {10000, step_class::function},
        {10240, step_class::function},
        {0x273B, step_class::function},  // also the ; key with its scan code
        {0x2800, step_class::function},
        {0x1C0D, step_class::key},
        {0x8000, step_class::key},
        {0xE02F, step_class::key},
        {9999, step_class::keystroke},
        {10241, step_class::keystroke},
        {0x0061, step_class::keystroke},
        {0x1E61, step_class::keystroke},
        {0x0300, step_class::keystroke},
        {0xFFFF, step_class::keystroke},
    };
    for (const row& r : rows)
        EXPECT_EQ(classify_step(r.word), r.expected) << "word " << r.word;
}

// Runs the callable and returns what it wrote to standard output. GoogleTest allows one stdout
// capture at a time, so calls must not be nested.
template <typename Print>
std::string printed(Print print)
{
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

TEST(FunctionOrKeyLine, NamesFunctionsAndShowsAnythingElseAsItsLowByte)
{
    struct row {
        std::uint16_t value;
        // A std::string and not a C string, because some expected lines contain a zero byte that
        // would end a C string early; the s suffix on those literals keeps their full length.
        std::string expected;
    };
    const std::vector<row> rows = {
        {10042, "Function: 'word_count'\n"},
        {0x2800, "Function: 'conf_para'\n"},
        {65, "Key: 'A'\n"},
        {0x1E41, "Key: 'A'\n"},
        {0x3B00, "Key: '\0'\n"s},  // a named key is no function: its low byte, 0, is written
        {0, "Key: '\0'\n"s},
        {10241, "Key: '\x01'\n"},
    };
    for (const row& r : rows)
        EXPECT_EQ(printed([&] { print_function_or_key(r.value); }), r.expected) << "value " << r.value;
}

TEST(SkribName, RunsToItsZeroByteOrTheEndOfThePool)
{
    const std::uint16_t pool[] = {
        'o' | 'd' << 8,  // "odd": the zero byte is the high byte of word 1
        'd',
        'e' | 'v' << 8,  // "even": the zero byte fills word 4
        'e' | 'n' << 8,
        0,
        'e' | 'n' << 8,  // the pool ends before a zero byte
        'd' | '!' << 8,
    };
    // The value is a word index into the pool, not a byte offset: 1 starts at the second word of
    // "odd" and gives just "d". The pool has seven words, so 7 is the first index past it, and
    // 0xFFFF lies far beyond.
    const auto skrib = [&](std::uint16_t value) { return printed([&] { print_skrib_name(value, pool); }); };
    EXPECT_EQ(skrib(0), "SKRIB: 'odd'\n");
    EXPECT_EQ(skrib(1), "SKRIB: 'd'\n");
    EXPECT_EQ(skrib(2), "SKRIB: 'even'\n");
    EXPECT_EQ(skrib(4), "SKRIB: ''\n");
    EXPECT_EQ(skrib(5), "SKRIB: 'end!'\n");
    EXPECT_EQ(skrib(7), "SKRIB: ''\n");
    EXPECT_EQ(skrib(0xFFFF), "SKRIB: ''\n");
    // With an empty pool even index 0 is past the end, and the quotes are still printed around
    // nothing.
    EXPECT_EQ(printed([] { print_skrib_name(0, {}); }), "SKRIB: ''\n");
}

std::string walked(const std::vector<std::uint16_t>& words, std::uint16_t kind, const step_labels& labels)
{
    return printed([&] { print_macro_steps(kind, words, labels); });
}

// The same list handed over one word at a time, as the single-key report
// reads it; the walk is to stop taking words at the 0 that ends the list.
std::string walked_word_by_word(const std::vector<std::uint16_t>& words, std::uint16_t kind,
                                const step_labels& labels, std::size_t& taken)
{
    return printed([&] {
        step_walk walk = start_step_walk(kind, labels);
        int more = 1;
        // A result other than 1 means the list has ended. The increment still runs after that
        // call, so taken counts the closing 0 as well: {97, 98, 7181, 10042, 0, 99} stops at 5
        // with 99 untouched. A list without a 0 stops when the words run out.
        for (taken = 0; more == 1 && taken < words.size(); ++taken)
            more = walk_steps(walk, std::span(words).subspan(taken, 1));
        // A walk fed in parts cannot tell that no more words will come, so a keystroke run still
        // open, such as the 'b' ending {0x0061, 0x273B, 0x0062}, needs this call to be finished.
        end_step_walk(walk);
    });
}

TEST(MacroSteps, ClassesAndLabelsOfEachStepLine)
{
    struct row {
        const char* what;
        std::vector<std::uint16_t> words;
        std::uint16_t kind;
        const step_labels* labels;
        std::string expected;
        std::size_t taken;  // words up to and including the 0 that ends the list
    };
    // Keystroke words contribute their low byte, so 0x1E61 shows as 'a'. The same words under
    // bind_macro and bind_recorded differ only at functions: a macro names the function, a
    // recorded one prints an empty Keystrokes line in its place. Either way the function ends the
    // run before it.
    const std::vector<row> rows = {
        {"first word 0", {0, 97}, bind_macro, &table_step_labels, "", 1},
        {"keys, key, function; table labels", {97, 98, 7181, 10042, 0}, bind_macro, &table_step_labels,
         "     Keystrokes: 'ab'\n"
         "            Key: 'return'\n"
         "       Function: 'word_count'\n",
         5},
        {"same; single-key labels", {97, 98, 7181, 10042, 0, 99}, bind_macro, &single_key_step_labels,
         "\tKeystrokes: 'ab'\n"
         "\t       Key: 'return'\n"
         "\t  Function: 'word_count'\n",
         5},
        {"same; recorded", {97, 98, 7181, 10042, 0}, bind_recorded, &single_key_step_labels,
         "\tKeystrokes: 'ab'\n"
         "\t       Key: 'return'\n"
         "\tKeystrokes: ''\n",
         5},
        {"recorded: a run ended by a function, then the function", {0x1E61, 10050, 0x0062}, bind_recorded,
         &single_key_step_labels,
         "\tKeystrokes: 'a'\n"
         "\tKeystrokes: ''\n"
         "\tKeystrokes: 'b'\n",
         3},
        {"a run ends at a function and at a key", {0x0178, 10011, 0x0179, 0x3B00, 0x017A}, bind_macro,
         &table_step_labels,
         "     Keystrokes: 'x'\n"
         "       Function: 'quit'\n"
         "     Keystrokes: 'y'\n"
         "            Key: 'f1'\n"
         "     Keystrokes: 'z'\n",
         5},
        {"0x0300 adds nothing", {0x0300, 0x0300}, bind_macro, &table_step_labels, "     Keystrokes: ''\n", 2},
        {"0x273B is strip_highbit, not ;", {0x0061, 0x273B, 0x0062}, bind_macro, &table_step_labels,
         "     Keystrokes: 'a'\n"
         "       Function: 'strip_highbit'\n"
         "     Keystrokes: 'b'\n",
         3},
        {"a 0 byte hides the rest of its run only", {0x0061, 0x1A00, 0x0062, 0x3B00, 0x0063}, bind_macro,
         &table_step_labels,
         "     Keystrokes: 'a'\n"
         "            Key: 'f1'\n"
         "     Keystrokes: 'c'\n",
         5},
        {"line feed and 0xE0 go into the text", {0x000A, 0x00E0, 0x12E0}, bind_macro, &table_step_labels,
         "     Keystrokes: '\n\xE0\xE0'\n", 3},
    };
    for (const row& r : rows) {
        // Adds the row's description to any failure below, since all rows share the same checks.
        SCOPED_TRACE(r.what);
        EXPECT_EQ(walked(r.words, r.kind, *r.labels), r.expected);
        std::size_t taken = 0;
        EXPECT_EQ(walked_word_by_word(r.words, r.kind, *r.labels, taken), r.expected);
        // The printed text alone would not reveal a walk that reads past the closing 0, so the
        // number of words taken is compared too.
        EXPECT_EQ(taken, r.taken);
    }
}

TEST(MacroSteps, LongRunIsShownWhole)
{
    std::vector<std::uint16_t> words;
    std::string text;
    for (int i = 0; i < 300; ++i) {
        // The letters cycle through the alphabet, so a piece lost or repeated inside the 300
        // characters would normally change the text and not just its length. No 0 is added, which
        // leaves the end of the words to close the run.
        const char c = static_cast<char>('a' + i % 26);
        words.push_back(static_cast<std::uint16_t>(c));
        text += c;
    }
    EXPECT_EQ(walked(words, bind_macro, single_key_step_labels), "\tKeystrokes: '" + text + "'\n");
}

}  // namespace
