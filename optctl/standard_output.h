// What optctl writes to standard output, held to having reached it: a menu nobody could see must choose nothing.
#pragma once

// Flushes standard output. False once anything written to it failed, now or
// before; the first failure's cause is kept.
bool output_reached();

// Prints "optctl: standard output: <cause>" on standard error, for a failure
// output_reached found.
void report_output_failure();
