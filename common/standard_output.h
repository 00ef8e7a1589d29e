// Standard output held to having been written: a report or a menu nobody could see must not pass for one that was.
#pragma once

// False once anything written to standard output so far failed, without
// flushing it; the first failure's cause is kept.
bool output_failed();

// Flushes standard output first. False once anything written to it failed,
// now or before; the first failure's cause is kept.
bool output_flushed_whole();

// Prints "<tool>: standard output: <cause>" on standard error, for a failure
// that output_failed or output_flushed_whole found.
void report_output_failure(const char* tool);
