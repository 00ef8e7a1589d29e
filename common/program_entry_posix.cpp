// The POSIX entry point: the arguments arrive as the bytes the user's shell passed, which are already the names to use.
#include "program_entry.h"

#include <csignal>

#include "standard_descriptors.h"

const char* const platform_name = "POSIX";

int main(int argc, char** argv)
{
    hold_closed_standard_descriptors();
    // Under a file size limit a write past it would end the program by
    // SIGXFSZ, optctl's between the two halves of a block; ignored, the write
    // fails with EFBIG instead and takes the paths every failed write takes.
    std::signal(SIGXFSZ, SIG_IGN);
    return program_main(argc, argv);
}
