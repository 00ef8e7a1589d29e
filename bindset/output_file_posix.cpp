// Writing compile's output on POSIX: a new file beside OUTPUT, synced, read back and checked, then renamed over it.
#include "output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "standard_descriptors.h"

namespace {

// Longer than any name the system would open, so that a name that does not
// fit is refused for its length by the system's own rule, not cut short.
constexpr std::size_t longest_name = 8192;
// As the system itself gives up on a chain of links.
constexpr int most_links_followed = 40;
// The new file's name holds as much of OUTPUT's own as leaves it within the
// 255 bytes a name in a folder may have.
constexpr std::size_t longest_name_kept = 200;
constexpr int most_names_tried = 100;
// Written in pieces no system refuses as too large for one write.
constexpr std::size_t largest_write = std::size_t{1} << 30;

// What the handlers of the ending signals need, where they may call nothing
// that allocates or takes a lock: the new file's name and whether it exists.
char new_file_name[longest_name + 64];
volatile std::sig_atomic_t new_file_exists = 0;

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int ending_signal_count = 3;

// Removes the new file and ends the program by the signal that came, as it
// would have ended without this handler.
void remove_new_file_and_end(int signal_number)
{
    if (new_file_exists != 0)
        unlink(new_file_name);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    // Blocked while the handler runs, the signal comes again once it returns.
    raise(signal_number);
}

// The handlers the program had before the write, given back after it.
struct held_signals {
    struct sigaction ending_before[ending_signal_count];
    bool ending_taken[ending_signal_count];
    struct sigaction file_size_before;
    sigset_t mask_before;
};

sigset_t ending_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_signals)
        sigaddset(&set, signal_number);
    return set;
}

// Leaves the ending signals blocked; the caller unblocks them once the new
// file's name is known to the handler, so that none comes in between.
void take_signals(held_signals& held)
{
    const sigset_t ending = ending_signal_set();
    sigprocmask(SIG_BLOCK, &ending, &held.mask_before);
    for (int i = 0; i < ending_signal_count; ++i) {
        held.ending_taken[i] = false;
        if (sigaction(ending_signals[i], nullptr, &held.ending_before[i]) != 0)
            continue;
        // A signal the user had ignored (nohup, or a job started with &) is
        // left ignored: it must not end the program now.
        if ((held.ending_before[i].sa_flags & SA_SIGINFO) == 0 && held.ending_before[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction removal {};
        removal.sa_handler = remove_new_file_and_end;
        removal.sa_mask = ending;
        held.ending_taken[i] = sigaction(ending_signals[i], &removal, nullptr) == 0;
    }
    // Ignored, a file size limit fails the write with EFBIG instead of
    // ending the program with the new file left behind.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &held.file_size_before);
}

void block_ending_signals()
{
    const sigset_t ending = ending_signal_set();
    sigprocmask(SIG_BLOCK, &ending, nullptr);
}

void unblock_ending_signals(const held_signals& held)
{
    sigprocmask(SIG_SETMASK, &held.mask_before, nullptr);
}

// Called with the ending signals blocked; one that came meanwhile then meets
// the handler the program had.
void give_back_signals(const held_signals& held)
{
    sigaction(SIGXFSZ, &held.file_size_before, nullptr);
    for (int i = 0; i < ending_signal_count; ++i)
        if (held.ending_taken[i])
            sigaction(ending_signals[i], &held.ending_before[i], nullptr);
    unblock_ending_signals(held);
}

std::string reason_of(int error_number)
{
    return std::strerror(error_number);
}

// Why a file of this kind is not replaced, or "" for a stored file.
std::string refusal_of(mode_t mode)
{
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a file";
}

// Where a name ends its folder's part: the folder with its "/", or "" for a
// name in the working folder.
std::string folder_part(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// What OUTPUT leads to at the end of its links, and its status when it
// exists. Gives "" or why not.
std::string follow_links(const char* path, std::string& target, bool& exists, struct stat& status)
{
    target = path;
    for (int followed = 0;; ++followed) {
        if (target.empty())
            return reason_of(ENOENT);
        if (target.size() > longest_name)
            return reason_of(ENAMETOOLONG);
        if (lstat(target.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return reason_of(errno);
            exists = false;
            // A name ending in "/" can only be a folder's.
            return target.back() == '/' ? "is a folder, not a file" : "";
        }
        exists = true;
        if (!S_ISLNK(status.st_mode))
            return refusal_of(status.st_mode);
        if (followed == most_links_followed)
            return reason_of(ELOOP);
        char link[longest_name];
        const ssize_t length = readlink(target.c_str(), link, sizeof link);
        if (length < 0)
            return reason_of(errno);
        if (static_cast<std::size_t>(length) == sizeof link)
            return reason_of(ENAMETOOLONG);
        const std::string leads_to(link, static_cast<std::size_t>(length));
        target = leads_to.starts_with('/') ? leads_to : folder_part(target) + leads_to;
    }
}

// Six letters or digits, different for each call and each process.
std::string unique_suffix()
{
    static std::uint64_t state = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    state += 0x9E3779B97F4A7C15u ^ (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^
             static_cast<std::uint64_t>(now.tv_sec) ^ (static_cast<std::uint64_t>(getpid()) << 40);
    std::uint64_t mixed = state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
    mixed ^= mixed >> 31;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += letters[mixed % 62];
        mixed /= 62;
    }
    return suffix;
}

// Creates the new file beside target under a name no other file has, and
// records that name for the handlers. Gives the descriptor, or -1 with
// errno set. An existing target's bits are given to the file before any
// byte is in it; a new target's are what a plain open would have given.
int create_new_file(const std::string& target, bool target_exists)
{
    const std::string folder = folder_part(target);
    const std::string name = target.substr(folder.size()).substr(0, longest_name_kept);
    const mode_t creation_mode = target_exists ? S_IRUSR | S_IWUSR : 0666;
    for (int tried = 0; tried < most_names_tried; ++tried) {
        const std::string new_name = folder + "." + name + ".bindset-" + unique_suffix();
        if (new_name.size() >= sizeof new_file_name) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(new_file_name, new_name.c_str(), new_name.size() + 1);
        const int descriptor = open(new_file_name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, creation_mode);
        if (descriptor >= 0) {
            new_file_exists = 1;
            return above_standard_descriptors(descriptor);
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// The existing target's owner where the user may give files away (the
// superuser may, anyone else gets EPERM and owns the file himself, as with
// any file written anew), then its permission bits.
std::string keep_owner_and_bits(int descriptor, const struct stat& old)
{
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
        errno != EPERM)
        return reason_of(errno);
    if (fchmod(descriptor, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != 0)
        return reason_of(errno);
    return "";
}

std::string write_all(int descriptor, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const std::size_t piece = std::min(bytes.size() - written, largest_write);
        const ssize_t count = write(descriptor, bytes.data() + written, piece);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return reason_of(errno);
        // Nothing written and no error: no room, as far as the caller can tell.
        if (count == 0)
            return reason_of(ENOSPC);
        written += static_cast<std::size_t>(count);
    }
    return "";
}

std::string sync_file(int descriptor)
{
    while (fsync(descriptor) != 0)
        if (errno != EINTR)
            return reason_of(errno);
    return "";
}

// The whole file as it now reads, one byte past what was written at most,
// so that a longer file is told apart.
std::string read_back_whole(int descriptor, std::size_t written_size, std::vector<std::uint8_t>& read_back)
{
    read_back.assign(written_size + 1, 0);
    std::size_t got = 0;
    while (got < read_back.size()) {
        const ssize_t count =
            pread(descriptor, read_back.data() + got, read_back.size() - got, static_cast<off_t>(got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return reason_of(errno);
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    read_back.resize(got);
    return "";
}

// Fills the new file and finds it sound; the caller renames or removes it.
std::string fill_new_file(int descriptor, const struct stat* old, std::span<const std::uint8_t> bytes,
                          read_back_check check, const void* context)
{
    std::string reason = old != nullptr ? keep_owner_and_bits(descriptor, *old) : "";
    if (reason.empty())
        reason = write_all(descriptor, bytes);
    if (reason.empty())
        reason = sync_file(descriptor);
    std::vector<std::uint8_t> read_back;
    if (reason.empty())
        reason = read_back_whole(descriptor, bytes.size(), read_back);
    if (reason.empty() && !std::equal(read_back.begin(), read_back.end(), bytes.begin(), bytes.end()))
        reason = "the new file read back differs from what was written";
    if (reason.empty() && check != nullptr)
        reason = check(read_back, context);
    return reason;
}

// The rename is on disk only once the folder that holds the names is.
// Some file systems cannot sync a folder, and say so; that loses nothing.
std::string sync_folder(const std::string& target)
{
    const std::string folder = folder_part(target);
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return "";
    std::string reason;
    while (fsync(descriptor) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EINVAL && errno != ENOTSUP && errno != EROFS && errno != EBADF)
            reason = "written, but its folder could not be synced: " + reason_of(errno);
        break;
    }
    close(descriptor);
    return reason;
}

}  // namespace

std::string write_output_file(const char* path, std::span<const std::uint8_t> bytes, read_back_check check,
                              const void* context)
{
    std::string target;
    bool exists = false;
    struct stat old {};
    std::string reason = follow_links(path, target, exists, old);
    if (!reason.empty())
        return reason;

    held_signals held{};
    take_signals(held);
    const int descriptor = create_new_file(target, exists);
    if (descriptor < 0) {
        reason = reason_of(errno);
        if (new_file_exists != 0)
            unlink(new_file_name);
        new_file_exists = 0;
        give_back_signals(held);
        return reason;
    }
    unblock_ending_signals(held);

    reason = fill_new_file(descriptor, exists ? &old : nullptr, bytes, check, context);
    if (close(descriptor) != 0 && reason.empty() && errno != EINTR)
        reason = reason_of(errno);

    block_ending_signals();
    if (reason.empty() && rename(new_file_name, target.c_str()) != 0)
        reason = reason_of(errno);
    if (!reason.empty())
        unlink(new_file_name);
    new_file_exists = 0;
    give_back_signals(held);
    return reason.empty() ? sync_folder(target) : reason;
}
