// Opening the user's files on POSIX so that reading them leaves every time stamp as it was.
#include "untouched_open.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "read_only_rule.h"
#include "standard_descriptors.h"

namespace {

// Opened without waiting, as opening a FIFO for reading would wait for a
// writer, and never onto a standard descriptor.
int open_descriptor(const char* file_name, int flags)
{
    flags |= O_NOCTTY | O_NONBLOCK;
    int fd = -1;
#ifdef O_NOATIME
    fd = open(file_name, flags | O_NOATIME);
#endif
    // Anyone but the owner is refused O_NOATIME, and opens the ordinary way.
    if (fd < 0)
        fd = open(file_name, flags);
    return above_standard_descriptors(fd);
}

// Closes fd after a failure, keeping the failure's errno for the message.
std::nullptr_t given_up(int fd, int reason)
{
    close(fd);
    errno = reason;
    return nullptr;
}

std::FILE* stream_of(int fd, const char* stream_mode)
{
    std::FILE* file = fdopen(fd, stream_mode);
    if (file == nullptr)
        return given_up(fd, errno);
    return file;
}

bool make_reads_wait(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// What a read that does not wait finds in a pipe.
enum class pipe_state { has_byte, has_writer, no_writer, failed };

pipe_state probe_pipe(int fd, unsigned char& byte)
{
    ssize_t got = 0;
    do
        got = read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1)
        return pipe_state::has_byte;
    if (got == 0)
        return pipe_state::no_writer;
    return errno == EAGAIN ? pipe_state::has_writer : pipe_state::failed;
}

// A writer started beside the program, as in `producer > fifo & bindlist
// fifo`, may open its end a moment after the reader: it is given this long
// to come and write, and then the run goes on without it.
constexpr long writer_grace_ms = 500;

long monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void wait_for_writer(int fd)
{
    const long deadline = monotonic_ms() + writer_grace_ms;
    for (long left = writer_grace_ms; left > 0; left = deadline - monotonic_ms()) {
        pollfd fifo{fd, POLLIN, 0};
        // Bytes to read, or a writer that came and went, end the wait.
        if (poll(&fifo, 1, static_cast<int>(left)) != -1 || errno != EINTR)
            return;
    }
}

}  // namespace

// A pipe is read to its end as a file is, once it is known to have a writer:
// then a read waits for the writer's bytes. Without a writer, even after a
// short wait for one, it holds nothing and reads as an empty file, rather
// than waiting for one that may never come. Its first byte, read to find
// out, is handed back to the stream.
std::FILE* open_table_untouched(const char* file_name)
{
    const int fd = open_descriptor(file_name, O_RDONLY);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return given_up(fd, errno);
    unsigned char first_byte = 0;
    pipe_state state = pipe_state::has_writer;
    if (S_ISFIFO(status.st_mode)) {
        state = probe_pipe(fd, first_byte);
        if (state == pipe_state::no_writer) {
            wait_for_writer(fd);
            state = probe_pipe(fd, first_byte);
        }
    }
    // A pipe with a writer, or a device, is read with reads that wait. Without a
    // writer the stream stays non-blocking, so that one coming late cannot
    // make the read wait either; a regular file never waits.
    const bool reads_wait = state != pipe_state::no_writer && !S_ISREG(status.st_mode);
    if (state == pipe_state::failed || (reads_wait && !make_reads_wait(fd)))
        return given_up(fd, errno);
    std::FILE* file = stream_of(fd, "rb");
    if (file != nullptr && state == pipe_state::has_byte && std::ungetc(first_byte, file) == EOF) {
        std::fclose(file);
        errno = ENOMEM;
        return nullptr;
    }
    return file;
}

std::FILE* open_single_key_untouched(const char* file_name, single_key_refusal* refused)
{
    single_key_refusal unused = single_key_refusal::none;
    single_key_refusal& why = refused != nullptr ? *refused : unused;
    why = single_key_refusal::cannot_open;
    const int fd = open_descriptor(file_name, O_RDONLY);
    if (fd < 0)
        return nullptr;
    const opened_file_status status = status_of_opened_file(fd, file_name);
    int reason = status.read_only_reason;
    // Bytes in a FIFO were meant for another reader, and are left to it.
    if (!status.stored) {
        struct stat named {};
        const bool has_status = fstat(fd, &named) == 0;
        why = has_status && S_ISFIFO(named.st_mode) ? single_key_refusal::fifo : single_key_refusal::not_a_file;
        reason = has_status && S_ISDIR(named.st_mode) ? EISDIR : ENODEV;
    } else {
        why = status.read_only ? single_key_refusal::read_only : single_key_refusal::none;
    }
    // A regular file, the one kind let through, never waits on a read.
    if (why != single_key_refusal::none)
        return given_up(fd, reason);
    return stream_of(fd, "r");
}
