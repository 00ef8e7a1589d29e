// Standard output written byte for byte: a Windows stream in text mode turns each line feed into CR LF.
#include "byte_exact_output.h"

#include <fcntl.h>
#include <io.h>

void write_bytes_as_they_are(std::FILE* stream)
{
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
}
