// The one line on standard error that the listing adds when it ends after its heading: the file, and why.
#include "listing_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "error_line.h"
#include "standard_output.h"

namespace {

// A lone "-" does not count, as a second character must follow the dash. An empty name already
// fails the first test, so the second character is read only when there is a first.
bool looks_like_an_option(const char* file_name)
{
    return file_name[0] == '-' && file_name[1] != '\0';
}

// The system's reason in words. A sharing violation, which is what EBUSY
// stands for here, is said plainly: some C libraries call it "Resource device".
const char* reason_text(int system_error)
{
    // The text strerror returns may be overwritten by its next call, so it is for use at once, not
    // for keeping.
    return system_error == EBUSY ? "another program holds it open" : std::strerror(system_error);
}

}  // namespace

void report_listing_failure(const char* file_name, const char* what, int system_error)
{
    // system_error came in by value, so a flush that changes errno cannot alter the reason printed
    // below.
    output_flushed_whole();  // flushed first; the cause is kept, should standard output fail here
    error_line line;
    add_error_text(line, "bindlist: ");
    add_error_outside_text(line, file_name);
    add_error_text(line, ": ");
    add_error_text(line, what);
    // Callers pass 0 when their own words already say everything; the line then ends without a
    // system reason.
    if (system_error != 0) {
        add_error_text(line, ": ");
        add_error_text(line, reason_text(system_error));
    }
    // Only a missing file earns the hint: "--jsn" with ENOENT gets it, while a file of that name
    // that exists but cannot be read does not.
    if (system_error == ENOENT && looks_like_an_option(file_name))
        add_error_text(line, " (for the options, see bindlist --help)");
    add_error_text(line, "\n");
    write_error_line(line);
}

void report_table_failure(const char* file_name, const table_read_cause& cause)
{
    // A folder opens on some systems and fails its read, on others its open.
    if ((cause.outcome == table_read::cannot_open || cause.outcome == table_read::read_error) &&
        cause.system_error == EISDIR) {
        // The 0 keeps the system's own words for EISDIR from repeating what the line already says.
        report_listing_failure(file_name, "a folder, not a key set table", 0);
        return;
    }
    char what[160];
    switch (cause.outcome) {
    case table_read::loaded:
        return;
    case table_read::cannot_open:
        report_listing_failure(file_name, "cannot be opened for reading", cause.system_error);
        return;
    case table_read::read_error:
        report_listing_failure(file_name, "cannot be read", cause.system_error);
        return;
    case table_read::incompatible:
        // The one outcome that goes on to the second switch; misfit and word are read only for it.
        break;
    }
    // A stored -1 thus gives 0, an empty list, and -2 gives -1, which the cases below report as
    // below zero. The version case prints the word itself instead.
    const int count = cause.word + 1;  // the stored word is the last index
    switch (cause.misfit) {
    case table_misfit::none:
    case table_misfit::empty:
        std::snprintf(what, sizeof what, "an empty file, not a key set table");
        break;
    case table_misfit::other_version:
        // The cast shows the word as unsigned 16 bits, so a stored -1 reads 65535.
        std::snprintf(what, sizeof what, "not a key set table of version %u (its first word is %u)",
                      static_cast<unsigned>(set_version),
                      static_cast<unsigned>(static_cast<std::uint16_t>(cause.word)));
        break;
    case table_misfit::bindings_count:
        if (count < 0)
            std::snprintf(what, sizeof what, "incompatible: its count of bindings is below zero (%d)", count);
        else
            std::snprintf(what, sizeof what, "incompatible: it counts %d bindings, and a table holds at most %d",
                          count, max_bindings);
        break;
    case table_misfit::pool_count:
        if (count < 0)
            std::snprintf(what, sizeof what, "incompatible: its count of pool words is below zero (%d)", count);
        else
            std::snprintf(what, sizeof what, "incompatible: it counts %d pool words, and a table holds at most %d",
                          count, max_pool_words);
        break;
    }
    // Each case above has filled the text by now. A new one must do so too, since the array starts
    // uninitialised.
    report_listing_failure(file_name, what, 0);
}

void report_single_key_failure(const char* file_name, source_failure failure, int system_error, bool holds_table)
{
    // EISDIR can come with a failed open or with a source that is not a file, so both cases
    // consult this.
    const bool folder = system_error == EISDIR;
    switch (failure) {
    case source_failure::none:
        return;
    case source_failure::cannot_open:
        if (folder)
            report_listing_failure(file_name, "a folder, not a single-key file", 0);
        else
            report_listing_failure(file_name, "cannot be opened for reading", system_error);
        return;
    case source_failure::read_error:
        report_listing_failure(file_name, "cannot be read", system_error);
        return;
    case source_failure::read_only:
        report_listing_failure(file_name, "a single-key file must be writable, as the editor opens it for update",
                               system_error);
        return;
    case source_failure::not_a_file:
        // Here the error number only picks the wording; it is not passed on.
        report_listing_failure(file_name, folder ? "a folder, not a single-key file" : "not a regular file", 0);
        return;
    case source_failure::fifo:
        report_listing_failure(file_name, "not a regular file", 0);
        return;
    case source_failure::short_file:
        // The failure alone cannot tell a key set table from a file cut short, so holds_table
        // decides between the two texts.
        report_listing_failure(file_name,
                               holds_table ? "not a single-key file (it holds a key set table)"
                                           : "not a single-key file: its five leading numbers are missing",
                               0);
        return;
    case source_failure::incompatible:
        report_listing_failure(file_name, source_failure_text(failure), 0);
        return;
    }
}
