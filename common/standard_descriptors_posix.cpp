// Keeping the user's files off standard input, output and error on POSIX.
#include "standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool is_closed(int descriptor)
{
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Standard input is held for writing and the outputs for reading, so that
// using one still fails. Called for the lowest closed number with every
// lower one held, where each open lands: /dev/null takes descriptor itself;
// a pipe takes it and the next free number, whose end is closed again.
bool hold(int descriptor)
{
    const bool is_input = descriptor == STDIN_FILENO;
    if (open("/dev/null", (is_input ? O_WRONLY : O_RDONLY) | O_NOCTTY) == descriptor)
        return true;
    // Without /dev/null (a bare mount namespace, a chroot), a pipe: its
    // write end reads as EBADF, its read end writes as EBADF.
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    if (ends[0] != descriptor) {  // cannot be: the read end takes the lowest number
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    const bool held = !is_input || dup2(ends[1], descriptor) == descriptor;
    close(ends[1]);
    return held;
}

}  // namespace

void hold_closed_standard_descriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        // One left free would make the next one land below it.
        if (is_closed(descriptor) && !hold(descriptor))
            return;
    }
}

// The duplicate is closed on exec, as every file the tools open should be:
// they start no other program.
int above_standard_descriptors(int descriptor)
{
    if (descriptor < 0 || descriptor > STDERR_FILENO)
        return descriptor;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(descriptor);
    return moved;
}
