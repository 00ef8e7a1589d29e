// The listing: a binding's description as the report lines of the old tool, with outside text made visible at a terminal.
#include "binding_listing.h"

#include <cerrno>
#include <cstring>

#include "binding_walk.h"
#include "listing_failure.h"
#include "standard_output.h"
#include "visible_text.h"

namespace {

// A keystroke run still open at the end of a piece goes on in the next:
// its encoder keeps what it holds of a character cut between them.
outside_text open_run;

void print_quoted(const char* label, const char* name)
{
    std::fputs(label, stdout);
    std::putchar('\'');
    std::fputs(name, stdout);
    std::fputs("'\n", stdout);
}

void print_outside_quoted(const char* label, file_bytes text)
{
    std::fputs(label, stdout);
    std::putchar('\'');
    put_outside_text(stdout, text.bytes, text.size);
    std::fputs("'\n", stdout);
}

void print_keystrokes(const binding_step& step, const step_labels& labels)
{
    if (!step.continued_from_last_piece) {
        std::fputs(labels.keystrokes, stdout);
        std::putchar('\'');
        open_run = start_outside_text(stdout);
    }
    put_outside_bytes(open_run, step.keystrokes.bytes, step.keystrokes.size);
    if (step.continues_in_next_piece)
        return;
    end_outside_text(open_run);
    std::fputs("'\n", stdout);
}

}  // namespace

void print_name_field(const char* name)
{
    static constexpr char blanks[] = "                               ";  // 31
    const int column = put_outside_text(stdout, name);
    const std::size_t fill = column < 30 ? static_cast<std::size_t>(30 - column) : 0;
    std::fwrite(blanks, 1, fill + 1, stdout);
}

void print_listing_steps(const binding_description& description, const step_labels& labels)
{
    for (std::size_t i = 0; i < description.step_count; ++i) {
        const binding_step& step = description.steps[i];
        switch (step.kind) {
        case step_kind::function:
            print_quoted(labels.function, step.name);
            break;
        case step_kind::key:
            print_quoted(labels.key, step.name);
            break;
        case step_kind::keystrokes:
            print_keystrokes(step, labels);
            break;
        }
    }
}

void print_listing_entry(const binding_description& description, const step_labels& labels)
{
    print_name_field(description.keys);
    switch (description.kind) {
    case binding_kind::function:
        print_quoted("Function: ", description.function);
        break;
    case binding_kind::character: {
        const char typed = static_cast<char>(description.character);
        print_outside_quoted("Key: ", {&typed, 1});
        break;
    }
    case binding_kind::macro:
        std::fputs("Macro\n", stdout);
        print_listing_steps(description, labels);
        break;
    case binding_kind::skrib:
        print_outside_quoted("SKRIB: ", description.skrib);
        break;
    case binding_kind::recorded:
        std::fputs("Recorded Macro\n", stdout);
        print_listing_steps(description, labels);
        break;
    case binding_kind::unknown:
        std::fputs("\tUnknown.\n", stdout);
        break;
    }
}

void list_entry(std::int16_t position)
{
    if (position < 0 || position >= table_binding_count())
        return;
    print_listing_entry(describe_table_binding(position), table_step_labels);
}

namespace {

// The listing as a receiver of the walk: each entry with the labels of its
// file's form.
struct listing {
    const step_labels* labels;
    bool single_key;
};

bool begin_entry(void* context, const binding_description& binding)
{
    const listing& form = *static_cast<const listing*>(context);
    // A single-key report begins with an empty line after its heading.
    if (form.single_key)
        std::putchar('\n');
    print_listing_entry(binding, *form.labels);
    // A table's report that cannot be written ends at its first failed write.
    return form.single_key || !output_failed();
}

void print_more_steps(void* context, const binding_description& binding)
{
    print_listing_steps(binding, *static_cast<const listing*>(context)->labels);
}

void end_entry(void*) {}

binding_receiver listing_receiver(listing& form)
{
    return {&form, begin_entry, print_more_steps, end_entry};
}

}  // namespace

int list_table_file(const char* file_name)
{
    listing form{&table_step_labels, false};
    const walk_result result = walk_file(file_name, file_kind::table, listing_receiver(form));
    if (result.failure == source_failure::none)
        return 1;
    if (result.failure == source_failure::incompatible)
        print_incompatible_key_file();
    report_table_failure(file_name, result.table_cause);
    return 0;
}

int list_single_key_file(const char* file_name)
{
    listing form{&single_key_step_labels, true};
    const walk_result result = walk_file(file_name, file_kind::single_key, listing_receiver(form));
    // The report ends after its heading; standard error says why.
    report_single_key_failure(file_name, result.failure, result.system_error, result.holds_table);
    return result.failure == source_failure::none ? 1 : 0;
}

int report_single_key(std::FILE* file)
{
    listing form{&single_key_step_labels, true};
    return walk_open_single_key_file(file, listing_receiver(form)).failure == source_failure::none ? 1 : 0;
}
