// The JSON form of a report: one document holding the listing's bindings, in its order, lossless.
#pragma once

#include <cstddef>

#include "binding_description.h"
#include "document_buffer.h"

// Appends a description as one binding object of the document, from its
// first piece of steps; a macro's list and the object are left open, for
// append_json_more_steps with each further piece (single-key files) and
// append_json_binding_end, which close them. written_steps counts the steps.
void append_json_binding_start(document_buffer& document, const binding_description& description,
                               std::size_t& written_steps);
void append_json_more_steps(document_buffer& document, const binding_description& description,
                            std::size_t& written_steps);
void append_json_binding_end(document_buffer& document, binding_kind kind, std::size_t written_steps);

// Writes the document of the named file to standard output and gives 0. On
// any failure, the file's or the output's, it writes nothing on standard
// output, one line on standard error, and gives 1.
int print_json_report(const char* file_name, file_kind mode);
