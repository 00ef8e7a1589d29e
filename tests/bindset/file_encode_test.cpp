// Encoding sources: the table's layout, its canonical pool and padding, its counts, and single-key numbers with CR LF.
#include "file_encode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "key_set_writer.h"

namespace {

// Builds the string from the iterator pair, not from a C string, so zero bytes stay in and two
// tables compare over their full length.
std::string as_text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Leaves kind at its default; the expected rows show that default as 0.
source_binding function_binding(std::uint16_t key1, std::uint16_t code)
{
    source_binding b;
    b.keys = {key1, 0, 0};
    b.form = entry_form::function;
    b.value = code;
    return b;
}

// Sets no value, so a macro whose pool place matters either leaves it to the encoder or sets
// at_pool and value itself afterwards.
source_binding macro_binding(std::array<std::uint16_t, 3> keys, std::vector<std::uint16_t> steps)
{
    source_binding b;
    b.keys = keys;
    b.form = entry_form::macro;
    b.kind = bind_macro;
    b.steps = std::move(steps);
    return b;
}

source_binding skrib_binding(std::uint16_t key1, std::string name)
{
    source_binding b;
    b.keys = {key1, 0, 0};
    b.form = entry_form::skrib;
    b.kind = bind_skrib;
    b.skrib_name = std::move(name);
    return b;
}

// Unlike the other builders it takes kind and value as plain numbers, so a test can encode kinds
// that have no form of their own, such as 7 or 0xFFFE.
source_binding raw_binding(std::uint16_t key1, std::uint16_t kind, std::uint16_t value)
{
    source_binding b;
    b.keys = {key1, 0, 0};
    b.form = entry_form::raw;
    b.kind = kind;
    b.value = value;
    return b;
}

TEST(EncodeTable, EmptyTableIsTheFixedPartWithBothCountsMinusOne)
{
    key_source source;
    // The header holds 88 bytes, so indexes 0 and 87 are its two ends; a header written one byte
    // too early, too late or too short shifts one of the marks.
    source.header[0] = 0xAB;
    source.header[87] = 0xCD;
    // Bytes 2 to 5 hold the two counts less one, low byte first. With no bindings and no pool
    // words each is 0 - 1, which wraps to 0xFFFF in 16 bits.
    std::string expected("\x36\x01\xFF\xFF\xFF\xFF", 6);
    expected += '\xAB' + std::string(86, '\0') + '\xCD';
    EXPECT_EQ(as_text(encode_source(source)), expected);
}

TEST(EncodeTable, SpelledOutBytesOfRowsPoolAndTail)
{
    key_source source;
    source.bindings.push_back(function_binding(0x3B00, 10000));
    source.bindings.push_back(macro_binding({0x2E00, 0x3062, 0}, {0x0061, 0x3B00}));
    source.bindings.push_back(skrib_binding(0x4100, "abc"));
    source.tail = {0x1A, 0x00, 0x7F};
    // Three bindings give a count of 2. The pool has five words, so its count is 4: 0x0061, 0x3B00
    // and the ending 0 of the macro, then "ab" as 0x6261 and "c" with its zero byte as 0x0063.
    // Lengths are passed to std::string because the literals hold zero bytes, at which a C string
    // would end.
    const std::string expected = std::string("\x36\x01\x02\x00\x04\x00", 6) + std::string(88, '\0') +
                                 // f1: function 10000 (0x2710)
                                 std::string("\x00\x3B\x00\x00\x00\x00\x00\x00\x10\x27", 10) +
                                 // #c+'b': a macro at pool word 0
                                 std::string("\x00\x2E\x62\x30\x00\x00\x01\x00\x00\x00", 10) +
                                 // f7: a SKRIB name at word 3, after the two steps and their 0
                                 std::string("\x00\x41\x00\x00\x00\x00\x02\x00\x03\x00", 10) +
                                 std::string("\x61\x00\x00\x3B\x00\x00", 6) + std::string("ab\x63\x00", 4) +
                                 std::string("\x1A\x00\x7F", 3);
    EXPECT_EQ(as_text(encode_source(source)), expected);
}

TEST(EncodeTable, CanonicalPoolGivesEachListAndNameItsOwnWordsInBindingOrder)
{
    // Names of each length parity, an empty name and an empty macro, and rows
    // that take no pool between them.
    key_source source;
    source.header[5] = 0x42;
    source.bindings.push_back(skrib_binding(0x011B, "ab"));
    source.bindings.push_back(function_binding(0x0E08, 10240));
    source.bindings.push_back(macro_binding({0x3B00, 0, 0}, {}));
    source.bindings.push_back(skrib_binding(0x4100, ""));
    source.bindings.push_back(raw_binding(0x4700, 7, 0x9999));
    source.bindings.push_back(macro_binding({0x2E00, 0x2E00, 0x2E00}, {0x00E0, 0x0300, 0xFFFF, 10001}));
    source.bindings.push_back(skrib_binding(0x4F00, std::string("x\xFF\x01", 3)));
    source.bindings.push_back(raw_binding(0x5200, 0, 0x0041));
    source.tail = {1, 2, 3, 4, 5};

    // The expected image is built by hand, and its pool helpers run in binding order, since each
    // returns the word at which its text or steps begin: 0 for "ab", 2 for the empty macro, 3 for
    // the empty name, 4 for the long macro and 9 for the last name.
    key_set_image image;
    image.header_block[5] = 0x42;
    image.bindings.push_back({0x011B, 0, 0, 2, add_pool_text(image, "ab")});
    image.bindings.push_back({0x0E08, 0, 0, 0, 10240});
    image.bindings.push_back({0x3B00, 0, 0, 1, add_macro_steps(image, {})});
    image.bindings.push_back({0x4100, 0, 0, 2, add_pool_text(image, "")});
    image.bindings.push_back({0x4700, 0, 0, 7, 0x9999});
    image.bindings.push_back({0x2E00, 0x2E00, 0x2E00, 1, add_macro_steps(image, {0x00E0, 0x0300, 0xFFFF, 10001})});
    image.bindings.push_back({0x4F00, 0, 0, 2, add_pool_text(image, std::string("x\xFF\x01", 3))});
    image.bindings.push_back({0x5200, 0, 0, 0, 0x0041});
    // Even lengths need a whole extra word for the ending zero, so "ab" takes 2. The empty macro
    // and the empty name take 1 each, four steps and their 0 take 5, and three characters with a
    // zero byte fill 2: 11 words in all.
    ASSERT_EQ(image.pool.size(), 2u + 1u + 1u + 5u + 2u);

    // The tail follows the last pool word directly, with no padding or count of its own.
    EXPECT_EQ(as_text(encode_source(source)), key_set_bytes(image) + "\x01\x02\x03\x04\x05");
}

TEST(EncodeTable, OwnPoolIsWrittenAsGivenAndRowsKeepTheirPlaces)
{
    // Two macros share one list, a name sits after a gap, and the last words
    // are reached by no binding; the source's step and name copies do not count.
    key_source source;
    source.own_pool = true;
    // Word 0 is the shared macro's one step and word 1 its end. 0xBEEF is the gap, words 3 and 4
    // spell "abc", and 0x1234 lies past everything a binding reaches.
    source.pool = {0x3B00, 0, 0xBEEF, 0x6261, 0x0063, 0x1234};
    // The step 0x7777 occurs nowhere in the pool, so an encoder that wrote the binding's own steps
    // would give different bytes. The name "zz" below does the same for text.
    source_binding shared = macro_binding({0x3B00, 0, 0}, {0x7777});
    // With at_pool set, value is the pool word to write in the row; it keeps its default here,
    // which the expected rows give as 0.
    shared.at_pool = true;
    source.bindings.push_back(shared);
    shared.keys = {0x4100, 0, 0};
    source.bindings.push_back(shared);
    source_binding name = skrib_binding(0x2E00, "zz");
    name.at_pool = true;
    name.value = 3;
    source.bindings.push_back(name);

    key_set_image image;
    image.pool = source.pool;
    image.bindings = {{0x3B00, 0, 0, 1, 0}, {0x4100, 0, 0, 1, 0}, {0x2E00, 0, 0, 2, 3}};
    EXPECT_EQ(as_text(encode_source(source)), key_set_bytes(image));
}

TEST(EncodeTable, CountsOfAFullTableAreLittleEndian)
{
    key_source source;
    for (int i = 0; i < max_bindings; ++i)
        source.bindings.push_back(function_binding(static_cast<std::uint16_t>(0x3B00 + i), 10000));
    // Replaces the last row instead of adding one, so the binding count stays at its limit. One
    // step fewer than max_pool_words leaves room for the ending 0, which fills the pool exactly.
    source.bindings.back() = macro_binding({0x4100, 0, 0}, std::vector<std::uint16_t>(max_pool_words - 1, 0x0061));
    const std::vector<std::uint8_t> bytes = encode_source(source);
    // Asserted, not just expected, because the lines below index into the bytes.
    ASSERT_EQ(bytes.size(), bindings_offset + binding_size * max_bindings + 2 * max_pool_words);
    // 499 is 0x01F3 and 5049 is 0x13B9.
    EXPECT_EQ(bytes[2], 0xF3);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0xB9);
    EXPECT_EQ(bytes[5], 0x13);
}

TEST(EncodeSingleKey, NumbersAreSignedDecimalsEndedByCrLf)
{
    struct encoded {
        const char* what;
        source_binding binding;
        std::string text;
    };
    // A single key is written as its three keys, kind and value, one number to a line; macros and
    // recorded keys add their steps and a closing 0. Words above 32767 come out negative, so 57354
    // is written as 57354 - 65536 = -8182.
    source_binding macro = macro_binding({24576, 0, 0}, {10020, 35, 105});
    macro.value = 0;
    source_binding macro_with_fifth = macro_binding({0x3B00, 0x4100, 0xFFFF}, {0x8000});
    // In a single-key file a macro's value is no pool index; it is kept and written as the fifth
    // number, here 32767.
    macro_with_fifth.value = 0x7FFF;
    source_binding recorded = macro_binding({24832, 0, 0}, {105, 7181, 0xFFFF});
    recorded.form = entry_form::recorded;
    recorded.kind = bind_recorded;
    // Without steps the closing 0 is still written, so the text ends with two zeros: the value and
    // the end of the list.
    source_binding empty_recorded = recorded;
    empty_recorded.steps.clear();
    source_binding character = function_binding(0x2E00, 0x0041);
    character.form = entry_form::character;
    const encoded cases[] = {
        {"function, a key above 32767", function_binding(57354, 10221), "-8182\r\n0\r\n0\r\n0\r\n10221\r\n"},
        {"character", character, "11776\r\n0\r\n0\r\n0\r\n65\r\n"},
        {"macro", macro, "24576\r\n0\r\n0\r\n1\r\n0\r\n10020\r\n35\r\n105\r\n0\r\n"},
        {"macro keeping its fifth number",
         macro_with_fifth,
         "15104\r\n16640\r\n-1\r\n1\r\n32767\r\n-32768\r\n0\r\n"},
        {"recorded", recorded, "24832\r\n0\r\n0\r\n3\r\n0\r\n105\r\n7181\r\n-1\r\n0\r\n"},
        {"recorded without steps", empty_recorded, "24832\r\n0\r\n0\r\n3\r\n0\r\n0\r\n"},
        {"raw kind 2", raw_binding(7936, 2, 0), "7936\r\n0\r\n0\r\n2\r\n0\r\n"},
        {"raw of an unknown kind", raw_binding(7936, 0xFFFE, 0x8001), "7936\r\n0\r\n0\r\n-2\r\n-32767\r\n"},
    };
    for (const encoded& c : cases) {
        SCOPED_TRACE(c.what);
        key_source source;
        source.form = source_form::single_key;
        source.bindings.push_back(c.binding);
        EXPECT_EQ(as_text(encode_source(source)), c.text);
    }
}

// The steps that type text, one word of scan code 0 for each byte, with
// 0x1C0D (return) for a line end and a function code where one is asked for.
std::vector<std::uint16_t> typed_steps(const std::string& text)
{
    std::vector<std::uint16_t> steps;
    // The cast to unsigned char keeps a byte above 0x7F from being sign-extended: where char is
    // signed, 0xE0 would otherwise become 0xFFE0.
    for (char c : text)
        steps.push_back(c == '\n' ? 0x1C0D : static_cast<unsigned char>(c));
    return steps;
}

std::string file_text(const std::string& name)
{
    // Binary mode keeps CR LF as it is in the file on every platform. A file that cannot be opened
    // gives an empty string, which the caller checks for.
    std::ifstream in(std::string(PROJECT_SOURCE_PATH) + "/examples/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EncodeSingleKey, TheShippedExamplesAreWrittenByteForByte)
{
    source_binding macro = macro_binding({24576, 0, 0}, typed_steps("#include <stdio.h>\n"));
    macro.steps.insert(macro.steps.begin(), 10020);
    source_binding recorded = macro_binding({24832, 0, 0}, typed_steps("int main(void)\n{\n"));
    // Changes the form alone; kind stays at the bind_macro that macro_binding set, unlike in the
    // recorded cases of the test above.
    recorded.form = entry_form::recorded;
    const std::vector<std::uint16_t> rest = typed_steps("return 0;\n}");
    // A function code sits between the typed pieces, so the steps are joined by hand: typed_steps
    // makes nothing but characters and returns.
    recorded.steps.push_back(10032);
    recorded.steps.insert(recorded.steps.end(), rest.begin(), rest.end());
    const std::pair<const char*, source_binding> cases[] = {
        {"function.key", function_binding(57354, 10221)},
        {"macro.key", macro},
        {"recorded.key", recorded},
        {"skrib.key", raw_binding(7936, bind_skrib, 0)},
    };
    for (const auto& [name, binding] : cases) {
        SCOPED_TRACE(name);
        key_source source;
        source.form = source_form::single_key;
        source.bindings.push_back(binding);
        const std::string shipped = file_text(name);
        // Stops at a missing or empty example, which would otherwise show up as a confusing
        // difference between texts.
        ASSERT_FALSE(shipped.empty());
        EXPECT_EQ(as_text(encode_source(source)), shipped);
    }
}

}  // namespace
