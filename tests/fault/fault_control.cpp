// The fault library's state: the chosen call, the count of calls, writes and syncs, and the report at exit.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include "fault_control.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr std::size_t function_count = fault_function_names.size();

enum class fault_mode { none, fail_errno, shorten, shorten_then_fail, interrupt, one_byte, shorten_then_end, partial };
enum class fault_outcome { none, not_reached, applied, not_applicable };

// The programs are single-threaded; plain variables do.
bool armed = false;
// Indexed by fault_function and raised by decide_call. The first call makes a count 1, so a chosen
// call of 0 matches nothing.
long calls[function_count] = {};
// One past the last index means that no function was chosen; act_function uses the same mark.
std::size_t chosen_function = function_count;
long chosen_call = 0;
fault_mode chosen_mode = fault_mode::none;
int chosen_error = 0;
long follow_up_call = 0;  // the call that fails after a short one, or 0
int cut_descriptor = -1;  // the descriptor whose file ended at a short read, or -1
fault_outcome outcome = fault_outcome::none;
const char* report_path = nullptr;

// The act chosen, read from the environment once; see fault_functions.h.
enum class act_kind { none, truncate, overwrite, signal, rename };
std::size_t act_function = function_count;
long act_call = 0;
act_moment act_when = act_moment::before;
act_kind act = act_kind::none;
long long act_number = 0;  // the length, the offset or the signal
constexpr std::size_t largest_overwrite = 64;
unsigned char act_bytes[largest_overwrite];
// The two paths of a rename, each ended by a 0 byte.
constexpr std::size_t longest_rename_path = 1024;
char rename_from[longest_rename_path];
char rename_to[longest_rename_path];
std::size_t act_byte_count = 0;
fault_outcome act_outcome = fault_outcome::none;

// Descriptors of regular files the program opened, and whether they hold
// written data that no fsync has reached yet. Higher ones are not followed.
constexpr int followed_descriptors = 1024;
bool tracked[followed_descriptors] = {};
bool unsynced[followed_descriptors] = {};
long unsynced_releases = 0;  // closes (and exits) that left written data unsynced

// The first writes the program asked for on a file: where and what, so that
// a test can tell a block half written from one written whole, and the old
// bytes put back or written first from the new ones.
// Enough for a block written one byte at a time, old bytes and new.
constexpr std::size_t kept_write_bytes = 16;
constexpr std::size_t kept_writes = 40;
// size is cut to the bytes kept, so a write longer than 16 bytes is reported by its first 16 only.
struct asked_write {
    off_t offset;
    std::size_t size;
    unsigned char bytes[kept_write_bytes];
};
asked_write first_writes[kept_writes];
std::size_t first_write_count = 0;

// The error used when the test names none: a full disk for calls that write or flush, EIO for most
// of the rest.
int default_error(fault_function function)
{
    switch (function) {
    case fault_function::pwrite:
    case fault_function::write:
    case fault_function::fsync:
    case fault_function::fdatasync:
    case fault_function::fflush:
    case fault_function::fclose:
    case fault_function::output:
        return ENOSPC;
    case fault_function::poll:
        return ENOMEM;
    default:
        return EIO;
    }
}

// A missing or unknown name means a plain failure with an error number.
fault_mode mode_named(const char* name)
{
    if (name == nullptr)
        return fault_mode::fail_errno;
    const std::string_view mode = name;
    if (mode == mode_short)
        return fault_mode::shorten;
    if (mode == mode_short_then_errno)
        return fault_mode::shorten_then_fail;
    if (mode == mode_eintr)
        return fault_mode::interrupt;
    if (mode == mode_one_byte)
        return fault_mode::one_byte;
    if (mode == mode_short_then_eof)
        return fault_mode::shorten_then_end;
    if (mode == mode_partial)
        return fault_mode::partial;
    return fault_mode::fail_errno;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// truncate:LENGTH, overwrite:OFFSET:HEX or signal:NUMBER.
void choose_act(const char* text)
{
    // A text without a colon, or with an unknown name, leaves act at none, and then no act is
    // armed.
    const std::string_view what = text;
    const std::size_t colon = what.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string_view name = what.substr(0, colon);
    char* rest = nullptr;
    // Read before the name is looked at; a rename makes no use of it. For overwrite:128:4a00 the
    // number is 128 and rest stops at the second colon, where the hex digits begin.
    act_number = std::strtoll(text + colon + 1, &rest, 10);
    if (name == "rename") {
        const std::string_view paths = what.substr(colon + 1);
        // The first colon parts the two paths, so FROM cannot contain one but TO can. In /a:/b
        // between is 2, and TO has 5 - 2 - 1 = 2 characters.
        const std::size_t between = paths.find(':');
        if (between == std::string_view::npos || between >= longest_rename_path ||
            paths.size() - between - 1 >= longest_rename_path)
            return;
        // copy adds no 0 byte. The arrays start zeroed and a path is at most 1023 characters long,
        // so the last byte stays 0 and ends it.
        paths.copy(rename_from, between);
        paths.copy(rename_to, paths.size() - between - 1, between + 1);
        act = act_kind::rename;
    } else if (name == "truncate") {
        act = act_kind::truncate;
    } else if (name == "signal") {
        act = act_kind::signal;
    } else if (name == "overwrite" && *rest == ':') {
        // Takes two digits a time, so 4a gives 4 * 16 + 10 = 74. A lone last digit is dropped, and
        // bytes past the 64th are ignored.
        for (const char* hex = rest + 1; hex[0] != '\0' && hex[1] != '\0' && act_byte_count < largest_overwrite;
             hex += 2)
            act_bytes[act_byte_count++] = static_cast<unsigned char>(hex_digit(hex[0]) * 16 + hex_digit(hex[1]));
        act = act_kind::overwrite;
    }
}

void arm_act_from_environment()
{
    const char* function = std::getenv(act_function_variable);
    const char* text = std::getenv(act_variable);
    for (std::size_t i = 0; function != nullptr && i < function_count; ++i)
        if (fault_function_names[i] == function)
            act_function = i;
    if (act_function == function_count || text == nullptr)
        return;
    const char* call = std::getenv(act_call_variable);
    const char* when = std::getenv(act_when_variable);
    act_call = call != nullptr ? std::strtol(call, nullptr, 10) : 1;
    act_when = when != nullptr && std::string_view(when) == "after" ? act_moment::after : act_moment::before;
    choose_act(text);
    // Only an act that was fully understood becomes not-reached. Otherwise the outcome stays none,
    // the report has no act line and act_at does nothing.
    if (act != act_kind::none)
        act_outcome = fault_outcome::not_reached;
}

void arm_from_environment()
{
    // The act is independent of the fault: a run may have either, both or neither, and calls are
    // counted in all cases.
    arm_act_from_environment();
    report_path = std::getenv(fault_report_variable);
    const char* function = std::getenv(fault_function_variable);
    const char* call = std::getenv(fault_call_variable);
    for (std::size_t i = 0; function != nullptr && i < function_count; ++i)
        if (fault_function_names[i] == function)
            chosen_function = i;
    if (chosen_function < function_count) {
        chosen_call = call != nullptr ? std::strtol(call, nullptr, 10) : 1;
        chosen_mode = mode_named(std::getenv(fault_mode_variable));
        const char* error = std::getenv(fault_errno_variable);
        chosen_error = error != nullptr ? static_cast<int>(std::strtol(error, nullptr, 10))
                                        : default_error(static_cast<fault_function>(chosen_function));
        outcome = fault_outcome::not_reached;
    }
    // Set last, once all choices are in place, because decide_call, act_at and write_report do
    // nothing until it is true.
    armed = true;
}

using main_function = int (*)(int, char**, char**);
main_function program_main = nullptr;

// Runs in the place of the program's main, which __libc_start_main left in program_main. Arming
// here, just before the real main, keeps start-up calls out of the counts.
int main_with_faults(int argc, char** argv, char** envp)
{
    arm_from_environment();
    if (chosen_function == static_cast<std::size_t>(fault_function::output))
        divert_standard_output();
    return program_main(argc, argv, envp);
}

// The report is written with system calls alone: stdio may be the very thing
// that failed, and its buffers are the program's.
struct report_text {
    // Large enough for the fullest report: 20 call lines of at most 35 characters, 40 write lines
    // of at most 60 and a few short lines come to under 3300.
    char text[4096];
    std::size_t length = 0;
};

// Characters that no longer fit are dropped, so a report that is too long is cut rather than
// written past the buffer.
void add(report_text& report, std::string_view text)
{
    for (const char c : text)
        if (report.length < sizeof report.text)
            report.text[report.length++] = c;
}

void add_number(report_text& report, long long number)
{
    if (number < 0) {
        add(report, "-");
        number = -number;
    }
    char digits[24];
    int count = 0;
    // Digits come out last first and are added in reverse: 120 is stored as 0, 2, 1. The loop runs
    // at least once so that 0 gives a digit.
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0)
        add(report, std::string_view(&digits[--count], 1));
}

void add_hex(report_text& report, const unsigned char* bytes, std::size_t size)
{
    constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
        const char pair[2] = {hex[bytes[i] >> 4], hex[bytes[i] & 0x0F]};
        add(report, std::string_view(pair, 2));
    }
}

// Any failure here is silent: a file that cannot be opened leaves no report, and a failed write
// leaves a short one.
void write_report_file(const report_text& report, const char* path)
{
    const long fd = syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from where the last one stopped.
    while (done < report.length) {
        const long put = syscall(SYS_write, fd, report.text + done, report.length - done);
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    syscall(SYS_close, fd);
}

const char* outcome_name()
{
    switch (outcome) {
    case fault_outcome::not_reached:
        return "not-reached";
    case fault_outcome::applied:
        return "applied";
    case fault_outcome::not_applicable:
        return "not-applicable";
    default:
        return "none";
    }
}

// A destructor of the library runs after the program's own exit handlers and
// destructors, so their calls are counted too.
__attribute__((destructor)) void write_report()
{
    // Without a report path, or if main was never reached, nothing is written.
    if (!armed || report_path == nullptr)
        return;
    // Descriptors still open at exit were not seen by note_closed, so their unsynced data is added
    // here.
    for (int fd = 0; fd < followed_descriptors; ++fd)
        if (unsynced[fd])
            ++unsynced_releases;
    report_text report{};
    for (std::size_t i = 0; i < function_count; ++i) {
        add(report, "call ");
        add(report, fault_function_names[i]);
        add(report, " ");
        add_number(report, calls[i]);
        add(report, "\n");
    }
    add(report, "fault ");
    add(report, outcome_name());
    // The line appears only if an act was armed. An act that was tried but failed also reads as
    // not-reached.
    if (act_outcome != fault_outcome::none) {
        add(report, "\nact ");
        add(report, act_outcome == fault_outcome::applied ? "applied" : "not-reached");
    }
    add(report, "\nunsynced ");
    add_number(report, unsynced_releases);
    add(report, "\n");
    // Writes appear in the order they were asked for: the bytes 4a 00 at offset 128 give "write
    // 128 4a00".
    for (std::size_t i = 0; i < first_write_count; ++i) {
        add(report, "write ");
        add_number(report, first_writes[i].offset);
        add(report, " ");
        add_hex(report, first_writes[i].bytes, first_writes[i].size);
        add(report, "\n");
    }
    write_report_file(report, report_path);
}

// Guards each index into tracked and unsynced; a failed open's -1 is turned away here too.
bool followed(int fd)
{
    return fd >= 0 && fd < followed_descriptors;
}

}  // namespace

// Standing in for the C library's start-up routine is what lets the library
// tell the program's calls from those made before its main.
extern "C" int __libc_start_main(main_function main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtld_fini)(), void* stack_end)
{
    using start_function = int (*)(main_function, int, char**, void (*)(), void (*)(), void (*)(), void*);
    const auto next = reinterpret_cast<start_function>(dlsym(RTLD_NEXT, "__libc_start_main"));
    // Must be set before next is called, since next runs main_with_faults, which calls through
    // this pointer.
    program_main = main;
    return next(main_with_faults, argc, argv, init, fini, rtld_fini, stack_end);
}

fault_decision decide_call(fault_function function)
{
    if (!armed)
        return {};
    const auto index = static_cast<std::size_t>(function);
    // Counts every function, chosen or not, because the report lists them all and act_at compares
    // its own chosen call with this number.
    const long call = ++calls[index];
    if (index != chosen_function)
        return {};
    if (call == chosen_call) {
        // Provisional for the shortening ways: shortening_impossible changes it to not-applicable
        // if the call turns out to have nothing to cut.
        outcome = fault_outcome::applied;
        switch (chosen_mode) {
        case fault_mode::fail_errno:
            return {fault_action::fail, chosen_error};
        case fault_mode::interrupt:
            return {fault_action::fail, EINTR};
        case fault_mode::shorten_then_fail:
            // With call 3 chosen, call 3 is cut short and call 4 fails with chosen_error; call 5
            // goes through again.
            follow_up_call = call + 1;
            return {fault_action::shorten, 0};
        case fault_mode::shorten:
            return {fault_action::shorten, 0};
        case fault_mode::shorten_then_end:
            return {fault_action::shorten_then_end, 0};
        case fault_mode::one_byte:
            return {fault_action::one_byte, 0};
        case fault_mode::partial:
            return {fault_action::partial, 0};
        case fault_mode::none:
            break;
        }
    }
    if (follow_up_call != 0 && call == follow_up_call)
        return {fault_action::fail, chosen_error};
    // Unlike the other ways this one lasts: with call 3 chosen, calls 3, 4, 5 and so on each move
    // one byte at most.
    if (chosen_mode == fault_mode::one_byte && chosen_call > 0 && call > chosen_call)
        return {fault_action::one_byte, 0};
    return {};
}

// Opens the file behind fd anew for writing, as another program would open
// it; the program's own descriptor may be open for reading only.
long open_for_writing(int fd)
{
    // The prefix has 14 characters and a descriptor at most 10 digits, so 32 bytes hold both and
    // the ending 0.
    char path[32] = "/proc/self/fd/";
    std::size_t length = std::strlen(path);
    char digits[12];
    int count = 0;
    // The test on count lets descriptor 0 give one digit. The digits are stored last first and
    // copied back in reverse, so 12 ends the path with 12.
    for (int n = fd; count == 0 || n > 0; n /= 10)
        digits[count++] = static_cast<char>('0' + n % 10);
    while (count > 0)
        path[length++] = digits[--count];
    path[length] = '\0';
    return syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CLOEXEC);
}

// System calls alone, so that the act is neither counted nor faulted.
void act_at(fault_function function, int fd, act_moment moment)
{
    // Relies on decide_call having counted this call already. Both moments compare the same count,
    // and an act once applied is not done again.
    const auto index = static_cast<std::size_t>(function);
    if (!armed || index != act_function || moment != act_when || calls[index] != act_call ||
        act_outcome != fault_outcome::not_reached)
        return;
    // The program may be about to read the errno of the call just made, so an act must leave it as
    // it was.
    const int saved_errno = errno;
    if (act == act_kind::rename) {
#ifdef SYS_renameat
        const long done = syscall(SYS_renameat, AT_FDCWD, rename_from, AT_FDCWD, rename_to);
#else
        // Some architectures have no renameat call; with flags 0 renameat2 does the same.
        const long done = syscall(SYS_renameat2, AT_FDCWD, rename_from, AT_FDCWD, rename_to, 0);
#endif
        if (done == 0)
            act_outcome = fault_outcome::applied;
        errno = saved_errno;
        return;
    }
    if (act == act_kind::signal) {
        // Recorded before the signal goes out: a handler may end the program before kill returns,
        // and the report written at exit must already say applied.
        act_outcome = fault_outcome::applied;
        syscall(SYS_kill, syscall(SYS_getpid), static_cast<int>(act_number));
        errno = saved_errno;
        return;
    }
    // The file gets a descriptor of its own, so the position and flags of the program's are left
    // alone. If it cannot be opened, the act stays not-reached.
    const long file = open_for_writing(fd);
    if (file >= 0) {
        const long done = act == act_kind::truncate
                              ? syscall(SYS_ftruncate, file, static_cast<off_t>(act_number))
                              : syscall(SYS_pwrite64, file, act_bytes, act_byte_count, static_cast<off_t>(act_number));
        // ftruncate gives 0 and pwrite a byte count on success, so anything not negative counts as
        // done.
        if (done >= 0)
            act_outcome = fault_outcome::applied;
        syscall(SYS_close, file);
    }
    errno = saved_errno;
}

// Undoes what decide_call noted in advance. Clearing the follow-up matters for short-then-errno:
// if the chosen call could not be cut, the next one must not fail either.
void shortening_impossible()
{
    outcome = fault_outcome::not_applicable;
    follow_up_call = 0;
}

std::size_t part_to_move(const fault_decision& decision, std::size_t count)
{
    switch (decision.action) {
    case fault_action::shorten:
    case fault_action::shorten_then_end:
        // Half, rounded down: 14 bytes become 7 and 5 become 2. One byte cannot be halved without
        // moving nothing, which could pass for an end of file.
        if (count >= 2)
            return count / 2;
        break;
    case fault_action::one_byte:
        // A request for one byte or none goes through as it is and still counts as applied.
        return count < 1 ? count : 1;
    case fault_action::proceed:
        return count;
    default:
        break;
    }
    // Reached by a count under 2, and by partial, which has no meaning for a call that moves data.
    shortening_impossible();
    return count;
}

void note_cut_short(int fd)
{
    // Only one descriptor is remembered, which is enough because a run cuts one call short.
    cut_descriptor = fd;
}

bool past_cut_end(int fd)
{
    // The first test keeps a call on descriptor -1 from matching the -1 that means no file was
    // cut.
    return fd >= 0 && fd == cut_descriptor;
}

void note_opened(int fd, int flags)
{
    if (!followed(fd))
        return;
    struct stat status {
    };
    using fstat_function = int (*)(int, struct stat*);
    // Looked up past this library, so that its own question is neither counted nor failed as one
    // of the program's calls.
    static const auto real_fstat = reinterpret_cast<fstat_function>(dlsym(RTLD_NEXT, "fstat"));
    // Data written through O_SYNC or O_DSYNC is on the disk when the write returns.
    tracked[fd] =
        real_fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && (flags & (O_SYNC | O_DSYNC)) == 0;
    // Descriptor numbers are reused, so a mark left from an earlier file must not pass to this
    // one.
    unsynced[fd] = false;
}

bool is_tracked_file(int fd)
{
    return followed(fd) && tracked[fd];
}

// Keeps what was asked for even when the call failed or moved less, since a test needs the bytes
// the program meant to write. Only a result above 0 leaves data to sync.
void note_written(int fd, off_t offset, const void* data, std::size_t requested, ssize_t result)
{
    if (!is_tracked_file(fd))
        return;
    // Once 40 writes are kept, later ones are no longer listed but still mark the descriptor
    // unsynced.
    if (first_write_count < kept_writes) {
        asked_write& kept = first_writes[first_write_count++];
        kept.offset = offset;
        kept.size = requested < kept_write_bytes ? requested : kept_write_bytes;
        std::memcpy(kept.bytes, data, kept.size);
    }
    if (result > 0)
        unsynced[fd] = true;
}

// Gets no result to look at, so it is to be called only after a sync that succeeded.
void note_synced(int fd)
{
    if (followed(fd))
        unsynced[fd] = false;
}

void note_closed(int fd)
{
    // The next file opened may get the same number and must not find its end at once.
    if (fd == cut_descriptor)
        cut_descriptor = -1;
    if (!followed(fd))
        return;
    // Has to come before the mark is cleared, or the data left unsynced would go uncounted.
    if (unsynced[fd])
        ++unsynced_releases;
    tracked[fd] = false;
    unsynced[fd] = false;
}
