// optctl --get run as a script runs it: the stored values on standard output, lossless, and one line on standard error when the file has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_run.h"

namespace {

const std::string all_five = "bucket_size=2048\nbucket_count=5120\nskrib_stack_size=500\nskrib_variables=1000\n"
                             "skrib_functions=400\n";

TEST(GetMode, PrintsTheStoredValuesOfOneOptionOrOfAll)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    dir.write("tq.exe", bytes);
    dir.write("ed.exe", executable_bytes(60000, 20000, {16384, 15360, 25, 100, 4000, 1, 2}));
    // A file named as an option, holding other values than tq.exe.
    dir.write("bucket_size", executable_bytes(60000, 20000, {3072, 1024, 26, 101, 101, 0, 0}));
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--get"}, all_five},
        {{"tq.exe", "--get"}, all_five},
        {{"--get", "ed.exe"},
         "bucket_size=16384\nbucket_count=15360\nskrib_stack_size=25\nskrib_variables=100\nskrib_functions=4000\n"},
        {{"--get", "bucket_size"}, "2048\n"},
        {{"bucket_count", "--get"}, "5120\n"},
        {{"--get", "skrib_stack_size", "ed.exe"}, "25\n"},
        {{"--get", "skrib_variables", "ed.exe"}, "100\n"},
        {{"--get", "skrib_functions", "--", "ed.exe"}, "4000\n"},
        {{"--get", "--", "bucket_size"},
         "bucket_size=3072\nbucket_count=1024\nskrib_stack_size=26\nskrib_variables=101\nskrib_functions=101\n"},
        {{"--get", "bucket_size", "bucket_size"}, "3072\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const program_result result = run_optctl(c.args, "", dir.path().string());
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_status, 0);
    }
    EXPECT_TRUE(read_file(dir.file("tq.exe")) == bytes);
}

TEST(GetMode, WordsOutsideTheMenusRangesArePrintedAsStored)
{
    temp_dir dir;
    const std::string target = dir.write("odd.exe", executable_bytes(50000, 49969, {0xFFFF, 1000, 0x8000, 0x7FFF, 0, 5, 6}));
    const program_result result = run_optctl({"--get", target}, "");
    EXPECT_EQ(result.out,
              "bucket_size=-1\nbucket_count=1000\nskrib_stack_size=-32768\nskrib_variables=32767\nskrib_functions=0\n");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(GetMode, AFileWithoutABlockGivesOneLineOnStandardErrorAndStatus1)
{
    temp_dir dir;
    const std::string short_file = dir.write("short.exe", executable_bytes(49999, 100));
    const std::string no_block = dir.write("plain.exe", filler_bytes(80000));
    // The marker lies before the last 50000 bytes.
    const std::string too_early = dir.write("early.exe", executable_bytes(80000, 29999));
    // Its block would run past the end.
    const std::string cut = dir.write("cut.exe", executable_bytes(80000, 79970));
    const std::string missing = dir.file("missing.exe");
    const std::string folder = dir.file("folder.exe");
    std::filesystem::create_directory(path_of(folder));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--get", missing}, "optctl: " + missing + ": cannot be opened: No such file or directory\n"},
        {{"--get", "bucket_size", missing}, "optctl: " + missing + ": cannot be opened: No such file or directory\n"},
        {{"--get", folder}, "optctl: " + folder + ": not a regular file\n"},
        {{"--get", short_file}, "optctl: " + short_file + ": shorter than 50000 bytes: no option block\n"},
        {{"--get", no_block}, "optctl: " + no_block + ": no option block in the last 50000 bytes\n"},
        {{"--get", too_early}, "optctl: " + too_early + ": no option block in the last 50000 bytes\n"},
        {{"--get", "skrib_functions", cut}, "optctl: " + cut + ": no option block in the last 50000 bytes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const program_result result = run_optctl(c.args, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.exit_status, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(path_of(missing))) << "a missing file was created";
    // Without a file named, tq.exe of the working folder is the one missing.
    const program_result in_empty_folder = run_optctl({"--get"}, "", dir.path().string());
    EXPECT_EQ(in_empty_folder.err, "optctl: tq.exe: cannot be opened: No such file or directory\n");
    EXPECT_EQ(in_empty_folder.exit_status, 1);
}

TEST(GetMode, AnUnknownNameBeforeTheFileIsRefusedWithStatus2)
{
    temp_dir dir;
    const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
    for (const std::string name : {"A", "bucket", "BUCKET_SIZE", "bucket_size=2048"}) {
        const program_result result = run_optctl({"--get", name, target}, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "optctl: --get '" + name +
                                  "': no such option; the options are bucket_size, bucket_count, skrib_stack_size, "
                                  "skrib_variables, skrib_functions\n");
        EXPECT_EQ(result.exit_status, 2);
    }
}

}  // namespace
