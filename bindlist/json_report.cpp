// The JSON form of a report: one document holding the listing's bindings, in its order, lossless.
#include "json_report.h"

#include <cstdio>
#include <cstring>

#include "byte_exact_output.h"
#include "document_failure.h"
#include "json_text.h"

namespace {

const char* kind_name(binding_kind kind)
{
    switch (kind) {
    case binding_kind::function:
        return "function";
    case binding_kind::character:
        return "character";
    case binding_kind::macro:
        return "macro";
    case binding_kind::skrib:
        return "skrib";
    case binding_kind::recorded:
        return "recorded";
    case binding_kind::unknown:
        break;
    }
    return "unknown";
}

// Steps that go on over pieces are one step of the document.
void append_steps(document_buffer& document, const binding_description& description, std::size_t& written)
{
    for (std::size_t i = 0; i < description.step_count; ++i) {
        const binding_step& step = description.steps[i];
        if (!(step.kind == step_kind::keystrokes && step.continued_from_last_piece)) {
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
            append_char(document, '"');
        }
        if (step.kind == step_kind::keystrokes)
            append_json_string_bytes(document, step.keystrokes.bytes, step.keystrokes.size);
        else
            append_json_string_bytes(document, step.name, std::strlen(step.name));
        if (!(step.kind == step_kind::keystrokes && step.continues_in_next_piece))
            append_text(document, "\"}");
    }
}

}  // namespace

void append_json_binding(document_buffer& document, binding_description& description, single_key_walk* walk)
{
    append_text(document, "{\"keys\": ");
    append_json_string(document, description.keys);
    append_text(document, ", \"codes\": [");
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            append_text(document, ", ");
        append_word(document, description.codes[i]);
    }
    append_text(document, "], \"kind\": \"");
    append_text(document, kind_name(description.kind));
    append_text(document, "\", ");
    switch (description.kind) {
    case binding_kind::function:
        append_text(document, "\"function\": ");
        append_json_string(document, description.function);
        break;
    case binding_kind::character: {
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
    case binding_kind::recorded: {
        append_text(document, "\"steps\": [");
        std::size_t written = 0;
        append_steps(document, description, written);
        while (description.more_steps && walk != nullptr) {
            describe_more_steps(*walk, description);
            append_steps(document, description, written);
        }
        append_text(document, written == 0 ? "]" : "\n    ]");
        break;
    }
    case binding_kind::unknown:
        append_text(document, "\"kind_code\": ");
        append_word(document, description.kind_code);
        break;
    }
    append_char(document, '}');
}

int print_json_report(const char* file_name, file_kind mode)
{
    document_buffer document;
    append_text(document, "{\n  \"file\": ");
    append_json_string(document, file_name);
    append_text(document, mode == file_kind::table ? ",\n  \"mode\": \"table\"" : ",\n  \"mode\": \"single-key\"");
    append_text(document, ",\n  \"bindings\": [");
    source_failure failure = source_failure::none;
    if (mode == file_kind::table) {
        failure = load_table_source(file_name);
        const int count = failure == source_failure::none ? table_binding_count() : 0;
        for (int position = 0; position < count; ++position) {
            append_text(document, position == 0 ? "\n    " : ",\n    ");
            binding_description description = describe_table_binding(position);
            append_json_binding(document, description, nullptr);
        }
        append_text(document, count == 0 ? "]\n}\n" : "\n  ]\n}\n");
    } else {
        single_key_walk walk;
        failure = open_single_key_source(file_name, walk);
        if (failure == source_failure::none) {
            binding_description description{};
            failure = describe_single_key(walk, description);
            if (failure == source_failure::none) {
                append_text(document, "\n    ");
                append_json_binding(document, description, &walk);
                append_text(document, "\n  ]\n}\n");
                failure = single_key_walk_outcome(walk);
            }
            close_single_key_source(walk);
        }
    }
    int status = 1;
    if (failure != source_failure::none) {
        report_document_failure(file_name, source_failure_text(failure));
    } else if (document.out_of_memory) {
        report_document_failure(file_name, "out of memory for the document");
    } else {
        // A failed write is the program's to report, as for every form. The
        // document's line ends are the same on every platform.
        write_bytes_as_they_are(stdout);
        write_document(document, stdout);
        status = 0;
    }
    free_document(document);
    return status;
}
