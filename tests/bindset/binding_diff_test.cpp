// The diff of two sources: matching by keys and repeat place, the listing's order, content over pool layout, and header and tail.
#include "binding_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics.h"
#include "file_decode.h"
#include "file_encode.h"
#include "source_parse.h"
#include "source_fixtures.h"
#include "source_print.h"

namespace {

// Checks describe_differences, which lists what separates two sources as lines marked -, + or ~.
// Small sources are built in memory by the helpers here and those of the fixtures, and the text is
// compared whole, so the order of the lines counts as much as their content. A source either
// leaves the pool to be laid out or carries one of its own with bindings pointing into it, and
// several tests set one kind against the other. The last two tests go further, with random pool
// layouts and with a full trip through encoding, decoding, printing and parsing.
constexpr std::uint16_t f1 = 0x3B00, f7 = 0x4100, alt_c = 0x2E00, at_k = 0x250B;
// Function numbers and key codes are both 16-bit words, so again can serve as the value of a
// function binding and also as a step inside a macro.
constexpr std::uint16_t again = 10000, help = 10004;

// Binds one key to a function: the two unused places of the key sequence are 0, and so is the
// kind.
source_binding function(std::uint16_t key1, std::uint16_t code)
{
    return make({key1, 0, 0}, entry_form::function, 0, code);
}

// Marks a binding as a further one for keys already bound, which the printed source spells "also".
// It works on its own copy, so the argument can be used again unmarked.
source_binding also(source_binding b)
{
    b.repeat = true;
    return b;
}

// Sets nothing but the bindings, so two sources made here have equal headers and tails until a
// test changes one.
key_source table_of(std::vector<source_binding> bindings)
{
    key_source source;
    source.bindings = std::move(bindings);
    return source;
}

TEST(BindingDiff, LinesForEachBindingOnlyInOneOrChangedInTheListingsOrder)
{
    // In file order f7, #c, f1, @k: the listing sorts them #c, @k, f1, f7.
    const key_source a = table_of({function(f7, again), function(alt_c, help), macro(f1, {'a', 'b', f7}),
                                   function(at_k, again)});
    // Against a, f1 and f7 have changed, @k is gone, 'b' is new and #c is the same, so #c must
    // give no line at all.
    const key_source b = table_of({function(f1, again), function(f7, help), function(alt_c, help),
                                   skrib(0x3062, "new")});
    EXPECT_EQ(describe_differences(a, b),
              "- bind @k function again\n"
              "+ bind 'b' skrib \"new\"\n"
              "- bind f1 macro \"ab\" f7\n"
              "+ bind f1 function again\n"
              "- bind f7 function again\n"
              "+ bind f7 function help\n");
    // With the sides swapped each sign turns round, but a changed binding still shows its - line
    // before its + line.
    EXPECT_EQ(describe_differences(b, a),
              "+ bind @k function again\n"
              "- bind 'b' skrib \"new\"\n"
              "- bind f1 function again\n"
              "+ bind f1 macro \"ab\" f7\n"
              "- bind f7 function help\n"
              "+ bind f7 function again\n");
    EXPECT_EQ(describe_differences(a, a), "");
}

TEST(BindingDiff, RepeatsAreMatchedByTheirPlaceAmongTheirSequence)
{
    // Matching goes by place and not by content. The third f1 of a equals the second f1 of b, but
    // they are not paired: second meets second and shows as a change, and the third is left over.
    // That f1 and f7 stand in another order in b adds no line.
    const key_source a = table_of({function(f1, again), function(f7, again), also(function(f1, help)),
                                   also(function(f1, again))});
    const key_source b = table_of({function(f7, again), function(f1, again), also(function(f1, again))});
    // The second f1 changed, and the third is only in a.
    EXPECT_EQ(describe_differences(a, b),
              "- bind f1 also function help\n"
              "+ bind f1 also function again\n"
              "- bind f1 also function again\n");
}

TEST(BindingDiff, SequencesOfOneNameAreOrderedByTheirWords)
{
    // Both second keys have no name and list as "b": the words decide.
    const key_source a = table_of({make({at_k, 0x3062, 0}, entry_form::function, 0, again),
                                   make({at_k, 0x0062, 0}, entry_form::function, 0, again)});
    // An empty source makes every binding of a a removal, so the output shows nothing but the
    // order. 0x0062 comes before 0x3062 although a holds them the other way round.
    const key_source b = table_of({});
    EXPECT_EQ(describe_differences(a, b),
              "- bind @k+0x0062 function again\n"
              "- bind @k+'b' function again\n");
}

TEST(BindingDiff, PoolLayoutAloneIsNoDifference)
{
    const key_source canonical = table_of({macro(f1, {'a', again}), skrib(f7, "xyz"), macro(alt_c, {'a', again}),
                                           function(at_k, help)});
    // The same bindings with both macros sharing one list, the name before
    // it, a gap and words no binding reaches.
    key_source shared;
    shared.own_pool = true;
    // Names are packed two bytes to a word, low byte first: 0x7978 is "xy" and 0x007A is "z" with
    // its closing zero. Index 3 starts the list 'a', again, 0 that both macros use. 0xDEAD at 2
    // and 0xBEEF at 6 belong to no binding and must not show up.
    shared.pool = {0x7978, 0x007A, 0xDEAD, 'a', again, 0, 0xBEEF};
    shared.bindings = {at_pool(macro(f1, {}), 3), at_pool(skrib(f7, ""), 0), at_pool(macro(alt_c, {}), 3),
                       function(at_k, help)};
    EXPECT_EQ(describe_differences(canonical, shared), "");
    EXPECT_EQ(describe_differences(shared, canonical), "");

    // A binding of the shared pool that differs is shown by its content.
    key_source changed = shared;
    // Index 4 is the second step of the shared list, so this one word changes the macros of both
    // #c and f1, and each gets its own pair of lines.
    changed.pool[4] = help;
    EXPECT_EQ(describe_differences(canonical, changed),
              "- bind #c macro \"a\" again\n"
              "+ bind #c macro \"a\" help\n"
              "- bind f1 macro \"a\" again\n"
              "+ bind f1 macro \"a\" help\n");
}

TEST(BindingDiff, TheRowIsWhatCountsNotTheFormThatWritesIt)
{
    // A raw row of kind 0 is the row a function or a character is.
    const key_source a = table_of({function(f1, again), make({f7, 0, 0}, entry_form::character, 0, 'q')});
    const key_source b =
        table_of({make({f1, 0, 0}, entry_form::raw, 0, again), make({f7, 0, 0}, entry_form::raw, 0, 'q')});
    EXPECT_EQ(describe_differences(a, b), "");
    // Kind 7 in place of 0 makes this another row although its value is still 'q', which is 0x71.
    // Now the two sides differ and the raw form is printed with both numbers.
    const key_source c = table_of({function(f1, again), make({f7, 0, 0}, entry_form::raw, 7, 'q')});
    EXPECT_EQ(describe_differences(a, c),
              "- bind f7 character 'q'\n"
              "+ bind f7 raw 0x0007 0x0071\n");
}

TEST(BindingDiff, HeaderAndTailComeFirst)
{
    key_source a = table_of({function(f1, again)});
    key_source b = table_of({function(f1, help)});
    b.header[40] = 1;
    EXPECT_EQ(describe_differences(a, b),
              "~ header\n"
              "- bind f1 function again\n"
              "+ bind f1 function help\n");
    // One zero byte is already a tail: it differs from having none, even though the byte itself is
    // 0.
    a.tail = {0};
    EXPECT_EQ(describe_differences(a, b),
              "~ header\n"
              "~ tail\n"
              "- bind f1 function again\n"
              "+ bind f1 function help\n");
    // With bindings and header made equal again, the tail must be reported by itself.
    b.bindings = a.bindings;
    b.header = a.header;
    EXPECT_EQ(describe_differences(a, b), "~ tail\n");
}

TEST(BindingDiff, AWrappedBindingMarksEachOfItsLines)
{
    const key_source a = table_of({macro(f1, std::vector<std::uint16_t>(150, 'x'))});
    const key_source b = table_of({});
    const std::string lines = print_binding(a, a.bindings[0]);
    // Makes sure that 150 steps really do wrap. If the binding fitted on one line, the rest of the
    // test would prove nothing about wrapping.
    ASSERT_NE(lines.find("\n  then"), std::string::npos);
    std::string expected;
    for (std::size_t at = 0; at < lines.size();) {
        // The + 1 takes the newline into the piece, so each one is a whole line. This relies on
        // the printed binding ending in a newline: for a last line without one, npos + 1 would
        // wrap to 0 and the loop would start over.
        const std::size_t end = lines.find('\n', at) + 1;
        expected += "- " + lines.substr(at, end - at);
        at = end;
    }
    EXPECT_EQ(describe_differences(a, b), expected);
}

TEST(BindingDiff, SingleKeyFilesKeepTheirFifthNumber)
{
    key_source a;
    a.form = source_form::single_key;
    a.bindings = {macro(f1, {'a'})};
    key_source b = a;
    // A macro in a single-key file carries its steps with it, so this number has no use there, but
    // it is kept. It is printed as "unused 0x0005" when it is not 0 and left out when it is.
    b.bindings[0].value = 5;
    EXPECT_EQ(describe_differences(a, b),
              "- bind f1 macro \"a\"\n"
              "+ bind f1 macro unused 0x0005 \"a\"\n");
    b.bindings[0].value = 0;
    // Form and kind are set together because they describe the same row, once as it is written and
    // once as it is stored.
    b.bindings[0].form = entry_form::recorded;
    b.bindings[0].kind = bind_recorded;
    EXPECT_EQ(describe_differences(a, b),
              "- bind f1 macro \"a\"\n"
              "+ bind f1 recorded \"a\"\n");
}

// Sources of names alone, each laid out again in a pool of its own: the
// lists in another order, words between them, and equal lists shared.
TEST(BindingDiff, AnyLayoutOfTheSameBindingsIsTheSame)
{
    // The fixed seed gives the same rounds on each run, so a failure can be repeated from its
    // round number.
    std::mt19937 random{23};
    // Gives a number from 0 to bound - 1. The bound must be at least 1, since 0 - 1 would wrap to
    // the largest value.
    const auto below = [&](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        key_source canonical;
        std::set<std::array<std::uint16_t, 3>> bound;
        for (std::size_t i = below(30); i > 0; --i) {
            // Half the keys are f1 outright and the rest come from the ten codes 0x3B00 to 0x4400,
            // so many sequences repeat and the matching by place is put to work.
            const std::uint16_t key = below(2) == 0 ? f1 : static_cast<std::uint16_t>(f1 + 0x100 * below(10));
            source_binding b = function(key, static_cast<std::uint16_t>(again + below(241)));
            // Half the bindings become macros of 0 to 3 steps. Of the others a third become SKRIB
            // names of 0 to 4 equal letters, and the rest stay functions. Such short lists from
            // few values often come out equal, which gives the layout below something to share.
            if (below(2) == 0) {
                b = macro(key, {});
                for (std::size_t steps = below(4); steps > 0; --steps)
                    b.steps.push_back(below(2) == 0 ? static_cast<std::uint16_t>('a' + below(3)) : again);
            } else if (below(3) == 0) {
                b = skrib(key, std::string(below(5), static_cast<char>('a' + below(2))));
            }
            // insert reports false when the keys were there before, so the first binding of a
            // sequence stays plain and the later ones are marked. It has to come after the choice
            // of form, which replaces b as a whole.
            b.repeat = !bound.insert(b.keys).second;
            canonical.bindings.push_back(b);
        }

        key_source laid_out = canonical;
        laid_out.own_pool = true;
        // Maps each list of words to the index where it was first laid down. emplace leaves an
        // existing entry alone, so a second copy of a list does not change the place remembered.
        std::map<std::vector<std::uint16_t>, std::uint16_t> placed;
        std::vector<std::size_t> order(canonical.bindings.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Only the order in which lists enter the pool is shuffled. The bindings keep their own
        // order, since repeats are matched by it.
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            source_binding& b = laid_out.bindings[i];
            if (b.form != entry_form::macro && b.form != entry_form::skrib)
                continue;
            std::vector<std::uint16_t> words = b.steps;
            if (b.form == entry_form::skrib) {
                // Adds at least one closing zero and makes the length even, so that whole words
                // come out. "aaa" gets one zero and "aa" gets two, four bytes each; an empty name
                // becomes the single word 0.
                std::string bytes = b.skrib_name + std::string(b.skrib_name.size() % 2 == 0 ? 2 : 1, '\0');
                words.clear();
                for (std::size_t at = 0; at < bytes.size(); at += 2)
                    words.push_back(static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8));
            } else {
                words.push_back(0);
            }
            const auto shared = placed.find(words);
            std::uint16_t place = 0;
            // An equal list is shared only half the time, so the pools hold both shared lists and
            // second copies.
            if (shared != placed.end() && below(2) == 0) {
                place = shared->second;
            } else {
                // Up to two words that no binding points at go before the list. They run from 1 to
                // 0xFFFF, never 0. The place is taken after them, so it is the index of the list's
                // own first word.
                for (std::size_t gap = below(3); gap > 0; --gap)
                    laid_out.pool.push_back(static_cast<std::uint16_t>(1 + below(0xFFFF)));
                place = static_cast<std::uint16_t>(laid_out.pool.size());
                laid_out.pool.insert(laid_out.pool.end(), words.begin(), words.end());
                placed.emplace(words, place);
            }
            b = at_pool(b, place);
        }
        if (below(2) == 0)
            laid_out.pool.push_back(0xFFFF);

        EXPECT_EQ(describe_differences(canonical, laid_out), "");
        EXPECT_EQ(describe_differences(laid_out, canonical), "");
    }
}

// A decoded table against the source of its own decompile: nothing, whatever
// its pool holds.
TEST(BindingDiff, ATableAgainstItsOwnDecompileIsTheSame)
{
    key_source hostile;
    hostile.own_pool = true;
    // f7's macro at 0 is 'a', again, and f1's at 1 is the end of that same list. The name at 3
    // starts with "hi", runs on through 0xFFFF and stops at the low zero byte of f7. @k's macro at
    // 4 reaches the last word listed without meeting a 0.
    hostile.pool = {'a', again, 0, 0x6968, 0xFFFF, f7};
    hostile.bindings = {at_pool(macro(f1, {}), 1), at_pool(macro(f7, {}), 0), at_pool(skrib(alt_c, ""), 3),
                        at_pool(macro(at_k, {}), 4), make({f1, 0, 0}, entry_form::raw, 9, 9)};
    // The raw row has the same keys as the first binding, so it has to be marked as a repeat.
    hostile.bindings.back().repeat = true;
    hostile.header[0] = 0x80;
    hostile.tail = {1, 2};
    // The first source has a pool of its own and the second leaves it to the encoder, so both ways
    // go through the whole trip.
    for (const key_source& original : {hostile, table_of({macro(f1, {'a', again}), skrib(f7, "n")})}) {
        const std::vector<std::uint8_t> bytes = encode_source(original);
        key_source decoded;
        diagnostics found;
        ASSERT_TRUE(decode_table(bytes, decoded, found));
        key_source parsed;
        ASSERT_TRUE(parse_source(print_source(decoded), source_form::table, parsed, found));
        EXPECT_EQ(describe_differences(decoded, parsed), "");
        // Compares with the source before encoding as well. Without this, a loss in encode_source
        // or decode_table would pass, since decoded and parsed would both lack the same thing.
        EXPECT_EQ(describe_differences(original, decoded), "");
    }
}

}  // namespace
