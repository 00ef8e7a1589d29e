// Walking a table's or a single-key file's bindings for a renderer.
#include "binding_walk.h"

#include <cerrno>

#include "name_order.h"

namespace {

source_failure failure_of(table_read read)
{
    switch (read) {
    case table_read::loaded:
        return source_failure::none;
    case table_read::cannot_open:
        return source_failure::cannot_open;
    case table_read::read_error:
        return source_failure::read_error;
    case table_read::incompatible:
        break;
    }
    return source_failure::incompatible;
}

walk_result walk_table(const char* file_name, const binding_receiver& receiver)
{
    walk_result result;
    result.failure = failure_of(read_key_set(file_name, result.table_cause));
    result.system_error = result.table_cause.system_error;
    if (result.failure != source_failure::none)
        return result;
    build_name_index();
    for (int position = 0; position < table_binding_count(); ++position) {
        if (!receiver.begin(receiver.context, describe_table_binding(position)))
            break;
        receiver.end(receiver.context);
    }
    return result;
}

// Whether the file begins as a key set table does: its version word, 310,
// which no single-key file begins with, as its second byte is no digit. The
// walk keeps the first two bytes it takes, and it takes the second whenever
// the first is a digit, as a table's first byte, '6', is.
bool begins_as_key_set_table(const single_key_walk& walk)
{
    const unsigned char* first = walk.reader.first_bytes;
    return walk.reader.first_count == 2 && (first[0] | first[1] << 8) == set_version;
}

// The walk of a single-key file that is open and started.
walk_result walk_single_key(single_key_walk& walk, const binding_receiver& receiver)
{
    walk_result result;
    binding_description description{};
    result.failure = describe_single_key(walk, description);
    if (result.failure == source_failure::none) {
        if (receiver.begin(receiver.context, description)) {
            while (description.more_steps) {
                describe_more_steps(walk, description);
                receiver.more_steps(receiver.context, description);
            }
            receiver.end(receiver.context);
        }
        // A read error among the steps cut the binding short.
        result.failure = single_key_walk_outcome(walk);
    }
    // The failed read set errno last.
    result.system_error = result.failure == source_failure::read_error ? errno : 0;
    return result;
}

}  // namespace

walk_result walk_open_single_key_file(std::FILE* file, const binding_receiver& receiver)
{
    single_key_walk walk;
    start_single_key_walk(file, walk);
    return walk_single_key(walk, receiver);
}

walk_result walk_file(const char* file_name, file_kind mode, const binding_receiver& receiver)
{
    if (mode == file_kind::table)
        return walk_table(file_name, receiver);
    single_key_walk walk;
    walk_result result;
    result.failure = open_single_key_source(file_name, walk, result.system_error);
    if (result.failure != source_failure::none)
        return result;
    result = walk_single_key(walk, receiver);
    // A file that is no single-key file may be a table, which its line then says.
    result.holds_table = result.failure == source_failure::short_file && begins_as_key_set_table(walk);
    close_single_key_source(walk);
    return result;
}
