// The POSIX entry point: the arguments arrive as the bytes the user's shell passed, which are already the names to use.
#include "program_entry.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

const char* const platform_name = "POSIX";

namespace {

// Started with standard input, output or error closed, the next file opened
// would take its number, and a report or a menu would be written into the
// user's file. Each closed one is held by /dev/null opened the wrong way
// round, so that using it still fails as it would have (EBADF). Taken in
// order, each open lands on the number it is meant to hold: the lowest free.
void hold_closed_standard_descriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    hold_closed_standard_descriptors();
    // Under a file size limit a write past it would end the program by
    // SIGXFSZ, optctl's between the two halves of a block; ignored, the write
    // fails with EFBIG instead and takes the paths every failed write takes.
    std::signal(SIGXFSZ, SIG_IGN);
    return program_main(argc, argv);
}
