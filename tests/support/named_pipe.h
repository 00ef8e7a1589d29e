// A named pipe that nobody ever writes to: a program that waited for its data would wait forever.
#pragma once

#include <cstdint>
#include <string>

#include "temp_dir.h"

// A FIFO named file_name in dir on POSIX. Windows keeps named pipes in a
// namespace of their own: there it is the server end of a pipe named after
// file_name and this process, and dir goes unused.
class silent_named_pipe {
public:
    silent_named_pipe(const temp_dir& dir, const std::string& file_name);
    ~silent_named_pipe();
    silent_named_pipe(const silent_named_pipe&) = delete;
    silent_named_pipe& operator=(const silent_named_pipe&) = delete;
    bool made() const { return handle_ != -1; }
    // What a program opens it by.
    const std::string& name() const { return name_; }

private:
    std::string name_;
    // The pipe's handle on Windows; 0 for a FIFO, which needs none; -1 when
    // it could not be made.
    std::intptr_t handle_ = -1;
};
