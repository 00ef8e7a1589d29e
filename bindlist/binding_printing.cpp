// How one binding is described: the function or character line, SKRIB names, and the walk through macro steps.
#include "binding_printing.h"

#include <cstdio>

#include "function_names.h"
#include "key_names.h"
#include "key_set_table.h"
#include "visible_text.h"

// The 0 word is tested before either lookup, so it ends a list whatever the two tables hold, and a
// word that neither table knows falls through to keystroke.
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
        const char typed = static_cast<char>(value & 0xFF);
        std::fputs("Key: '", stdout);
        put_outside_text(stdout, &typed, 1);
        std::fputs("'\n", stdout);
    }
}

void print_name_field(const char* name)
{
    // Counting starts at the columns the name took: one of 12 gets 18 blanks, one of 30 or more
    // gets none, before the final blank.
    for (int column = put_outside_text(stdout, name); column < 30; ++column)
        std::putchar(' ');
    std::putchar(' ');
}

void print_skrib_name(std::uint16_t value, std::span<const std::uint16_t> pool)
{
    std::fputs("SKRIB: '", stdout);
    outside_text text = start_outside_text(stdout);
    // Each word holds two characters, low byte first: 0x6548 adds 'H', then 'e'. A value at or
    // past the pool's end never enters the loop and prints empty quotes.
    for (std::size_t word = value; word < pool.size(); ++word) {
        const int low = pool[word] & 0xFF;
        const int high = pool[word] >> 8;
        if (low == 0)
            break;
        put_outside_byte(text, static_cast<unsigned char>(low));
        if (high == 0)
            break;
        put_outside_byte(text, static_cast<unsigned char>(high));
    }
    // Must come before the closing quote: the encoder may still hold part of a character that the
    // text's end cut short.
    end_outside_text(text);
    std::fputs("'\n", stdout);
}

step_walk start_step_walk(std::uint16_t kind, const step_labels& labels)
{
    // The walk keeps only the address of labels, so they must outlive it.
    return {&labels, kind == bind_recorded, false, false, {}};
}

namespace {

void end_run(step_walk& walk)
{
    if (!walk.in_run)
        return;
    end_outside_text(walk.run_text);
    std::printf("'\n");
    walk.in_run = false;
}

// Written as it is gathered, so a run of any length is shown whole without a
// buffer to outgrow. A 0 byte ends what is visible, as it would end a
// zero-terminated text.
void add_keystroke(step_walk& walk, std::uint16_t word)
{
    // The line opens before the word is looked at, so a run that shows no character still prints
    // its pair of quotes.
    if (!walk.in_run) {
        std::printf("%s'", walk.labels->keystrokes);
        walk.run_text = start_outside_text(stdout);
        walk.in_run = true;
        walk.run_visible = true;
    }
    // Such a word is skipped without touching run_visible, so later characters still show; a word
    // that passes with a low byte of 0 hides the rest of the run.
    if (keystroke_char(word) == 0)
        return;
    const int typed = word & 0xFF;
    if (typed == 0)
        walk.run_visible = false;
    else if (walk.run_visible)
        put_outside_byte(walk.run_text, static_cast<unsigned char>(typed));
}

}  // namespace

int walk_steps(step_walk& walk, std::span<const std::uint16_t> steps)
{
    for (const std::uint16_t word : steps) {
        const step_class kind = classify_step(word);
        if (kind == step_class::keystroke) {
            add_keystroke(walk, word);
            continue;
        }
        // The open line must end first, or the next one would start inside its quotes. Keystroke
        // words for 'a' and 'b', a function, then 0 give one line with 'ab', one for the function
        // and a return of 0.
        end_run(walk);
        if (kind == step_class::end)
            return 0;
        if (kind == step_class::key)
            std::printf("%s'%s'\n", walk.labels->key, key_names[find_key_code(word)].name);
        else if (walk.recorded)
            std::printf("%s''\n", walk.labels->keystrokes);
        else
            std::printf("%s'%s'\n", walk.labels->function, function_names[find_function_code(word)].name);
    }
    // A run may still be open here for the next piece to extend; after the last piece
    // end_step_walk must close it.
    return 1;
}

void end_step_walk(step_walk& walk)
{
    end_run(walk);
}

void print_macro_steps(std::uint16_t kind, std::span<const std::uint16_t> steps, const step_labels& labels)
{
    step_walk walk = start_step_walk(kind, labels);
    walk_steps(walk, steps);
    end_step_walk(walk);
}

int print_description_line(std::uint16_t kind, std::uint16_t value, std::span<const std::uint16_t> pool,
                           bool recorded_macros)
{
    if (kind == bind_function) {
        print_function_or_key(value);
    } else if (kind == bind_macro) {
        std::printf("Macro\n");
        return 1;
    } else if (kind == bind_skrib) {
        print_skrib_name(value, pool);
    } else if (kind == bind_recorded && recorded_macros) {
        std::printf("Recorded Macro\n");
        return 1;
    } else {
        std::printf("\tUnknown.\n");
    }
    return 0;
}
