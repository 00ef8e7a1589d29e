// The one line on standard error that a document form (JSON, HTML) gives for a file it could not describe.
#pragma once

// Prints "bindlist: "<file>": <what>" on standard error, the name written as
// a JSON string so that none of its bytes can act on a terminal or break the
// line. Standard output is left alone: a form that failed writes nothing there.
void report_document_failure(const char* file_name, const char* what);
