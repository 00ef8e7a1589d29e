// optctl under address space limits: around the least it can start in it may fail to start or fail quietly, never abort, and a huge value line takes no more memory than a short one.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "executable_bytes.h"
#include "scripted_run.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// run_program has no address space limit of its own; prlimit sets one for
// the program it starts, as a user's prlimit --as would.
program_result run_limited(const temp_dir& dir, long kib)
{
    program_run run;
    run.args = {"--as=" + std::to_string(kib * 1024), OPTCTL_PATH, "tq.exe"};
    run.input = "\r";
    run.working_directory = dir.path().string();
    return run_program(PRLIMIT_PATH, run);
}

// Where the least is differs from machine to machine with the libraries'
// sizes, so the limits step through a range wide enough to hold it.
TEST(AddressSpaceLimit, OptctlNeverAbortsOnMemoryItCannotGet)
{
    if (std::string(PRLIMIT_PATH).empty())
        GTEST_SKIP() << "prlimit is needed to limit the address space";
    temp_dir dir;
    dir.write("tq.exe", executable_bytes(80000, 70000));
    int started = 0, saved = 0;
    for (long kib = 3072; kib <= 12288; kib += 16) {
        SCOPED_TRACE(kib);
        const program_result result = run_limited(dir, kib);
        EXPECT_NE(result.signal, SIGABRT);
        EXPECT_EQ(result.err.find("terminate called"), std::string::npos) << result.err;
        if (result.out.find("Tarvo Options Control Utility") != std::string::npos)
            ++started;
        if (result.exit_status == 1)
            ++saved;
    }
    // Not a range in which it never started, nor one in which it never ran short.
    EXPECT_GT(started, 0);
    EXPECT_GT(saved, 0);
}

// A value line of 10 MB without a line end, under an address space limit
// that a copy of it would break: the memory a line takes does not grow with it.
TEST(AddressSpaceLimit, AHugeValueLineTakesNoMoreMemory)
{
    if (std::string(PRLIMIT_PATH).empty())
        GTEST_SKIP() << "prlimit is needed to limit the address space";
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const std::string input = "b3\na4" + std::string(10'000'000, '8') + "\n\r";
    const program_result result =
        run_program(PRLIMIT_PATH, {{"--as=" + std::to_string(16 << 20), OPTCTL_PATH, target}, input, {}, -1});
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('B') + menu(shown_with(1, 3072)) + prompt('A') +
                              menu(shown_with(1, 3072)));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 1);
    std::string expected = bytes;
    place_block(expected, marker_at, with_word(1, 3072));
    EXPECT_EQ(read_file(target), expected);
}

}  // namespace
