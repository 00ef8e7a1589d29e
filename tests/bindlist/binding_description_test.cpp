// Describing one binding: step classes, the function or character line, SKRIB names and the macro step walk.
#include "binding_description.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "key_set_table.h"

namespace {

using namespace std::string_literals;

TEST(StepClass, TestsEndThenFunctionThenKey)
{
    struct row {
        std::uint16_t word;
        step_class expected;
    };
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

class PoolText : public testing::Test {
protected:
    void SetUp() override { key_set_table = {}; }
};

TEST_F(PoolText, SkribNameRunsToItsZeroByteOrTheEndOfStorage)
{
    std::uint16_t* pool = key_set_table.string_pool;
    pool[0] = 'o' | 'd' << 8;  // "odd": the zero byte is the high byte of word 1
    pool[1] = 'd';
    pool[2] = 'e' | 'v' << 8;  // "even": the zero byte fills word 4
    pool[3] = 'e' | 'n' << 8;
    pool[max_pool_words - 2] = 'e' | 'n' << 8;  // the storage ends before a zero byte
    pool[max_pool_words - 1] = 'd' | '!' << 8;

    EXPECT_EQ(printed([] { print_skrib_name(0); }), "SKRIB: 'odd'\n");
    EXPECT_EQ(printed([] { print_skrib_name(1); }), "SKRIB: 'd'\n");
    EXPECT_EQ(printed([] { print_skrib_name(2); }), "SKRIB: 'even'\n");
    EXPECT_EQ(printed([] { print_skrib_name(4); }), "SKRIB: ''\n");
    EXPECT_EQ(printed([] { print_skrib_name(max_pool_words - 2); }), "SKRIB: 'end!'\n");
    EXPECT_EQ(printed([] { print_skrib_name(max_pool_words); }), "SKRIB: ''\n");
    EXPECT_EQ(printed([] { print_skrib_name(0xFFFF); }), "SKRIB: ''\n");
}

// Steps handed out from a list; the list running out gives 0.
struct listed_steps {
    const std::vector<std::uint16_t>* words;
    std::size_t next;
    std::size_t taken;
};

std::uint16_t next_listed(void* state)
{
    auto& steps = *static_cast<listed_steps*>(state);
    ++steps.taken;
    return steps.next < steps.words->size() ? (*steps.words)[steps.next++] : 0;
}

std::string walked(const std::vector<std::uint16_t>& words, const step_labels& labels)
{
    listed_steps steps{&words, 0, 0};
    return printed([&] { print_macro_steps({next_listed, &steps}, labels); });
}

TEST(MacroSteps, ClassesAndLabelsOfEachStepLine)
{
    struct row {
        const char* what;
        std::vector<std::uint16_t> words;
        const step_labels* labels;
        std::string expected;
    };
    const std::vector<row> rows = {
        {"first word 0", {0, 97}, &table_step_labels, ""},
        {"keys, key, function; table labels", {97, 98, 7181, 10042, 0}, &table_step_labels,
         "     Keystrokes: 'ab'\n"
         "            Key: 'return'\n"
         "       Function: 'word_count'\n"},
        {"same; single-key labels", {97, 98, 7181, 10042, 0}, &single_key_step_labels,
         "\tKeystrokes: 'ab'\n"
         "\t       Key: 'return'\n"
         "\t  Function: 'word_count'\n"},
        {"same; recorded", {97, 98, 7181, 10042, 0}, &recorded_step_labels,
         "\tKeystrokes: 'ab'\n"
         "\t       Key: 'return'\n"
         "\tKeystrokes: ''\n"},
        {"recorded: a run ended by a function, then the function", {0x1E61, 10050, 0x0062}, &recorded_step_labels,
         "\tKeystrokes: 'a'\n"
         "\tKeystrokes: ''\n"
         "\tKeystrokes: 'b'\n"},
        {"a run ends at a function and at a key", {0x0178, 10011, 0x0179, 0x3B00, 0x017A}, &table_step_labels,
         "     Keystrokes: 'x'\n"
         "       Function: 'quit'\n"
         "     Keystrokes: 'y'\n"
         "            Key: 'f1'\n"
         "     Keystrokes: 'z'\n"},
        {"0x0300 adds nothing", {0x0300, 0x0300}, &table_step_labels, "     Keystrokes: ''\n"},
        {"0x273B is strip_highbit, not ;", {0x0061, 0x273B, 0x0062}, &table_step_labels,
         "     Keystrokes: 'a'\n"
         "       Function: 'strip_highbit'\n"
         "     Keystrokes: 'b'\n"},
        {"a 0 byte hides the rest of its run only", {0x0061, 0x1A00, 0x0062, 0x3B00, 0x0063}, &table_step_labels,
         "     Keystrokes: 'a'\n"
         "            Key: 'f1'\n"
         "     Keystrokes: 'c'\n"},
        {"line feed and 0xE0 go into the text", {0x000A, 0x00E0, 0x12E0}, &table_step_labels,
         "     Keystrokes: '\n\xE0\xE0'\n"},
    };
    for (const row& r : rows)
        EXPECT_EQ(walked(r.words, *r.labels), r.expected) << r.what;
}

TEST(MacroSteps, LongRunIsShownWhole)
{
    std::vector<std::uint16_t> words;
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        words.push_back(static_cast<std::uint16_t>(c));
        text += c;
    }
    EXPECT_EQ(walked(words, single_key_step_labels), "\tKeystrokes: '" + text + "'\n");
}

TEST(MacroSteps, TakesNoWordPastTheEnd)
{
    const std::vector<std::uint16_t> words = {97, 7181, 0, 98};
    listed_steps steps{&words, 0, 0};
    printed([&] { print_macro_steps({next_listed, &steps}, table_step_labels); });
    EXPECT_EQ(steps.taken, 3u);
}

TEST_F(PoolText, PoolStepsStopAtTheEndOfStorage)
{
    key_set_table.string_pool[max_pool_words - 2] = 7181;
    key_set_table.string_pool[max_pool_words - 1] = 0x0061;
    const auto pool_macro_from = [](int start) {
        return printed([start] {
            pool_walk walk{start};
            print_macro_steps(pool_steps(walk), table_step_labels);
        });
    };
    EXPECT_EQ(pool_macro_from(max_pool_words - 2),
              "            Key: 'return'\n"
              "     Keystrokes: 'a'\n");
    EXPECT_EQ(pool_macro_from(max_pool_words), "");
    EXPECT_EQ(pool_macro_from(0xFFFF), "");
}

}  // namespace
