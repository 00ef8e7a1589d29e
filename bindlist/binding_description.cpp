// How one binding is described: the function or character line, SKRIB names, and the walk through macro steps.
#include "binding_description.h"

#include <cstdio>

#include "function_names.h"
#include "key_names.h"
#include "key_set_table.h"
#include "visible_text.h"

// Turns the words of one binding into report text on standard output. describe_binding picks the
// form by kind; for macros it passes a step source to print_macro_steps, which pulls one word at a
// time and lets classify_step decide which line the word belongs to. SKRIB names and pool_steps
// read the global key_set_table, so the table must be loaded before either is used. Both stop at
// max_pool_words, so a missing 0 word cannot carry them past the pool.
step_class classify_step(std::uint16_t word)
{
    if (word == 0)
        return step_class::end;
    if (find_function_code(word) >= 0)
        return step_class::function;
    if (find_key_code(word) >= 0)
        return step_class::key;
    return step_class::keystroke;
}

void print_function_or_key(std::uint16_t value)
{
    const int row = find_function_code(value);
    if (row >= 0) {
        std::printf("Function: '%s'\n", function_names[row].name);
    } else {
        // Only the low byte is typed: 0x1C0D, a key but no function, puts out the byte 0x0D.
        const char typed = static_cast<char>(value & 0xFF);
        std::fputs("Key: '", stdout);
        put_outside_text(stdout, &typed, 1);
        std::fputs("'\n", stdout);
    }
}

void print_name_field(const char* name)
{
    // Counting starts from the columns the name took: 12 columns get 18 blanks here. A name of 30
    // or more gets none, and the blank after the loop still parts it from what follows.
    for (int column = put_outside_text(stdout, name); column < 30; ++column)
        std::putchar(' ');
    std::putchar(' ');
}

void print_skrib_name(std::uint16_t value)
{
    std::fputs("SKRIB: '", stdout);
    outside_text text = start_outside_text(stdout);
    // Each word holds two characters, low byte first: 0x6261 gives 'a' then 'b', while 0x0061
    // gives 'a' and ends the name. A value at or past max_pool_words leaves the quotes empty.
    for (int word = value; word < max_pool_words; ++word) {
        const std::uint16_t pair = key_set_table.string_pool[word];
        const int low = pair & 0xFF;
        const int high = pair >> 8;
        if (low == 0)
            break;
        put_outside_byte(text, static_cast<unsigned char>(low));
        if (high == 0)
            break;
        put_outside_byte(text, static_cast<unsigned char>(high));
    }
    end_outside_text(text);
    std::fputs("'\n", stdout);
}

void print_macro_steps(step_source source, const step_labels& labels)
{
    // The walk is one word ahead: at the top of the loop, word is classified but not yet printed.
    // Each branch must therefore fetch and classify the next word, or the loop would never end.
    std::uint16_t word = source.next_word(source.state);
    step_class kind = classify_step(word);
    while (kind != step_class::end) {
        if (kind == step_class::function) {
            const char* name = function_names[find_function_code(word)].name;
            // A function code also splits a recorded run: keystrokes, a function, then keystrokes
            // give three lines, the middle one empty.
            if (labels.function != nullptr)
                std::printf("%s'%s'\n", labels.function, name);
            else
                std::printf("%s''\n", labels.keystrokes);
            word = source.next_word(source.state);
            kind = classify_step(word);
        } else if (kind == step_class::key) {
            std::printf("%s'%s'\n", labels.key, key_names[find_key_code(word)].name);
            word = source.next_word(source.state);
            kind = classify_step(word);
        } else {
            // Written as it is gathered, so a run of any length is shown whole
            // without a buffer to outgrow. A 0 byte ends what is visible, as it
            // would end a zero-terminated text.
            std::printf("%s'", labels.keystrokes);
            outside_text text = start_outside_text(stdout);
            bool visible = true;
            do {
                if (keystroke_char(word) != 0) {
                    const int typed = word & 0xFF;
                    if (typed == 0)
                        visible = false;
                    else if (visible)
                        put_outside_byte(text, static_cast<unsigned char>(typed));
                }
                // The word that ends the run stays in word and kind for the outer loop, so it is
                // not lost.
                word = source.next_word(source.state);
                kind = classify_step(word);
            } while (kind == step_class::keystroke);
            end_outside_text(text);
            std::printf("'\n");
        }
    }
}

namespace {

std::uint16_t next_pool_word(void* state)
{
    auto& walk = *static_cast<pool_walk*>(state);
    // next stays put at the end, so further calls keep giving 0.
    if (walk.next >= max_pool_words)
        return 0;
    return key_set_table.string_pool[walk.next++];
}

}  // namespace

// The source keeps a pointer to walk, which must outlive it and is advanced by reading; listing
// the same macro again needs next set back.
step_source pool_steps(pool_walk& walk)
{
    return {next_pool_word, &walk};
}

void describe_binding(std::uint16_t kind, std::uint16_t value, step_source steps, const step_labels& labels,
                      const step_labels* recorded_labels)
{
    if (kind == bind_function) {
        print_function_or_key(value);
    } else if (kind == bind_macro) {
        std::printf("Macro\n");
        print_macro_steps(steps, labels);
    } else if (kind == bind_skrib) {
        print_skrib_name(value);
    } else if (kind == bind_recorded && recorded_labels != nullptr) {
        std::printf("Recorded Macro\n");
        print_macro_steps(steps, *recorded_labels);
    } else {
        std::printf("\tUnknown.\n");
    }
}
