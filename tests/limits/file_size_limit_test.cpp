// Both programs under a file size limit, SIGXFSZ at its default as a shell leaves it: each write past it fails, none kills.
#include <gtest/gtest.h>

#include "executable_bytes.h"
#include "expected_output.h"
#include "key_set_writer.h"
#include "option_block.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t marker_at = 70000;
constexpr std::size_t block_at = marker_at + option_marker.size();
constexpr std::array<std::int16_t, 5> shown_at_start = {2048, 5120, 500, 1000, 400};

// Option A lies in the block's first half and option E in its second, so
// that a limit in the middle lets the first half be written and not the rest.
TEST(FileSizeLimit, OptctlLeavesTheBlockWholeAndSaysTheSaveFailed)
{
    const struct {
        const char* name;
        long limit;
    } cases[] = {
        {"the limit in the middle of the block", static_cast<long>(block_at + option_block_size / 2)},
        {"the limit just before the block", static_cast<long>(block_at)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        const program_result result =
            run_program(OPTCTL_PATH, {{"tq.exe"}, "a4\ne200\n\r", dir.path().string(), c.limit});
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('A') + menu({4096, 5120, 500, 1000, 400}) +
                                  prompt('E') + menu({4096, 5120, 500, 1000, 200}) + "Unable to update [tq.exe]!!\n");
        EXPECT_TRUE(read_file(target) == bytes) << "the block is not as it was";
    }
}

// Standard output into a file, where the limit applies, as it never does to a pipe.
TEST(FileSizeLimit, BindlistFailsWithTheCauseWhenItsReportOutgrowsTheLimit)
{
    temp_dir dir;
    key_set_image image;
    for (std::uint16_t row = 0; row < 400; ++row)
        image.bindings.push_back({static_cast<std::uint16_t>(0x3B00 + row), 0, 0, 0, 10004});
    dir.write("keys.set", key_set_bytes(image));
    run_options options;
    options.standard_output = output_target::file;
    options.output_file = dir.file("report.txt");
    for (const long limit : {0L, 100L, 5000L}) {
        SCOPED_TRACE(limit);
        const program_result result = run_program(BINDLIST_PATH, {{"keys.set"}, "", dir.path().string(), limit}, options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "bindlist: standard output: File too large\n");
        EXPECT_LE(read_file(options.output_file).size(), static_cast<std::size_t>(limit));
    }
}

}  // namespace
