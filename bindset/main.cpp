// bindset: turns key set tables and single-key files into their source text and back.
#include "program_entry.h"

int program_main(int, char**)
{
    return 2;
}
