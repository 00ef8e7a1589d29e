// Standard output written byte for byte, for a document whose line ends are its own on every platform.
#pragma once

#include <cstdio>

// From now on stream takes the bytes as they are: on Windows a line feed no
// longer becomes CR LF. Elsewhere nothing changes. Call it before anything
// is written to the stream.
void write_bytes_as_they_are(std::FILE* stream);
