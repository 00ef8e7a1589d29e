// The POSIX entry point: the arguments arrive as the bytes the user's shell passed, which are already the names to use.
#include "program_entry.h"

const char* const platform_name = "POSIX";

int main(int argc, char** argv)
{
    return program_main(argc, argv);
}
