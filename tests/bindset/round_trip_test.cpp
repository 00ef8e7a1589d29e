// The guarantees of decompile and compile over generated and hostile files: the round trip is exact, and compile is a fixpoint.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_decode.h"
#include "file_encode.h"
#include "function_names.h"
#include "key_names.h"
#include "key_set_writer.h"
#include "key_source.h"
#include "source_parse.h"
#include "source_print.h"
#include "write_check.h"

namespace {

// Keeps every byte as it is: a char that is negative where char is signed, such as '\xff',
// converts to 0xFF, and zero bytes count because the string knows its length.
std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Decompile, then compile what it printed.
std::vector<std::uint8_t> round_trip(std::span<const std::uint8_t> file, source_form form, std::string* text = nullptr)
{
    // Nothing but the printed text passes from decoded to source, so a byte that print_source
    // loses cannot be put back from decoded.
    key_source decoded;
    diagnostics found;
    const bool read = form == source_form::table ? decode_table(file, decoded, found)
                                                 : decode_single_key(file, decoded, found);
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
    // must give one.
    EXPECT_TRUE(read);
    const std::string printed = print_source(decoded);
    if (text != nullptr)
        *text = printed;
    key_source source;
    diagnostics parse_found;
    EXPECT_TRUE(parse_source(printed, form, source, parse_found)) << printed;
    std::vector<std::uint8_t> compiled = encode_source(source);
    EXPECT_EQ(check_written(compiled, source), "");
    return compiled;
}

// Words a table can hold where a person would least expect them: named keys
// and functions, typed bytes, 0, the words just beside the function codes.
std::uint16_t some_word(std::mt19937& random)
{
    switch (random() % 8) {
    case 0:
        return key_names[random() % key_name_count].code;
    case 1:
        return function_names[random() % function_name_count].code;
    case 2:
        return static_cast<std::uint16_t>(random() % 0x100);
    case 3:
        return 0;
    case 4:
        // Gives 0x270F, 0x2710 or 0x2711; 0x2710 is the function again, so a function code and its
        // neighbours turn up.
        return static_cast<std::uint16_t>(0x270F + random() % 3);
    default:
        return static_cast<std::uint16_t>(random());
    }
}

key_set_image random_table(std::mt19937& random)
{
    key_set_image image;
    const std::size_t rows = random() % 40;
    const std::size_t words = random() % 120;
    for (std::size_t i = 0; i < words; ++i)
        image.pool.push_back(some_word(random));
    for (std::size_t i = 0; i < rows; ++i) {
        const auto kind = static_cast<std::uint16_t>(random() % 5 == 0 ? random() : random() % 3);
        // Two draws in three are places of the pool or the two words past it: with 10 words the
        // value runs from 0 to 11, and 10 and 11 are outside. Adding 2 also keeps the divisor
        // above zero when the pool is empty.
        const auto value = static_cast<std::uint16_t>(random() % 3 == 0 ? some_word(random) : random() % (words + 2));
        // Braces evaluate their elements left to right, so the draws come in the same order with
        // each compiler. A third key may follow a second of 0.
        image.bindings.push_back({some_word(random), random() % 2 ? some_word(random) : std::uint16_t{0},
                                  random() % 3 ? std::uint16_t{0} : some_word(random), kind, value});
    }
    if (random() % 2 != 0) {
        for (std::uint8_t& byte : image.header_block)
            byte = static_cast<std::uint8_t>(random());
    }
    return image;
}

TEST(RoundTrip, EveryGeneratedTableComesBackByteForByte)
{
    // The standard fixes the output of mt19937 for a seed, so a failure comes back at the same i.
    // A draw added or moved above changes the tables after it.
    std::mt19937 random(2027);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        std::string file = key_set_bytes(random_table(random));
        // bytes after the pool, sometimes
        for (std::size_t tail = random() % 3 == 0 ? random() % 70 : 0; tail > 0; --tail)
            file.push_back(static_cast<char>(random()));
        const std::vector<std::uint8_t> bytes = bytes_of(file);
        EXPECT_EQ(round_trip(bytes, source_form::table), bytes);
    }
}

TEST(RoundTrip, ATableCompileWroteFromNamesDecompilesToNamesAlone)
{
    // The comparison is on text, so these lines must be spelled as print_source spells them: @k+b
    // parses to the same two words as @k+'b', but would come back quoted.
    const std::string text = "tarvo-keyset 1\n"
                             "bind f1 function help\n"
                             "bind @k+'b' macro begin_line \"ab\" return\n"
                             "bind #s skrib \"sort_lines\"\n"
                             "bind #1 character '|'\n";
    key_source source;
    diagnostics found;
    ASSERT_TRUE(parse_source(text, source_form::table, source, found));
    std::string again;
    round_trip(encode_source(source), source_form::table, &again);
    EXPECT_EQ(again, text);
}

TEST(RoundTrip, ATableCutShortCompilesToTheTableAsBindlistReadsIt)
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}, {0x3C00, 0, 0, 1, 0}};
    add_macro_steps(image, {10003, 'a', 'b'});
    std::string whole = key_set_bytes(image);
    // Five bytes off a pool of two-byte words ends the file in the middle of a word.
    const std::vector<std::uint8_t> cut = bytes_of(whole.substr(0, whole.size() - 5));
    key_source decoded;
    diagnostics found;
    ASSERT_TRUE(decode_table(cut, decoded, found));
    ASSERT_EQ(found.list.size(), 1u);
    EXPECT_EQ(found.list[0].level, diagnostic_level::warning);
    // The expected bytes are the cut file filled up with zeros to its full length, so what was cut
    // off comes back as 0, not as the macro's steps.
    std::vector<std::uint8_t> loaded = cut;
    loaded.resize(whole.size(), 0);
    EXPECT_EQ(round_trip(cut, source_form::table), loaded);
}

TEST(RoundTrip, SingleKeyFilesInTheEditorsFormComeBackByteForByte)
{
    std::mt19937 random(310);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // any kind word, spelled as the editor spells it: signed 16 bits
        const auto kind = static_cast<std::int16_t>(random() % 6 == 0 ? random() : random() % 4);
        // The casts write words from 0x8000 up as negative numbers: 0xE00A becomes -8182.
        std::vector<long long> numbers = {static_cast<std::int16_t>(some_word(random)),
                                          static_cast<std::int16_t>(random() % 2 ? some_word(random) : 0), 0, kind,
                                          static_cast<std::int16_t>(some_word(random))};
        // Only kinds 1 and 3, macro and recorded, carry steps after the fifth number. A zero would
        // end them early, so zero draws are left out and one 0 closes the list.
        if (kind == 1 || kind == 3) {
            for (std::size_t steps = random() % 30; steps > 0; --steps) {
                if (const std::uint16_t word = some_word(random); word != 0)
                    numbers.push_back(static_cast<std::int16_t>(word));
            }
            numbers.push_back(0);
        }
        const std::vector<std::uint8_t> file = bytes_of(single_key_text(numbers, "\r\n"));
        EXPECT_EQ(round_trip(file, source_form::single_key), file);
    }
}

TEST(RoundTrip, CompileDecompileCompileGivesTheFirstCompilesBytes)
{
    const std::vector<std::string> sources = {
        "tarvo-keyset 1\nbind f1 function help\nbind f1 also macro \"x\" 0x1E61 0x0300\n",
        "tarvo-keyset 1\nheader \"made by hand\"\nbind f2 raw 0x0007 0xFFFF\ntail \"\\x00\\x01\"\n",
        "tarvo-keyset 1\npool 0x2713 0x0000 0x6261 0x0000\nbind f1 macro at 0x0000\nbind f2 macro at 0x0000\n"
        "bind f3 skrib at 0x0002\n",
        "tarvo-single-key 1\nbind @f4 recorded unused 0x0009 \"int\" return insert_tab\n",
        "tarvo-single-key 1\nbind ctrl_keypad_return function new_line\n",
    };
    for (const std::string& text : sources) {
        SCOPED_TRACE(text);
        const source_form form = text.starts_with("tarvo-single-key") ? source_form::single_key : source_form::table;
        key_source source;
        diagnostics found;
        ASSERT_TRUE(parse_source(text, form, source, found));
        // Bytes are compared here, not text, because the sources use spellings the printer need
        // not keep, such as 0x1E61 for 'a'.
        const std::vector<std::uint8_t> first = encode_source(source);
        EXPECT_EQ(round_trip(first, form), first);
    }
}

}  // namespace
