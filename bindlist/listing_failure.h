// The one line on standard error that the listing adds when it ends after its heading: the file, and why.
#pragma once

#include "binding_description.h"
#include "key_set_table.h"

// Prints "bindlist: NAME: WHAT", then ": " and the system's reason when
// system_error is not 0, on standard error, standard output flushed first so
// that at a terminal the line follows the heading. A name that begins with
// '-' and names no file looks like a mistyped option: the line then says
// where the options are. The name is made visible at a terminal.
void report_listing_failure(const char* file_name, const char* what, int system_error);

// The line for a table that was not loaded, as cause tells it.
void report_table_failure(const char* file_name, const table_read_cause& cause);

// The line for a single-key file without a report. holds_table: the file
// begins as a key set table does, which the line then says.
void report_single_key_failure(const char* file_name, source_failure failure, int system_error, bool holds_table);
