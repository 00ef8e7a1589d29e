// The temporary file a document gathers its bytes in, made in $TMPDIR or /tmp and unlinked at once.
#include "spill_file.h"

#include <cstdlib>
#include <cstring>
#include <stdlib.h>
#include <unistd.h>

std::FILE* open_spill_file()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0')
        folder = "/tmp";
    const char pattern[] = "/bindlist-XXXXXX";
    const std::size_t folder_size = std::strlen(folder);
    // The C library's allocator: the C++ runtime stays unloaded.
    char* name = static_cast<char*>(std::malloc(folder_size + sizeof pattern));
    if (name == nullptr)
        return nullptr;
    std::memcpy(name, folder, folder_size);
    std::memcpy(name + folder_size, pattern, sizeof pattern);
    const int descriptor = mkstemp(name);
    std::FILE* file = nullptr;
    if (descriptor >= 0) {
        // Unlinked before it holds a byte: nothing is left behind however the run ends.
        unlink(name);
        file = fdopen(descriptor, "w+b");
        if (file == nullptr)
            close(descriptor);
    }
    std::free(name);
    return file;
}
