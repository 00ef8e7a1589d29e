// Opening the user's files so that reading them leaves every time stamp as it was.
#pragma once

#include <cstdio>

// Opens with the open(2) flags given and wraps the descriptor in a stream of
// the fdopen mode given, or gives nullptr. Where the system allows it (to the
// file's owner and to root) the access time does not move either.
std::FILE* open_untouched(const char* file_name, int flags, const char* stream_mode);
