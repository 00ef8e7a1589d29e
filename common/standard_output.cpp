// Standard output held to having been written, in the C library alone: bindlist links it too.
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Why the first failed write to standard output failed, or 0.
int output_error = 0;

}  // namespace

bool output_failed()
{
    // The failed write is the last call that set errno: writes that succeed
    // after it leave errno alone.
    if (output_error == 0 && std::ferror(stdout))
        output_error = errno != 0 ? errno : EIO;
    return output_error != 0;
}

bool output_flushed_whole()
{
    if (output_error != 0)
        return false;
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    // A failure inside an earlier printf may have left nothing to retry, and
    // errno unset: the cause is then unknown.
    output_error = errno != 0 ? errno : EIO;
    return false;
}

void report_output_failure(const char* tool)
{
    std::fprintf(stderr, "%s: standard output: %s\n", tool, std::strerror(output_error));
}
