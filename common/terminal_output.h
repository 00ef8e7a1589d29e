// Whether a stream of the program's output reaches a terminal, where the person reading it can be fooled by the bytes it is sent.
#pragma once

#include <cstdio>

// A terminal on POSIX systems; on Windows, a console.
bool is_terminal_output(std::FILE* stream);
