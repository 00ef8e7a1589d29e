// The one line on standard error that a document form (JSON, HTML) gives for a file it could not describe.
#include "document_failure.h"

#include <cstdio>

#include "document_buffer.h"
#include "json_text.h"

void report_document_failure(const char* file_name, const char* what)
{
    document_buffer line;
    append_text(line, "bindlist: ");
    append_json_string(line, file_name);
    append_text(line, ": ");
    append_text(line, what);
    append_char(line, '\n');
    if (line.out_of_memory)
        std::fprintf(stderr, "bindlist: %s\n", what);
    else
        write_document(line, stderr);
    free_document(line);
}
