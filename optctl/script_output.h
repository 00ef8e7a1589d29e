// What the modes for scripts print besides their result: the usage, refusals, and a result that could not be written.
#pragma once

#include "optctl_command_line.h"

// The usage text on standard output; the exit status.
int print_help();

// "optctl (Tarvo tools) X.Y.Z" on standard output; the exit status.
int print_version();

// An unknown option or a wrong combination: "optctl: PROBLEM" and a line that
// points to --help on standard error, nothing on standard output; the exit
// status, 2.
int report_usage_error(const optctl_command& command);

// A bad assignment or name: "optctl: PROBLEM" on standard error; the exit
// status, 2.
int report_refusal(const optctl_command& command);

// Flushes standard output: the status the run has earned when everything
// reached it, else 1 with the cause on standard error, since a script then
// holds no result, or half of one.
int finish_script_output();
