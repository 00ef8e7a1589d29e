// Standard streams taken byte for byte, for documents and files whose line ends are their own on every platform.
#pragma once

#include <cstdio>

// From now on stream passes the bytes as they are: on Windows a line feed no
// longer becomes CR LF, nor CR LF a line feed in an input. Elsewhere nothing
// changes. Call it before anything is written to or read from the stream.
void write_bytes_as_they_are(std::FILE* stream);
