// A preloaded read that, given a '!' from a terminal, recurses until the stack runs out, as a runaway recursion would.
// The very function that fortified headers wrap inline is defined here.
#undef _FORTIFY_SOURCE
#include <climits>
#include <cstddef>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Read at run time, so that the compiler can neither see the descent end
// nor turn it into a loop.
volatile int deepest = INT_MAX;

__attribute__((noinline)) int descend(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= deepest)
        return frame[0];
    return descend(depth + 1) + frame[0];
}

void descend_on_trigger(int fd, const void* data, ssize_t got)
{
    if (got == 1 && *static_cast<const char*>(data) == '!' && isatty(fd) == 1)
        descend(0);
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* data, size_t count)
{
    static const auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    const ssize_t got = next(fd, data, count);
    descend_on_trigger(fd, data, got);
    return got;
}

ssize_t __read_chk(int fd, void* data, size_t count, size_t room)
{
    static const auto next =
        reinterpret_cast<ssize_t (*)(int, void*, size_t, size_t)>(dlsym(RTLD_NEXT, "__read_chk"));
    const ssize_t got = next(fd, data, count, room);
    descend_on_trigger(fd, data, got);
    return got;
}

}  // extern "C"
