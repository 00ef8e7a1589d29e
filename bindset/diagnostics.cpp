// Gathering and telling bindset's errors and warnings.
#include "diagnostics.h"

#include <algorithm>
#include <cstdio>

#include "visible_text.h"

// Collects errors and warnings in the order they are found, then writes them to standard error
// sorted by line. Only add_error raises the errors count, which callers can test for failure and
// tell_diagnostics uses to work out how many errors it held back. Warnings have no such count and
// are counted during the telling.
void add_error(diagnostics& found, int line, int column, std::string message)
{
    found.list.push_back({diagnostic_level::error, line, column, std::move(message)});
    ++found.errors;
}

void add_warning(diagnostics& found, int line, int column, std::string message)
{
    found.list.push_back({diagnostic_level::warning, line, column, std::move(message)});
}

void tell_diagnostics(const diagnostics& found, const char* file_name)
{
    std::vector<diagnostic> ordered = found.list;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const diagnostic& a, const diagnostic& b) { return a.line < b.line; });
    // Each level is told up to its limit: a table full of prefix keys must not
    // bury its errors, nor a terminal in its warnings.
    std::size_t told[2] = {};
    std::size_t found_warnings = 0;
    for (const diagnostic& d : ordered) {
        const bool error = d.level == diagnostic_level::error;
        found_warnings += error ? 0 : 1;
        // The count rises even for a skipped one: the 51st error finds 50 here and is passed over.
        if (told[error ? 0 : 1]++ >= max_told_errors)
            continue;
        std::fputs("bindset: ", stderr);
        put_outside_text(stderr, file_name);
        if (d.line > 0)
            std::fprintf(stderr, ":%d:%d", d.line, d.column);
        std::fprintf(stderr, ": %s: ", error ? "error" : "warning");
        put_outside_text(stderr, d.message.data(), d.message.size());
        std::fputc('\n', stderr);
    }
    // The counts are unsigned, so 30 - 50 would wrap; the comparison gives 0 instead, while 53
    // errors leave 3 untold.
    const std::size_t untold[2] = {found.errors > max_told_errors ? found.errors - max_told_errors : 0,
                                   found_warnings > max_told_errors ? found_warnings - max_told_errors : 0};
    for (int level = 0; level < 2; ++level) {
        if (untold[level] == 0)
            continue;
        std::fputs("bindset: ", stderr);
        put_outside_text(stderr, file_name);
        std::fprintf(stderr, ": %zu more %s not shown\n", untold[level], level == 0 ? "errors" : "warnings");
    }
}
