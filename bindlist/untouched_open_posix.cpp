// Opening the user's files on POSIX so that reading them leaves every time stamp as it was.
#include "untouched_open.h"

#include <fcntl.h>
#include <unistd.h>

#include "read_only_rule.h"

namespace {

std::FILE* open_stream(const char* file_name, int flags, const char* stream_mode)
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

}  // namespace

std::FILE* open_table_untouched(const char* file_name)
{
    return open_stream(file_name, O_RDONLY, "rb");
}

std::FILE* open_single_key_untouched(const char* file_name, single_key_refusal* refused)
{
    single_key_refusal unused = single_key_refusal::none;
    single_key_refusal& why = refused != nullptr ? *refused : unused;
    why = single_key_refusal::cannot_open;
    // Not blocking, so that opening a FIFO does not wait for a writer.
    std::FILE* file = open_stream(file_name, O_RDONLY | O_NONBLOCK, "r");
    if (file == nullptr)
        return nullptr;
    const opened_file_status status = status_of_opened_file(fileno(file), file_name);
    why = !status.stored ? single_key_refusal::not_a_file
          : status.read_only ? single_key_refusal::read_only
                             : single_key_refusal::none;
    if (why != single_key_refusal::none) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
