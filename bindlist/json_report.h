// The JSON form of a report: one document holding the listing's bindings, in its order, lossless.
#pragma once

#include "binding_description.h"
#include "document_buffer.h"

// Appends a description as one binding object of the document, its steps'
// further pieces (single-key files) read from walk; walk is nullptr for a table.
void append_json_binding(document_buffer& document, binding_description& description, single_key_walk* walk);

// Writes the document of the named file to standard output and gives 0. On
// any failure, the file's or the output's, it writes nothing on standard
// output, one line on standard error, and gives 1.
int print_json_report(const char* file_name, file_kind mode);
