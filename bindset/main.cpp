// bindset: turns key set tables and single-key files into their source text and back, exactly.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "binding_diff.h"
#include "bindset_command.h"
#include "byte_exact_output.h"
#include "diagnostics.h"
#include "file_decode.h"
#include "file_encode.h"
#include "input_bytes.h"
#include "output_file.h"
#include "program_entry.h"
#include "source_parse.h"
#include "source_print.h"
#include "standard_output.h"
#include "terminal_output.h"
#include "tool_version.h"
#include "visible_text.h"
#include "write_check.h"

namespace {

constexpr int exit_done = 0;
constexpr int exit_input_or_output = 1;  // and for diff: the bindings differ
constexpr int exit_differ = 1;
constexpr int exit_usage = 2;            // and for diff: trouble, as diff(1) has it
// diff needs its own value for trouble: with 1, a script would take an unreadable file for a found
// difference.
constexpr int exit_diff_trouble = 2;

// The stream is a parameter because help that was asked for belongs on standard output, while
// usage after a mistake goes to standard error.
void print_usage(std::FILE* stream)
{
    std::fputs("Usage: bindset decompile [-s] [--] FILE\n"
               "       bindset compile [-s] [-o OUTPUT] [--] SOURCE\n"
               "       bindset check [-s] [--] SOURCE\n"
               "       bindset diff [-s] [--] A B\n"
               "       bindset --help | --version\n",
               stream);
}

void print_help()
{
    print_usage(stdout);
    std::fputs("\n"
               "Turns a key set table (.SET), or with -s a single-key file, into a source\n"
               "text that a person edits, and that text back into the file, exactly.\n"
               "\n"
               "  decompile  print the source text of FILE\n"
               "  compile    write the file that SOURCE describes to OUTPUT (- for standard\n"
               "             output, not a terminal); every write is read back first\n"
               "  check      report every error of SOURCE and write nothing\n"
               "  diff       the bindings that differ between A and B, tables or sources\n"
               "  -s         single-key files and their sources\n"
               "  -o OUTPUT  where compile writes\n"
               "  --         end of the options: what follows is a file name\n"
               "  SOURCE - is standard input.\n"
               "\n"
               "Exit status: 0 done; 1 an error in the input or the output (diff: the\n"
               "bindings differ); 2 a wrong command line (diff: trouble).\n"
               "\n"
               "Examples:\n"
               "  bindset decompile sample.set > sample.keys\n"
               "  bindset compile -o sample.set sample.keys\n"
               "\n"
               "See bindset(1) and tarvo-keyset(5) for more.\n",
               stdout);
}

int usage_error(const std::string& reason)
{
    std::fputs("bindset: ", stderr);
    // The reason can quote a word of the command line, as in "unknown option '-x'", so it goes
    // through put_outside_text like a file name.
    put_outside_text(stderr, reason.data(), reason.size());
    std::fputc('\n', stderr);
    print_usage(stderr);
    return exit_usage;
}

const char* shown_name(const char* name)
{
    return std::strcmp(name, "-") == 0 ? "<stdin>" : name;
}

// "bindset: NAME: what" on standard error, the name made safe.
void tell_file_failure(const char* name, const std::string& what)
{
    std::fputs("bindset: ", stderr);
    put_outside_text(stderr, name);
    std::fputs(": ", stderr);
    put_outside_text(stderr, what.data(), what.size());
    std::fputc('\n', stderr);
}

bool read_input(const char* name, std::vector<std::uint8_t>& bytes)
{
    const std::string failure = read_input_bytes(name, bytes);
    if (failure.empty())
        return true;
    tell_file_failure(shown_name(name), "cannot be read: " + failure);
    return false;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes)
{
    // A view and not a copy: it holds only while bytes lives and is not resized.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A source says so in its first bytes; a table or a single-key file never begins so.
bool is_source_text(const std::vector<std::uint8_t>& bytes)
{
    // Input shorter than the prefix, empty input included, gives false and so goes to a decoder.
    return as_text(bytes).starts_with("tarvo-");
}

source_form form_of(const bindset_command& command)
{
    return command.single_key ? source_form::single_key : source_form::table;
}

// Reads a table or a single-key file, or a source, into source, telling every
// diagnostic. Gives false on any error.
bool read_any(const char* name, source_form form, bool sources_too, key_source& source)
{
    std::vector<std::uint8_t> bytes;
    if (!read_input(name, bytes))
        return false;
    if (!sources_too && is_source_text(bytes)) {
        tell_file_failure(shown_name(name), "error: a source text, which compile reads, not a file to decompile");
        return false;
    }
    diagnostics found;
    bool read;
    // The content only settles whether to parse or to decode. The form comes from -s in both cases
    // and is never guessed from the bytes.
    if (sources_too && is_source_text(bytes))
        read = parse_source(as_text(bytes), form, source, found);
    else if (form == source_form::single_key)
        read = decode_single_key(bytes, source, found);
    else
        read = decode_table(bytes, source, found);
    // Told before the result is judged, so that warnings appear for an input that is accepted too,
    // such as a table cut short.
    tell_diagnostics(found, shown_name(name));
    return read && found.errors == 0;
}

// Adapts check_written to the callback that write_output_file takes. context must point to a
// key_source, as the &source passed by compile does; the cast cannot notice another type.
std::string check_read_back(std::span<const std::uint8_t> read_back, const void* context)
{
    return check_written(read_back, *static_cast<const key_source*>(context));
}

int decompile(const bindset_command& command)
{
    key_source source;
    if (!read_any(command.operands[0], form_of(command), false, source))
        return exit_input_or_output;
    const std::string text = print_source(source);
    write_bytes_as_they_are(stdout);
    // The result of fwrite is not looked at here, since program_main asks about standard output
    // once for all commands.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return exit_done;
}

// Parses a source, tells its diagnostics, and encodes it: what compile and check share.
bool compile_source(const bindset_command& command, key_source& source, std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> text;
    const char* name = command.operands[0];
    if (!read_input(name, text))
        return false;
    diagnostics found;
    const bool parsed = parse_source(as_text(text), form_of(command), source, found);
    tell_diagnostics(found, shown_name(name));
    if (!parsed || found.errors != 0)
        return false;
    // encode_source expects a source that parse_source accepted, so this has to stay below the
    // return for errors. bytes is left untouched when the function gives false.
    bytes = encode_source(source);
    return true;
}

// The read-back check of bytes that are written where they cannot be read
// back from (standard output), or not written at all (check).
bool sound_in_memory(const char* name, const std::vector<std::uint8_t>& bytes, const key_source& source)
{
    const std::string unsound = check_written(bytes, source);
    if (unsound.empty())
        return true;
    tell_file_failure(name, "internal error: the file compiled does not read back as the source says: " + unsound);
    return false;
}

int compile(const bindset_command& command)
{
    key_source source;
    std::vector<std::uint8_t> bytes;
    if (!compile_source(command, source, bytes))
        return exit_input_or_output;
    if (std::strcmp(command.output, "-") == 0) {
        // Checked before the first byte goes out, because what is sent to standard output cannot
        // be taken back.
        if (!sound_in_memory("standard output", bytes, source))
            return exit_input_or_output;
        write_bytes_as_they_are(stdout);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return exit_done;
    }
    const std::string failure = write_output_file(command.output, bytes, check_read_back, &source);
    if (failure.empty())
        return exit_done;
    tell_file_failure(command.output, failure);
    return exit_input_or_output;
}

// Runs the same steps as compile to standard output, without the write. The order around &&
// matters: bytes and source are ready for the check only once compile_source has given true.
int check(const bindset_command& command)
{
    key_source source;
    std::vector<std::uint8_t> bytes;
    // A check proves that what it accepts would be written soundly.
    return compile_source(command, source, bytes) && sound_in_memory(shown_name(command.operands[0]), bytes, source)
               ? exit_done
               : exit_input_or_output;
}

int diff(const bindset_command& command)
{
    key_source a;
    key_source b;
    // Both inputs are read before either result is judged, so one run tells the errors of A and of
    // B.
    const bool read_a = read_any(command.operands[0], form_of(command), true, a);
    const bool read_b = read_any(command.operands[1], form_of(command), true, b);
    if (!read_a || !read_b)
        return exit_diff_trouble;
    const std::string differences = describe_differences(a, b);
    write_bytes_as_they_are(stdout);
    std::fwrite(differences.data(), 1, differences.size(), stdout);
    // The status follows from the text: no differences described means 0, any text at all means 1.
    return differences.empty() ? exit_done : exit_differ;
}

int run(const bindset_command& command)
{
    switch (command.action) {
    case bindset_action::decompile:
        return decompile(command);
    case bindset_action::compile:
        // Decided here and not in the parser, since it depends on where standard output leads and
        // not on the arguments alone. output is not null at this point: the parser refuses a
        // compile without -o.
        if (std::strcmp(command.output, "-") == 0 && is_terminal_output(stdout))
            return usage_error("-o - would write the file's bytes to a terminal: redirect standard output, or name a file");
        return compile(command);
    case bindset_action::check:
        return check(command);
    case bindset_action::diff:
        return diff(command);
    case bindset_action::help:
        print_help();
        return exit_done;
    case bindset_action::version:
        std::printf("bindset (Tarvo tools) %s\n", tools_version);
        return exit_done;
    case bindset_action::usage_error:
        return usage_error(command.reason);
    }
    // Each case above returns, so only a value outside the enumeration gets here.
    return exit_usage;
}

}  // namespace

int program_main(int argc, char** argv)
{
    const bindset_command command = parse_bindset_command(argc, argv);
    const int status = run(command);
    if (!output_failed() && output_flushed_whole())
        return status;
    report_output_failure("bindset");
    return command.action == bindset_action::diff ? exit_diff_trouble : exit_input_or_output;
}
