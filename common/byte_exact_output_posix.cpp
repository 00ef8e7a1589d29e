// Standard output written byte for byte: a POSIX stream never changes line ends.
#include "byte_exact_output.h"

void write_bytes_as_they_are(std::FILE*)
{
}
