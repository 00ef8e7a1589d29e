// Gathering and telling bindset's errors and warnings.
#include "diagnostics.h"

#include <algorithm>
#include <cstdio>

#include "visible_text.h"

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
    std::size_t told_errors = 0;
    for (const diagnostic& d : ordered) {
        const bool error = d.level == diagnostic_level::error;
        if (error && told_errors == max_told_errors)
            continue;
        told_errors += error ? 1 : 0;
        std::fputs("bindset: ", stderr);
        put_outside_text(stderr, file_name);
        if (d.line > 0)
            std::fprintf(stderr, ":%d:%d", d.line, d.column);
        std::fprintf(stderr, ": %s: ", error ? "error" : "warning");
        put_outside_text(stderr, d.message.data(), d.message.size());
        std::fputc('\n', stderr);
    }
    if (found.errors > max_told_errors) {
        std::fputs("bindset: ", stderr);
        put_outside_text(stderr, file_name);
        std::fprintf(stderr, ": %zu more errors not shown\n", found.errors - max_told_errors);
    }
}
