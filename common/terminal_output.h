// Whether a stream of the program's output reaches a terminal, where the person reading it can be fooled by the bytes it is sent.
#pragma once

#include <cstdio>

// A terminal on POSIX systems; on Windows, a console.
bool is_terminal_output(std::FILE* stream);

// Whether the terminal decodes UTF-8, as the user's locale says of its
// character set: on POSIX the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty names a UTF-8 set (".UTF-8" or ".utf8"); none of them, or the
// C locale, does not. A Windows console is set to UTF-8 by the tools' start.
bool terminal_decodes_utf8();
