// The listing: a binding's description as the report lines of the old tool, with outside text made visible at a terminal.
#include "binding_listing.h"

#include <cerrno>
#include <cstring>

#include "listing_failure.h"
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

// The report of a single-key file open for reading, from where it stands;
// none once it printed one whole.
source_failure print_single_key_report(std::FILE* file, int& system_error)
{
    single_key_walk walk;
    start_single_key_walk(file, walk);
    binding_description description{};
    source_failure failure = describe_single_key(walk, description);
    if (failure == source_failure::none) {
        std::putchar('\n');
        print_listing_entry(description, single_key_step_labels);
        while (description.more_steps) {
            describe_more_steps(walk, description);
            print_listing_steps(description, single_key_step_labels);
        }
        // A read error among the steps cut the report short: it is no report.
        failure = single_key_walk_outcome(walk);
    }
    // The failed read set errno last, unless a failed write came after it.
    system_error = failure == source_failure::read_error ? errno : 0;
    return failure;
}

// Whether the file begins as a key set table does: its version word, 310,
// which no single-key file begins with, as its second byte is no digit.
bool begins_as_key_set_table(std::FILE* file)
{
    unsigned char first[2] = {};
    std::rewind(file);
    return std::fread(first, 1, sizeof first, file) == sizeof first &&
           (first[0] | first[1] << 8) == set_version;
}

}  // namespace

int list_single_key_file(const char* file_name)
{
    single_key_walk walk;
    int system_error = 0;
    source_failure failure = open_single_key_source(file_name, walk, system_error);
    bool holds_table = false;
    if (failure == source_failure::none) {
        failure = print_single_key_report(walk.file, system_error);
        holds_table = failure == source_failure::short_file && begins_as_key_set_table(walk.file);
        close_single_key_source(walk);
    }
    // The report ends after its heading; standard error says why.
    report_single_key_failure(file_name, failure, system_error, holds_table);
    return failure == source_failure::none ? 1 : 0;
}

int report_single_key(std::FILE* file)
{
    int system_error = 0;
    return print_single_key_report(file, system_error) == source_failure::none ? 1 : 0;
}
