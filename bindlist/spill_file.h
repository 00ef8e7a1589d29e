// The temporary file a document gathers its bytes in once they are too many for memory.
#pragma once

#include <cstdio>

// A new, empty file open for writing and reading back, which no name leads
// to and which goes when it is closed; nullptr when none can be made.
std::FILE* open_spill_file();
