// What optctl writes to standard output, held to having reached it: a menu nobody could see must choose nothing.
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Why the first failed write to standard output failed, or 0.
int output_error = 0;

}  // namespace

bool output_reached()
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

void report_output_failure()
{
    std::fprintf(stderr, "optctl: standard output: %s\n", std::strerror(output_error));
}
