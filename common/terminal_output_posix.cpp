// A POSIX terminal is whatever isatty says is one: a pseudo-terminal, a serial line or a console.
#include "terminal_output.h"

#include <unistd.h>

bool is_terminal_output(std::FILE* stream)
{
    const int fd = fileno(stream);
    return fd >= 0 && isatty(fd) == 1;
}
