// optctl --get: the stored values on standard output, for scripts.
#pragma once

#include "optctl_command_line.h"

// Prints the value of the command's option, or "name=value" for all five in
// the table's order; gives the exit status.
int run_get(const optctl_command& command);
