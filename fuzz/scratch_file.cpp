// The one real file a harness hands to the programs' own open paths, rewritten for every input.
#include "scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One record is built whole by made_scratch and taken apart by remove_scratch; path is always
// folder plus "/input".
struct scratch {
    std::string folder;
    std::string path;
    int descriptor = -1;  // held open for the whole run, to rewrite and read back the file
};

// Takes the first base in which mkdtemp succeeds; an unset or empty TMPDIR is skipped, and a base
// that refuses the folder gives way to the next. mkdtemp replaces the X's in the string itself, so
// the string returned already holds the real name.
std::string made_folder()
{
    const char* tmpdir = std::getenv("TMPDIR");
    for (const char* base : {tmpdir, "/dev/shm", "/tmp"}) {
        if (base == nullptr || *base == '\0')
            continue;
        std::string folder = std::string(base) + "/tarvo-fuzz-XXXXXX";
        if (mkdtemp(folder.data()) != nullptr)
            return folder;
    }
    std::perror("no folder for the scratch file");
    std::abort();
}

scratch made_scratch()
{
    scratch made;
    made.folder = made_folder();
    made.path = made.folder + "/input";
    made.descriptor = open(made.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made.descriptor < 0) {
        std::perror(made.path.c_str());
        std::abort();
    }
    return made;
}

// Declared ahead because remove_scratch calls it, while its own body registers remove_scratch.
scratch& the_scratch();

void remove_scratch()
{
    const scratch& s = the_scratch();
    close(s.descriptor);
    // The file goes before its folder, since rmdir removes only an empty one.
    unlink(s.path.c_str());
    rmdir(s.folder.c_str());
}

scratch& the_scratch()
{
    static scratch made = made_scratch();
    // Registered once the folder is made, so it runs before the strings that
    // name it are destroyed.
    static const bool removed_at_exit = std::atexit(remove_scratch) == 0;
    (void)removed_at_exit;
    return made;
}

bool same_time(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

const std::string& scratch_path()
{
    return the_scratch().path;
}

scratch_status fill_scratch_file(std::span<const std::uint8_t> bytes)
{
    const int file = the_scratch().descriptor;
    // Setting the length first drops the tail of a longer earlier input: after 100 bytes, an input
    // of 10 leaves a file of 10.
    if (ftruncate(file, static_cast<off_t>(bytes.size())) != 0)
        std::abort();
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Writing at explicit offsets leaves the descriptor's own position alone, so no input
        // needs a seek first.
        const ssize_t put = pwrite(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also stops the run, as the loop would otherwise never advance.
        if (put <= 0)
            std::abort();
        done += static_cast<std::size_t>(put);
    }
    return scratch_file_status();
}

scratch_status scratch_file_status()
{
    struct stat status{};
    if (fstat(the_scratch().descriptor, &status) != 0)
        std::abort();
    return {status.st_size, status.st_mtim, status.st_ctim, status.st_atim};
}

bool same_length_and_times(const scratch_status& a, const scratch_status& b, bool with_access_time)
{
    return a.size == b.size && same_time(a.modified, b.modified) && same_time(a.changed, b.changed) &&
           (!with_access_time || same_time(a.accessed, b.accessed));
}

namespace {

// The first size bytes of the file, read back.
std::span<const std::uint8_t> scratch_bytes(std::size_t size)
{
    // Every call shares this buffer, so a span returned earlier must not be used after the next
    // call.
    static std::vector<std::uint8_t> bytes;
    bytes.resize(size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(the_scratch().descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero here means the file ended before size bytes were read.
        if (got <= 0)
            std::abort();
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace

bool scratch_file_untouched(std::span<const std::uint8_t> bytes, const scratch_status& filled)
{
#ifdef O_NOATIME
    const bool with_access_time = true;
#else
    const bool with_access_time = false;
#endif
    // The status first: reading the bytes back moves the access time. The
    // length is then the one filled in.
    if (!same_length_and_times(filled, scratch_file_status(), with_access_time))
        return false;
    const std::span<const std::uint8_t> now = scratch_bytes(static_cast<std::size_t>(filled.size));
    // Given both ends of both ranges, std::equal also returns false when their lengths differ.
    return std::equal(now.begin(), now.end(), bytes.begin(), bytes.end());
}

std::span<const std::uint8_t> scratch_file_bytes()
{
    return scratch_bytes(static_cast<std::size_t>(scratch_file_status().size));
}

int lowest_free_descriptor()
{
    // Duplicating from 0 upwards yields the lowest free number: with 0 to 4 open, it gives 5. The
    // scratch file is opened before the probe, so its own descriptor is already counted.
    const int probe = fcntl(the_scratch().descriptor, F_DUPFD_CLOEXEC, 0);
    if (probe < 0)
        std::abort();
    close(probe);
    return probe;
}

bool descriptor_free(int descriptor)
{
    // EBADF is what tells a closed number from any other failure of the call.
    return fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}
