// The JSON form of a report: one document holding the listing's bindings, in its order, lossless.
#include "json_report.h"

#include <cstdio>
#include <cstring>

#include "binding_walk.h"
#include "byte_exact_output.h"
#include "document_failure.h"
#include "json_text.h"

namespace {

// Steps that go on over pieces are one step of the document.
void append_steps(document_buffer& document, const binding_description& description, std::size_t& written)
{
    // Runs once for a whole macro or once for each of its pieces. The caller keeps the written
    // count between calls, since this function keeps no state of its own.
    for (std::size_t i = 0; i < description.step_count; ++i) {
        const binding_step& step = description.steps[i];
        // Keystrokes split over two pieces, "ab" then "cd", come out as one step: the first call
        // writes {"keystrokes": "ab and the second adds only cd"}. The count then goes up by one,
        // not two.
        if (!(step.kind == step_kind::keystrokes && step.continued_from_last_piece)) {
            // The count, not i, decides on the comma, because i starts again at 0 with each
            // further piece.
            append_text(document, written++ == 0 ? "\n      {" : ",\n      {");
            switch (step.kind) {
            case step_kind::function:
                append_text(document, "\"function\": ");
                break;
            case step_kind::key:
                append_text(document, "\"key\": ");
                break;
            case step_kind::keystrokes:
                append_text(document, "\"keystrokes\": ");
                break;
            }
            // The quote is opened by hand and the bytes follow without quotes of their own, so
            // that a later piece can go on inside the same string.
            append_char(document, '"');
        }
        if (step.kind == step_kind::keystrokes)
            append_json_string_bytes(document, step.keystrokes.bytes, step.keystrokes.size);
        else
            append_json_string_bytes(document, step.name, std::strlen(step.name));
        // A step that goes on in the next piece keeps its string and object open. The last piece,
        // which does not carry this flag, closes both.
        if (!(step.kind == step_kind::keystrokes && step.continues_in_next_piece))
            append_text(document, "\"}");
    }
}

}  // namespace

void append_json_binding_start(document_buffer& document, const binding_description& description,
                               std::size_t& written_steps)
{
    append_text(document, "{\"keys\": ");
    append_json_string(document, description.keys);
    append_text(document, ", \"codes\": [");
    // All three codes are written, zeros too, so the array has the same length for a one-key
    // binding as for a sequence.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            append_text(document, ", ");
        append_word(document, description.codes[i]);
    }
    append_text(document, "], \"kind\": \"");
    append_text(document, binding_kind_word(description.kind));
    append_text(document, "\", ");
    // Each case writes the member that fits the kind. Those that break have a complete object,
    // which the brace after the switch closes; macros and recorded ones return before it.
    switch (description.kind) {
    case binding_kind::function:
        append_text(document, "\"function\": ");
        append_json_string(document, description.function);
        break;
    case binding_kind::character: {
        // A single byte has no zero after it, so its length is passed as 1.
        const char typed = static_cast<char>(description.character);
        append_text(document, "\"character\": ");
        append_json_string(document, &typed, 1);
        break;
    }
    case binding_kind::skrib:
        append_text(document, "\"skrib\": ");
        append_json_string(document, description.skrib.bytes, description.skrib.size);
        break;
    case binding_kind::macro:
    case binding_kind::recorded:
        append_text(document, "\"steps\": [");
        // Starts the count anew for each binding. Left over from the macro before, it would put a
        // comma in front of this list's first step.
        written_steps = 0;
        append_steps(document, description, written_steps);
        // The list and the object stay open for the steps' further pieces.
        return;
    case binding_kind::unknown:
        append_text(document, "\"kind_code\": ");
        append_word(document, description.kind_code);
        break;
    }
    append_char(document, '}');
}

// Needs a binding whose list append_json_binding_start left open, and the same count that it
// filled, so that the commas go on correctly.
void append_json_more_steps(document_buffer& document, const binding_description& description,
                            std::size_t& written_steps)
{
    append_steps(document, description, written_steps);
}

void append_json_binding_end(document_buffer& document, binding_kind kind, std::size_t written_steps)
{
    // The other kinds had their object closed at the start, so nothing is added for them. An empty
    // list closes directly as []}, a filled one on a line of its own.
    if (kind == binding_kind::macro || kind == binding_kind::recorded)
        append_text(document, written_steps == 0 ? "]}" : "\n    ]}");
}

namespace {

// The document as a receiver of the walk.
struct json_bindings {
    document_buffer& document;
    std::size_t count = 0;
    // Kept from the start of a binding because end_json_binding is given no description to read
    // the kind from.
    binding_kind open_kind = binding_kind::unknown;
    // Carries the comma state from one piece of a macro to the next.
    std::size_t written_steps = 0;
};

bool begin_json_binding(void* context, const binding_description& binding)
{
    json_bindings& json = *static_cast<json_bindings*>(context);
    // The separator goes before each binding but the first, so no comma is left hanging after the
    // last one.
    append_text(json.document, json.count++ == 0 ? "\n    " : ",\n    ");
    json.open_kind = binding.kind;
    append_json_binding_start(json.document, binding, json.written_steps);
    return true;
}

void add_json_steps(void* context, const binding_description& binding)
{
    json_bindings& json = *static_cast<json_bindings*>(context);
    append_json_more_steps(json.document, binding, json.written_steps);
}

void end_json_binding(void* context)
{
    const json_bindings& json = *static_cast<const json_bindings*>(context);
    append_json_binding_end(json.document, json.open_kind, json.written_steps);
}

}  // namespace

int print_json_report(const char* file_name, file_kind mode)
{
    document_buffer document;
    document.may_spill = true;
    append_text(document, "{\n  \"file\": ");
    append_json_string(document, file_name);
    append_text(document, mode == file_kind::table ? ",\n  \"mode\": \"table\"" : ",\n  \"mode\": \"single-key\"");
    append_text(document, ",\n  \"bindings\": [");
    json_bindings json{document};
    const source_failure failure =
        walk_file(file_name, mode, {&json, begin_json_binding, add_json_steps, end_json_binding}).failure;
    // The text is completed even after a failed walk. That does no harm, as the branches below
    // write it out only when nothing failed.
    append_text(document, json.count == 0 ? "]\n}\n" : "\n  ]\n}\n");
    // Stays 1 unless the last branch is reached, so each failure gives 1 without setting it.
    int status = 1;
    // The tests stop at the first failure, so one line at most is reported and the cause in the
    // source file comes before those of the output. The document is finished before any byte goes
    // to standard output, which is why a failure there still leaves that output empty.
    if (failure != source_failure::none) {
        report_document_failure(file_name, source_failure_text(failure));
    } else if (document.out_of_memory) {
        report_document_failure(file_name, "out of memory for the document");
    } else if (!finish_document(document)) {
        report_document_failure(file_name, "no room for the document in a temporary file");
    } else {
        // A failed write is the program's to report, as for every form. The
        // document's line ends are the same on every platform.
        write_bytes_as_they_are(stdout);
        write_document(document, stdout);
        status = 0;
    }
    // Reached from every branch, so the buffer is given up after a failure as well.
    free_document(document);
    return status;
}
