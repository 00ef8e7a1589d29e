// The stdio calls of the fault library, failed at the call: glibc's stdio reads and writes by internal calls.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "fault_control.h"

namespace {

template <typename Function> Function next_function(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A real read or write error leaves the stream's error flag set; programs
// tell an error from the end of the file by it (ferror).
void mark_error(FILE* stream)
{
    stream->_flags |= _IO_ERR_SEEN;
}

// glibc drops the buffered output that a failed write could not deliver.
void drop_pending_output(FILE* stream)
{
    stream->_IO_write_ptr = stream->_IO_write_base;
}

template <typename Get> int faulted_getc(FILE* stream, Get get)
{
    const fault_decision decision = decide_call(fault_function::getc);
    if (decision.action == fault_action::fail) {
        mark_error(stream);
        errno = decision.error;
        return EOF;
    }
    if (decision.action != fault_action::proceed)
        shortening_impossible();
    return get();
}

// A short fread is what a read error partway gives: half of what was read,
// and the error flag.
template <typename Read> size_t faulted_fread(FILE* stream, Read read_items)
{
    const fault_decision decision = decide_call(fault_function::fread);
    if (decision.action == fault_action::fail) {
        mark_error(stream);
        errno = decision.error;
        return 0;
    }
    const size_t got = read_items();
    if (decision.action == fault_action::proceed)
        return got;
    if (decision.action != fault_action::shorten || got < 2) {
        shortening_impossible();
        return got;
    }
    mark_error(stream);
    errno = EIO;
    return got / 2;
}

template <typename Flush> int faulted_fflush(FILE* stream, Flush flush)
{
    const fault_decision decision = decide_call(fault_function::fflush);
    if (decision.action == fault_action::fail) {
        // fflush(NULL) flushes every stream; failing it drops nothing.
        if (stream != nullptr) {
            drop_pending_output(stream);
            mark_error(stream);
        }
        errno = decision.error;
        return EOF;
    }
    if (decision.action != fault_action::proceed)
        shortening_impossible();
    return flush();
}

// The diverted standard output's writes: counted and failed as output calls,
// and made with the system call, which nothing here counts.
ssize_t write_output(void*, const char* data, size_t size)
{
    const fault_decision decision = decide_call(fault_function::output);
    if (decision.action == fault_action::fail) {
        errno = decision.error;
        return -1;
    }
    const size_t count = part_to_move(decision, size);
    size_t done = 0;
    while (done < count) {
        const long put = syscall(SYS_write, STDOUT_FILENO, data + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += static_cast<size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

extern "C" {

int getc(FILE* stream)
{
    static const auto next = next_function<int (*)(FILE*)>("getc");
    return faulted_getc(stream, [&] { return next(stream); });
}

int fgetc(FILE* stream)
{
    static const auto next = next_function<int (*)(FILE*)>("fgetc");
    return faulted_getc(stream, [&] { return next(stream); });
}

int _IO_getc(FILE* stream)
{
    static const auto next = next_function<int (*)(FILE*)>("_IO_getc");
    return faulted_getc(stream, [&] { return next(stream); });
}

size_t fread(void* data, size_t size, size_t count, FILE* stream)
{
    static const auto next = next_function<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
    return faulted_fread(stream, [&] { return next(data, size, count, stream); });
}

size_t fread_unlocked(void* data, size_t size, size_t count, FILE* stream)
{
    static const auto next = next_function<size_t (*)(void*, size_t, size_t, FILE*)>("fread_unlocked");
    return faulted_fread(stream, [&] { return next(data, size, count, stream); });
}

size_t __fread_chk(void* data, size_t room, size_t size, size_t count, FILE* stream)
{
    static const auto next = next_function<size_t (*)(void*, size_t, size_t, size_t, FILE*)>("__fread_chk");
    return faulted_fread(stream, [&] { return next(data, room, size, count, stream); });
}

size_t __fread_unlocked_chk(void* data, size_t room, size_t size, size_t count, FILE* stream)
{
    static const auto next =
        next_function<size_t (*)(void*, size_t, size_t, size_t, FILE*)>("__fread_unlocked_chk");
    return faulted_fread(stream, [&] { return next(data, room, size, count, stream); });
}

int fflush(FILE* stream)
{
    static const auto next = next_function<int (*)(FILE*)>("fflush");
    return faulted_fflush(stream, [&] { return next(stream); });
}

int fflush_unlocked(FILE* stream)
{
    static const auto next = next_function<int (*)(FILE*)>("fflush_unlocked");
    return faulted_fflush(stream, [&] { return next(stream); });
}

// The stream is gone afterwards even when fclose fails, as with the real one;
// what it still buffered is lost with the failure.
int fclose(FILE* stream)
{
    static const auto next = next_function<int (*)(FILE*)>("fclose");
    const fault_decision decision = decide_call(fault_function::fclose);
    if (decision.action != fault_action::proceed && decision.action != fault_action::fail)
        shortening_impossible();
    note_closed(fileno(stream));
    if (decision.action == fault_action::fail) {
        drop_pending_output(stream);
        next(stream);
        errno = decision.error;
        return EOF;
    }
    return next(stream);
}

}  // extern "C"

// Buffered as stdio buffers the descriptor: by lines at a terminal, else in
// blocks of its st_blksize. A closed descriptor is left as it is.
void divert_standard_output()
{
    struct stat status {
    };
    if (syscall(SYS_fstat, STDOUT_FILENO, &status) != 0)
        return;
    const cookie_io_functions_t functions = {nullptr, write_output, nullptr, nullptr};
    FILE* const diverted = fopencookie(nullptr, "w", functions);
    if (diverted == nullptr)
        return;
    static char buffer[1 << 16];
    const auto block = static_cast<size_t>(status.st_blksize);
    const size_t size = block > 0 && block < sizeof buffer ? block : sizeof buffer;
    setvbuf(diverted, buffer, S_ISCHR(status.st_mode) && isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, size);
    stdout = diverted;
}
