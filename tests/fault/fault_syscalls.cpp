// The POSIX calls of the fault library: each counts, may fail once as chosen, else goes on to the C library.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <string_view>
#include <unistd.h>

#include "fault_control.h"

namespace {

// RTLD_NEXT looks the name up in the objects loaded after this one, so a wrapper gets the C
// library's function and does not call itself. Each wrapper keeps the pointer in a function-local
// static: the lookup runs once, at the wrapper's first call.
template <typename Function> Function next_function(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// O_TMPFILE is more than one bit on Linux and includes O_DIRECTORY, so all its bits must be
// compared. A test for non-zero would take a plain O_DIRECTORY open for one with a mode, and the
// caller would then read an argument that was not passed.
bool takes_mode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// A call chosen to fail never runs open_file, so no file is created or truncated. Only a
// descriptor that was really opened is noted, together with its flags; a genuine failure passes
// through with the errno the C library set.
template <typename Open> int faulted_open(int flags, Open open_file)
{
    const fault_decision decision = decide_call(fault_function::open);
    if (decision.action == fault_action::fail) {
        errno = decision.error;
        return -1;
    }
    // An open moves no bytes, so the only choices that mean something here are to fail or to
    // proceed.
    if (decision.action != fault_action::proceed)
        shortening_impossible();
    const int fd = open_file();
    if (fd >= 0)
        note_opened(fd, flags);
    return fd;
}

// read, pread and their kin: transfer(count) does the call for count bytes.
template <typename Transfer>
ssize_t faulted_read(fault_function function, int fd, std::size_t count, Transfer transfer)
{
    const fault_decision decision = decide_call(function);
    // The act before the call happens even when the call is chosen to fail. The act after it is
    // skipped both then and at a pretended end of file, because transfer has not run.
    act_at(function, fd, act_moment::before);
    if (decision.action == fault_action::fail) {
        errno = decision.error;
        return -1;
    }
    // Once a read of this descriptor was cut short, later ones report the end of the file without
    // asking the C library, although the file may hold more.
    if (past_cut_end(fd))
        return 0;
    const bool cut = decision.action == fault_action::shorten_then_end;
    const ssize_t result = transfer(part_to_move(decision, count));
    // A read of 0 or 1 bytes has no shorter part that still moves something, so it is not recorded
    // as cut. A cut read of 50000 bytes that moves 25000 is, and the next read then returns 0.
    if (cut && count >= 2)
        note_cut_short(fd);
    act_at(function, fd, act_moment::after);
    return result;
}

// Tells note_written of every attempt, the chosen failures included, with -1 as their result. The
// offset comes from the caller, since write and pwrite learn it in different ways.
template <typename Transfer>
ssize_t faulted_write(fault_function function, int fd, off_t offset, const void* data, std::size_t count,
                      Transfer transfer)
{
    const fault_decision decision = decide_call(function);
    act_at(function, fd, act_moment::before);
    if (decision.action == fault_action::fail) {
        note_written(fd, offset, data, count, -1);
        // Set after note_written, so that nothing done there can replace the error number the
        // program is to see.
        errno = decision.error;
        return -1;
    }
    // A write finds no end of file: cut short, it is merely short.
    const ssize_t result = transfer(part_to_move(decision, count));
    // Gets the count the program asked for, not the shortened part; result tells how much of it
    // went in.
    note_written(fd, offset, data, count, result);
    act_at(function, fd, act_moment::after);
    return result;
}

// fstat, tcgetattr and the like: no count to shorten, nothing done on failure.
template <typename Call> int faulted_status_call(fault_function function, int fd, Call call)
{
    const fault_decision decision = decide_call(function);
    act_at(function, fd, act_moment::before);
    if (decision.action == fault_action::fail) {
        errno = decision.error;
        return -1;
    }
    if (decision.action != fault_action::proceed)
        shortening_impossible();
    const int result = call();
    act_at(function, fd, act_moment::after);
    return result;
}

// Only a flush that returned 0 is noted. A failed one, chosen or real, leaves the record of
// earlier writes as it was. The act after the call has already run by the time the flush is noted.
template <typename Sync> int faulted_sync(fault_function function, int fd, Sync sync)
{
    const int result = faulted_status_call(function, fd, sync);
    if (result == 0)
        note_synced(fd);
    return result;
}

// A poll may watch several descriptors, so -1 stands in place of a single one.
template <typename Poll> int faulted_poll(Poll poll_descriptors)
{
    return faulted_status_call(fault_function::poll, -1, poll_descriptors);
}

// The part of settings that TARVO_FAULT_KEPT names, put in line mode; false
// when it names none.
bool keep_in_line_mode(termios& settings)
{
    // A string_view must not be built from a null pointer. An unset variable becomes an empty
    // part, which matches no name below, and the function returns false.
    const char* kept = std::getenv(fault_kept_variable);
    const std::string_view part = kept != nullptr ? kept : "";
    // The pointer to member lets one loop serve flags that live in different words of termios:
    // ICANON and ECHO in c_lflag, the others in c_iflag.
    struct line_mode_flag {
        std::string_view name;
        tcflag_t termios::*field;
        tcflag_t flag;
    };
    const line_mode_flag flags[] = {{"ICANON", &termios::c_lflag, ICANON},
                                    {"ECHO", &termios::c_lflag, ECHO},
                                    {"ICRNL", &termios::c_iflag, ICRNL},
                                    {"INLCR", &termios::c_iflag, INLCR},
                                    {"IGNCR", &termios::c_iflag, IGNCR}};
    for (const line_mode_flag& f : flags) {
        if (part == f.name) {
            // Only this one bit is added; all the other settings stay as the program asked for
            // them.
            settings.*f.field |= f.flag;
            return true;
        }
    }
    // Reads that may come back empty, or that wait for a pause in the input.
    if (part == "VMIN")
        settings.c_cc[VMIN] = 0;
    else if (part == "VTIME")
        settings.c_cc[VTIME] = 1;
    else
        return false;
    return true;
}

// Seeking by 0 from the current position reports the offset without moving it. Descriptors that
// are not tracked get -1 with no lseek at all, which would fail on a pipe or a terminal and change
// errno.
off_t current_offset(int fd)
{
    return is_tracked_file(fd) ? lseek(fd, 0, SEEK_CUR) : -1;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto next = next_function<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // Reading a variadic argument that the caller did not pass is undefined, so mode is fetched
    // only when the flags call for it. Otherwise 0 is handed on, and the C library ignores it.
    if (takes_mode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return faulted_open(flags, [&] { return next(path, flags, mode); });
}

// Programs built for 64-bit file offsets call this name instead of open. Both count as
// fault_function::open, so a chosen call number covers the two together.
int open64(const char* path, int flags, ...)
{
    static const auto next = next_function<int (*)(const char*, int, ...)>("open64");
    mode_t mode = 0;
    if (takes_mode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return faulted_open(flags, [&] { return next(path, flags, mode); });
}

// Fortified programs call this glibc entry when an open passes no mode. Going on to the same
// entry, not to open, keeps glibc's own check that the flags need none.
int __open_2(const char* path, int flags)
{
    static const auto next = next_function<int (*)(const char*, int)>("__open_2");
    return faulted_open(flags, [&] { return next(path, flags); });
}

int __open64_2(const char* path, int flags)
{
    static const auto next = next_function<int (*)(const char*, int)>("__open64_2");
    return faulted_open(flags, [&] { return next(path, flags); });
}

ssize_t read(int fd, void* data, size_t count)
{
    static const auto next = next_function<ssize_t (*)(int, void*, size_t)>("read");
    return faulted_read(fault_function::read, fd, count, [&](size_t part) { return next(fd, data, part); });
}

// The fortified form of read: room is the size of the destination and goes on unchanged, so glibc
// still does its check. It shares its count with read.
ssize_t __read_chk(int fd, void* data, size_t count, size_t room)
{
    static const auto next = next_function<ssize_t (*)(int, void*, size_t, size_t)>("__read_chk");
    return faulted_read(fault_function::read, fd, count, [&](size_t part) { return next(fd, data, part, room); });
}

// Counted apart from read; the 64-bit and fortified forms below share this count.
ssize_t pread(int fd, void* data, size_t count, off_t offset)
{
    static const auto next = next_function<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return faulted_read(fault_function::pread, fd, count,
                        [&](size_t part) { return next(fd, data, part, offset); });
}

ssize_t pread64(int fd, void* data, size_t count, off64_t offset)
{
    static const auto next = next_function<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return faulted_read(fault_function::pread, fd, count,
                        [&](size_t part) { return next(fd, data, part, offset); });
}

ssize_t __pread_chk(int fd, void* data, size_t count, off_t offset, size_t room)
{
    static const auto next = next_function<ssize_t (*)(int, void*, size_t, off_t, size_t)>("__pread_chk");
    return faulted_read(fault_function::pread, fd, count,
                        [&](size_t part) { return next(fd, data, part, offset, room); });
}

ssize_t __pread64_chk(int fd, void* data, size_t count, off64_t offset, size_t room)
{
    static const auto next = next_function<ssize_t (*)(int, void*, size_t, off64_t, size_t)>("__pread64_chk");
    return faulted_read(fault_function::pread, fd, count,
                        [&](size_t part) { return next(fd, data, part, offset, room); });
}

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto next = next_function<ssize_t (*)(int, const void*, size_t)>("write");
    // current_offset is evaluated before faulted_write starts, so it gives the position before
    // this write moves it.
    return faulted_write(fault_function::write, fd, current_offset(fd), data, count,
                         [&](size_t part) { return next(fd, data, part); });
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset)
{
    static const auto next = next_function<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return faulted_write(fault_function::pwrite, fd, offset, data, count,
                         [&](size_t part) { return next(fd, data, part, offset); });
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset)
{
    static const auto next = next_function<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return faulted_write(fault_function::pwrite, fd, offset, data, count,
                         [&](size_t part) { return next(fd, data, part, offset); });
}

// Linux releases the descriptor whatever close reports, EINTR included, so
// the close is done even when it is to fail: a program that closed again
// could close a descriptor opened since.
int close(int fd)
{
    static const auto next = next_function<int (*)(int)>("close");
    const fault_decision decision = decide_call(fault_function::close);
    if (decision.action != fault_action::proceed && decision.action != fault_action::fail)
        shortening_impossible();
    // Noted before the real close: as soon as that returns, another thread's open may get the same
    // number, and a later note would wipe out the new file's record.
    note_closed(fd);
    const int result = next(fd);
    if (decision.action == fault_action::fail) {
        // Set after the real close, whose own result and errno are dropped in this case.
        errno = decision.error;
        return -1;
    }
    return result;
}

// glibc declares this function as not throwing, and a definition in C++ has to agree, hence
// noexcept here and on some others. Calls such as read and close are thread cancellation points
// and are declared without it.
int fstat(int fd, struct stat* status) noexcept
{
    static const auto next = next_function<int (*)(int, struct stat*)>("fstat");
    return faulted_status_call(fault_function::fstat, fd, [&] { return next(fd, status); });
}

int fstat64(int fd, struct stat64* status) noexcept
{
    static const auto next = next_function<int (*)(int, struct stat64*)>("fstat64");
    return faulted_status_call(fault_function::fstat, fd, [&] { return next(fd, status); });
}

int fsync(int fd)
{
    static const auto next = next_function<int (*)(int)>("fsync");
    return faulted_sync(fault_function::fsync, fd, [&] { return next(fd); });
}

// Counted apart from fsync, but a success marks the descriptor as synced in the same way.
int fdatasync(int fd)
{
    static const auto next = next_function<int (*)(int)>("fdatasync");
    return faulted_sync(fault_function::fdatasync, fd, [&] { return next(fd); });
}

int tcgetattr(int fd, struct termios* settings) noexcept
{
    static const auto next = next_function<int (*)(int, struct termios*)>("tcgetattr");
    return faulted_status_call(fault_function::tcgetattr, fd, [&] { return next(fd, settings); });
}

int tcsetattr(int fd, int when, const struct termios* settings) noexcept
{
    static const auto next = next_function<int (*)(int, int, const struct termios*)>("tcsetattr");
    const fault_decision decision = decide_call(fault_function::tcsetattr);
    act_at(fault_function::tcsetattr, fd, act_moment::before);
    if (decision.action == fault_action::fail) {
        errno = decision.error;
        return -1;
    }
    // The caller's settings are const and stay untouched; a partial change is made in this copy.
    termios made = *settings;
    // POSIX lets tcsetattr report success when only some of the changes were made, and partial
    // imitates that. With ECHO named as kept and a program turning echo off, the terminal is set
    // with echo on and the call still returns 0. Partial with no known name, or any choice to
    // shorten, goes to shortening_impossible.
    if (decision.action == fault_action::partial ? !keep_in_line_mode(made) : decision.action != fault_action::proceed)
        shortening_impossible();
    const int result = next(fd, when, &made);
    act_at(fault_function::tcsetattr, fd, act_moment::after);
    return result;
}

pid_t tcgetpgrp(int fd) noexcept
{
    static const auto next = next_function<pid_t (*)(int)>("tcgetpgrp");
    return faulted_status_call(fault_function::tcgetpgrp, fd, [&] { return next(fd); });
}

// Failed, it says what a terminal whose settings cannot be read says: no
// terminal, with the error number of the failure.
int isatty(int fd) noexcept
{
    static const auto next = next_function<int (*)(int)>("isatty");
    const int result = faulted_status_call(fault_function::isatty, fd, [&] { return next(fd); });
    // The shared helper returns -1 for a chosen failure, but isatty answers only 1 or 0. The errno
    // set by the helper stays.
    return result == 1 ? 1 : 0;
}

int faccessat(int directory, const char* path, int mode, int flags) noexcept
{
    static const auto next = next_function<int (*)(int, const char*, int, int)>("faccessat");
    // Only calls with AT_EMPTY_PATH, which can ask about an open descriptor itself, are counted
    // and can fail. Ordinary path checks go straight on and do not shift the call numbers.
    if ((flags & AT_EMPTY_PATH) == 0)
        return next(directory, path, mode, flags);
    return faulted_status_call(fault_function::faccessat, -1, [&] { return next(directory, path, mode, flags); });
}

int poll(struct pollfd* descriptors, nfds_t count, int timeout)
{
    static const auto next = next_function<int (*)(struct pollfd*, nfds_t, int)>("poll");
    return faulted_poll([&] { return next(descriptors, count, timeout); });
}

// The fortified form of poll, sharing its count; room is the size of the descriptor array and is
// left for glibc to check.
int __poll_chk(struct pollfd* descriptors, nfds_t count, int timeout, size_t room)
{
    static const auto next = next_function<int (*)(struct pollfd*, nfds_t, int, size_t)>("__poll_chk");
    return faulted_poll([&] { return next(descriptors, count, timeout, room); });
}

}  // extern "C"
