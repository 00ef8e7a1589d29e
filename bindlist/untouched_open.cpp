// Opening the user's files so that reading them leaves every time stamp as it was.
#include "untouched_open.h"

#include <fcntl.h>
#include <unistd.h>

std::FILE* open_untouched(const char* file_name, int flags, const char* stream_mode)
{
    int fd = -1;
#ifdef O_NOATIME
    fd = open(file_name, flags | O_NOCTTY | O_NOATIME);
#endif
    // Anyone but the owner is refused O_NOATIME, and opens the ordinary way.
    if (fd < 0)
        fd = open(file_name, flags | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, stream_mode);
    if (file == nullptr)
        close(fd);
    return file;
}
