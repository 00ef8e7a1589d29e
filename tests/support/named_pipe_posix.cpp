// A named pipe on POSIX: a FIFO, which lasts as long as its directory.
#include "named_pipe.h"

#include <sys/stat.h>

silent_named_pipe::silent_named_pipe(const temp_dir& dir, const std::string& file_name)
    : name_(dir.file(file_name)), handle_(mkfifo(name_.c_str(), 0644) == 0 ? 0 : -1)
{
}

silent_named_pipe::~silent_named_pipe() = default;
