// optctl --set: options stored from a script in one save, or with --dry-run only shown.
#pragma once

#include "optctl_command_line.h"

// Checks every assignment against the stored values, then stores them all in
// the menu's own save, or prints what would change; gives the exit status.
int run_set(const optctl_command& command);
