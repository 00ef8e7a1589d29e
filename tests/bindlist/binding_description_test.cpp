// The description of a binding as a value: kinds and members, steps, pieces, and the listing drawn from them.
#include "binding_description.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "binding_listing.h"
#include "key_set_table.h"
#include "temp_dir.h"

namespace {

using namespace std::string_literals;

template <typename Print>
std::string printed(Print print)
{
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

std::string bytes_of(file_bytes text)
{
    return {text.bytes, text.size};
}

TEST(BindingKind, KindWordAndValueTellTheKindApart)
{
    struct row {
        std::uint16_t kind;
        std::uint16_t value;
        file_kind mode;
        binding_kind expected;
    };
    const row rows[] = {
        {bind_function, 10042, file_kind::table, binding_kind::function},
        {bind_function, 10240, file_kind::table, binding_kind::function},
        {bind_function, 10241, file_kind::table, binding_kind::character},
        {bind_function, 0x3B00, file_kind::table, binding_kind::character},  // a named key is no function
        {bind_macro, 0, file_kind::table, binding_kind::macro},
        {bind_skrib, 0, file_kind::single_key, binding_kind::skrib},
        {bind_recorded, 0, file_kind::table, binding_kind::unknown},
        {bind_recorded, 0, file_kind::single_key, binding_kind::recorded},
        {4, 0, file_kind::single_key, binding_kind::unknown},
        {0xFFFF, 7, file_kind::table, binding_kind::unknown},
    };
    for (const row& r : rows) {
        const binding_description d = describe_binding(r.kind, r.value, {}, r.mode);
        EXPECT_EQ(d.kind, r.expected) << "kind " << r.kind << " value " << r.value;
        EXPECT_EQ(d.kind_code, r.kind);
        EXPECT_EQ(d.value, r.value);
        // No binding carries another kind's member.
        EXPECT_EQ(d.function != nullptr, r.expected == binding_kind::function);
        EXPECT_EQ(d.step_count, 0u);
        EXPECT_FALSE(d.more_steps);
    }
}

TEST(BindingKind, FunctionNameOrCharacterAndItsListingLine)
{
    struct row {
        std::uint16_t value;
        const char* function;  // nullptr for a character
        unsigned char character;
        std::string listed;
    };
    const std::vector<row> rows = {
        {10042, "word_count", 0, "Function: 'word_count'\n"},
        {0x2800, "conf_para", 0, "Function: 'conf_para'\n"},
        {65, nullptr, 'A', "Key: 'A'\n"},
        {0x1E41, nullptr, 'A', "Key: 'A'\n"},
        {0x3B00, nullptr, 0, "Key: '\0'\n"s},  // the low byte, 0, is written
        {10241, nullptr, 1, "Key: '\x01'\n"},
    };
    for (const row& r : rows) {
        const binding_description d = describe_binding(bind_function, r.value, {}, file_kind::table);
        if (r.function != nullptr)
            EXPECT_STREQ(d.function, r.function);
        else
            EXPECT_EQ(d.character, r.character) << "value " << r.value;
        EXPECT_EQ(printed([&] { print_listing_entry(d, table_step_labels); }), std::string(31, ' ') + r.listed);
    }
}

TEST(BindingKind, SkribTextRunsToItsZeroByteOrTheEndOfThePool)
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
    const auto skrib = [&](std::uint16_t value) {
        return bytes_of(describe_binding(bind_skrib, value, pool, file_kind::table).skrib);
    };
    EXPECT_EQ(skrib(0), "odd");
    EXPECT_EQ(skrib(1), "d");
    EXPECT_EQ(skrib(2), "even");
    EXPECT_EQ(skrib(4), "");
    EXPECT_EQ(skrib(5), "end!");
    EXPECT_EQ(skrib(7), "");
    EXPECT_EQ(skrib(0xFFFF), "");
    const binding_description d = describe_binding(bind_skrib, 2, pool, file_kind::table);
    EXPECT_EQ(printed([&] { print_listing_entry(d, table_step_labels); }), std::string(31, ' ') + "SKRIB: 'even'\n");
}

// The steps of a list held at once, as a table holds it, drawn as the listing draws them.
std::string listed_steps(const std::vector<std::uint16_t>& words, std::uint16_t kind, const step_labels& labels)
{
    const binding_description d = describe_binding(kind, 0, words, file_kind::single_key);
    EXPECT_FALSE(d.more_steps);
    return printed([&] { print_listing_steps(d, labels); });
}

// A single-key file of a binding of that kind with those step words, as text.
std::string single_key_text(std::uint16_t kind, const std::vector<std::uint16_t>& words)
{
    std::string text = "15104\n0\n0\n" + std::to_string(kind) + "\n0\n";
    for (const std::uint16_t word : words)
        text += std::to_string(word) + "\r\n";
    return text;
}

struct single_key_run {
    std::string listed;
    int pieces = 0;
    std::vector<std::uint16_t> unread;  // the numbers the walk left in the file
};

// The listing of such a file, walked piece by piece from a stream.
single_key_run walk_single_key(const std::string& text)
{
    single_key_run run;
    // A folder of the test's own: the C library's temporary files may share
    // their names between test programs run side by side on Windows.
    const temp_dir dir;
    std::FILE* file = std::fopen(dir.write("steps.key", text).c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "the file cannot be opened";
        return run;
    }
    single_key_walk walk;
    start_single_key_walk(file, walk);
    binding_description d{};
    EXPECT_EQ(describe_single_key(walk, d), source_failure::none);
    run.listed = printed([&] {
        print_listing_steps(d, single_key_step_labels);
        ++run.pieces;
        while (d.more_steps) {
            describe_more_steps(walk, d);
            print_listing_steps(d, single_key_step_labels);
            ++run.pieces;
        }
    });
    EXPECT_EQ(single_key_walk_outcome(walk), source_failure::none);
    std::uint16_t word = 0;
    while (read_single_key_number(walk.reader, word) == 1)
        run.unread.push_back(word);
    std::fclose(file);
    return run;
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
        SCOPED_TRACE(r.what);
        EXPECT_EQ(listed_steps(r.words, r.kind, *r.labels), r.expected);
        if (r.labels != &single_key_step_labels)
            continue;
        // Read from a file, the walk takes no number past the 0 that ends the list.
        const single_key_run run = walk_single_key(single_key_text(r.kind, r.words));
        EXPECT_EQ(run.listed, r.expected);
        EXPECT_EQ(run.unread, std::vector<std::uint16_t>(r.words.begin() + static_cast<long>(r.taken), r.words.end()));
    }
}

TEST(MacroSteps, StepValuesNameTheirFunctionsAndKeys)
{
    const std::vector<std::uint16_t> words = {97, 0x1A00, 98, 7181, 10042, 0x0300, 0};
    const binding_description d = describe_binding(bind_macro, 0, words, file_kind::table);
    ASSERT_EQ(d.step_count, 4u);
    EXPECT_EQ(d.steps[0].kind, step_kind::keystrokes);
    EXPECT_EQ(bytes_of(d.steps[0].keystrokes), "a");  // the 0 byte hides the b after it
    EXPECT_EQ(d.steps[1].kind, step_kind::key);
    EXPECT_STREQ(d.steps[1].name, "return");
    EXPECT_EQ(d.steps[2].kind, step_kind::function);
    EXPECT_STREQ(d.steps[2].name, "word_count");
    EXPECT_EQ(d.steps[3].kind, step_kind::keystrokes);
    EXPECT_EQ(bytes_of(d.steps[3].keystrokes), "");
    for (std::size_t i = 0; i < d.step_count; ++i)
        EXPECT_FALSE(d.steps[i].continued_from_last_piece || d.steps[i].continues_in_next_piece);
}

TEST(MacroSteps, ListLongerThanOnePieceIsListedWhole)
{
    // A run longer than a piece holds bytes, then more steps than a piece holds.
    std::vector<std::uint16_t> words;
    std::string run;
    for (std::size_t i = 0; i < piece_keystroke_bytes * 2 + 7; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        words.push_back(static_cast<std::uint16_t>(c));
        run += c;
    }
    std::string expected = "\tKeystrokes: '" + run + "'\n";
    for (std::size_t i = 0; i < piece_steps + 3; ++i) {
        words.push_back(10042);
        expected += "\t  Function: 'word_count'\n";
    }
    words.push_back(0);
    words.push_back(5);
    const single_key_run walked = walk_single_key(single_key_text(bind_macro, words));
    EXPECT_EQ(walked.listed, expected);
    EXPECT_GE(walked.pieces, 4);
    EXPECT_EQ(walked.unread, std::vector<std::uint16_t>{5});
}

TEST(MacroSteps, RunEndingRightAtAPieceEnd)
{
    // A run that fills its piece exactly, then ends at a key or at the end of the file.
    std::vector<std::uint16_t> words(piece_keystroke_bytes, 'x');
    const std::string run(piece_keystroke_bytes, 'x');
    words.push_back(7181);
    EXPECT_EQ(walk_single_key(single_key_text(bind_macro, words)).listed,
              "\tKeystrokes: '" + run + "'\n\t       Key: 'return'\n");
    words.pop_back();
    EXPECT_EQ(walk_single_key(single_key_text(bind_macro, words)).listed, "\tKeystrokes: '" + run + "'\n");
}

}  // namespace
