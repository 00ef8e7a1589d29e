// optctl --set and --dry-run run as a script runs them: one save for all assignments, none for a bad one, and the order of the checks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "scripted_run.h"

namespace {

const std::string option_names = "no such option; the options are bucket_size, bucket_count, skrib_stack_size, "
                                 "skrib_variables, skrib_functions";

// A file time well in the past, so that any write shows in it.
void age(const std::string& path)
{
    std::filesystem::last_write_time(path_of(path), std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
}

TEST(SetMode, StoresEveryAssignmentInTheBlockAndNothingElse)
{
    const struct {
        std::vector<std::string> args;
        option_words stored;
    } cases[] = {
        {{"--set", "bucket_size=8192"}, with_word(0, 8192)},
        {{"--set", "bucket_count=15360"}, with_word(1, 15360)},
        {{"--set", "skrib_stack_size=25"}, with_word(2, 25)},
        {{"--set", "skrib_variables=5000"}, with_word(3, 5000)},
        {{"--set", "skrib_functions=100"}, with_word(4, 100)},
        {{"--set", "bucket_size=16384", "--set", "bucket_count=1024", "--set", "skrib_stack_size=5000", "--set",
          "skrib_variables=100", "--set", "skrib_functions=4000"},
         {16384, 1024, 5000, 100, 4000, 0xBEEF, 0x1234}},
        {{"--set", "skrib_functions=4000", "tq.exe", "--set", "bucket_size=2048", "--set", "skrib_stack_size=00800"},
         {2048, 5120, 800, 1000, 4000, 0xBEEF, 0x1234}},
        {{"--set", "bucket_count=1024", "--", "tq.exe"}, with_word(1, 1024)},
        // Lines of optctl.exe --get through xargs keep their carriage return.
        {{"--set", "bucket_size=8192\r", "--set", "skrib_functions=100\r"},
         {8192, 5120, 500, 1000, 100, 0xBEEF, 0x1234}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        temp_dir dir;
        const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
        const program_result result = run_optctl(c.args, "", dir.path().string());
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_TRUE(read_file(target) == executable_bytes(80000, marker_at, c.stored));
    }
}

// --get's output fed back changes nothing, whatever the words hold; and a
// value equal to the stored one is taken even outside the menu's range.
TEST(SetMode, ValuesEqualToTheStoredOnesAreTakenAndChangeNothing)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at, {0xFFFF, 1000, 0x8000, 7, 400, 5, 6});
    const std::string target = dir.write("odd.exe", bytes);
    age(target);
    const auto written = std::filesystem::last_write_time(path_of(target));
    const program_result got = run_optctl({"--get", target}, "");
    ASSERT_EQ(got.exit_status, 0);
    std::vector<std::string> args;
    for (std::size_t start = 0, end; (end = got.out.find('\n', start)) != std::string::npos; start = end + 1)
        args.insert(args.end(), {"--set", got.out.substr(start, end - start)});
    ASSERT_EQ(args.size(), 10u);
    args.push_back(target);
    const program_result set = run_optctl(args, "");
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(set.exit_status, 0);
    EXPECT_TRUE(read_file(target) == bytes);
    EXPECT_EQ(std::filesystem::last_write_time(path_of(target)), written) << "nothing to store, yet written";

    // One word outside its range kept as it is, another changed.
    const program_result mixed = run_optctl({"--set", "bucket_size=-1", "--set", "skrib_stack_size=25", target}, "");
    EXPECT_EQ(mixed.err, "");
    EXPECT_EQ(mixed.exit_status, 0);
    EXPECT_EQ(words_at(read_file(target), marker_at), (option_words{0xFFFF, 1000, 25, 7, 400, 5, 6}));
}

TEST(SetMode, AssignmentsOfTheWrongFormAreRefusedBeforeTheFileIsOpened)
{
    const struct {
        std::string assignment;
        std::string why;
    } cases[] = {
        {"A=4096", option_names},
        {"a=4096", option_names},
        {"Bucket_size=4096", option_names},
        {"bucket_size=+4096", "the value is not a decimal number (an optional '-' and digits only)"},
        {"bucket_size= 4096", "the value is not a decimal number (an optional '-' and digits only)"},
        {"bucket_size=4096 ", "the value is not a decimal number (an optional '-' and digits only)"},
        {"bucket_size=4096k", "the value is not a decimal number (an optional '-' and digits only)"},
        {"bucket_size=", "the value is empty"},
        {"bucket_size", "not of the form NAME=VALUE"},
        {"bucket_size=65535", "the value does not fit in a 16-bit word (-32768 to 32767)"},
        {"bucket_size=18446744073709559808", "the value does not fit in a 16-bit word (-32768 to 32767)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        // A good assignment beside the bad one is not stored either.
        const program_result result =
            run_optctl({"--set", "skrib_stack_size=800", "--set", c.assignment, target}, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "optctl: --set '" + c.assignment + "': " + c.why + "\n");
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_TRUE(read_file(target) == bytes);
        // Judged before the file is opened: a missing one makes no difference.
        const std::string missing = dir.file("missing.exe");
        const program_result without_file = run_optctl({"--set", c.assignment, missing}, "");
        EXPECT_EQ(without_file.err, result.err);
        EXPECT_EQ(without_file.exit_status, 2);
        EXPECT_FALSE(std::filesystem::exists(path_of(missing)));
    }
    temp_dir dir;
    const program_result twice =
        run_optctl({"--set", "bucket_size=4096", "--set", "bucket_size=4096", dir.file("missing.exe")}, "");
    EXPECT_EQ(twice.err, "optctl: --set 'bucket_size=4096': bucket_size is set twice\n");
    EXPECT_EQ(twice.exit_status, 2);
}

TEST(SetMode, ValuesTheMenuWouldNotStoreAreRefusedOnceTheFileIsRead)
{
    const struct {
        std::string assignment;
        std::string why;
    } cases[] = {
        {"bucket_size=1024", "outside 2048 to 16384 (multiples of 1024)"},
        {"bucket_size=17408", "outside 2048 to 16384 (multiples of 1024)"},
        {"bucket_size=4097", "not a multiple of 1024"},
        {"bucket_size=16", "outside 2048 to 16384 (multiples of 1024)"},
        {"bucket_count=0", "outside 1024 to 15360 (multiples of 1024)"},
        {"bucket_count=16384", "outside 1024 to 15360 (multiples of 1024)"},
        {"bucket_count=2000", "not a multiple of 1024"},
        {"skrib_stack_size=24", "outside 25 to 5000"},
        {"skrib_stack_size=5001", "outside 25 to 5000"},
        {"skrib_variables=99", "outside 100 to 5000"},
        {"skrib_variables=-1", "outside 100 to 5000"},
        {"skrib_functions=4001", "outside 100 to 4000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        // A good assignment beside the bad one is not stored either.
        const std::string good = c.assignment.rfind("skrib_stack_size", 0) == 0 ? "skrib_functions=200" : "skrib_stack_size=800";
        const program_result result = run_optctl({"--set", good, "--set", c.assignment, target}, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "optctl: --set '" + c.assignment + "': " + c.why + "\n");
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_TRUE(read_file(target) == bytes);
        // Reading comes first: a file without a block is status 1.
        const program_result unread = run_optctl({"--set", c.assignment, dir.file("missing.exe")}, "");
        EXPECT_EQ(unread.exit_status, 1);
    }
}

TEST(SetMode, AFileWithoutABlockGivesOneLineAndIsNeverCreated)
{
    temp_dir dir;
    const std::string short_bytes = executable_bytes(49999, 100);
    const std::string short_file = dir.write("short.exe", short_bytes);
    const std::string plain_bytes = filler_bytes(80000);
    const std::string no_block = dir.write("plain.exe", plain_bytes);
    const std::string missing = dir.file("missing.exe");
    const std::string folder = dir.file("folder.exe");
    std::filesystem::create_directory(path_of(folder));
    const struct {
        std::string target;
        std::string why;
    } cases[] = {
        {missing, "cannot be opened: No such file or directory"},
        {folder, "not a regular file"},
        {short_file, "shorter than 50000 bytes: no option block"},
        {no_block, "no option block in the last 50000 bytes"},
    };
    for (const auto& c : cases) {
        for (const bool dry_run : {false, true}) {
            SCOPED_TRACE(c.why + (dry_run ? ", dry run" : ""));
            std::vector<std::string> args = {"--set", "bucket_size=8192", c.target};
            if (dry_run)
                args.push_back("--dry-run");
            const program_result result = run_optctl(args, "");
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "optctl: " + c.target + ": " + c.why + "\n");
            EXPECT_EQ(result.exit_status, 1);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path_of(missing)));
    EXPECT_TRUE(read_file(short_file) == short_bytes);
    EXPECT_TRUE(read_file(no_block) == plain_bytes);
}

TEST(SetMode, DryRunPrintsWhatWouldChangeAndWritesNothing)
{
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--set", "bucket_size=8192"}, "bucket_size: 2048 -> 8192\n"},
        {{"--set", "bucket_size=2048"}, ""},
        // In the table's order, whatever the order given.
        {{"--set", "skrib_functions=100", "--set", "bucket_count=5120", "--set", "bucket_size=16384"},
         "bucket_size: 2048 -> 16384\nskrib_functions: 400 -> 100\n"},
        {{"--set", "skrib_stack_size=25", "--set", "skrib_variables=5000"},
         "skrib_stack_size: 500 -> 25\nskrib_variables: 1000 -> 5000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("tq.exe", bytes);
        age(target);
        const auto written = std::filesystem::last_write_time(path_of(target));
        for (const bool dry_run_first : {true, false}) {
            std::vector<std::string> args = c.args;
            args.insert(dry_run_first ? args.begin() : args.end(), "--dry-run");
            const program_result result = run_optctl(args, "", dir.path().string());
            EXPECT_EQ(result.out, c.out);
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.exit_status, 0);
        }
        EXPECT_TRUE(read_file(target) == bytes);
        EXPECT_EQ(std::filesystem::last_write_time(path_of(target)), written);
    }
    temp_dir dir;
    const std::string target = dir.write("tq.exe", executable_bytes(80000, marker_at));
    const program_result bad = run_optctl({"--dry-run", "--set", "bucket_size=4097", target}, "");
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "optctl: --set 'bucket_size=4097': not a multiple of 1024\n");
    EXPECT_EQ(bad.exit_status, 2);
}

// Nothing to store: the file is not opened for writing, so a read-only one
// is no failure; something to store: the save refuses it.
TEST(SetMode, AReadOnlyFileIsNoFailureWhenNothingChanges)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    age(target);
    const auto written = std::filesystem::last_write_time(path_of(target));
    using std::filesystem::perms;
    std::filesystem::permissions(path_of(target), perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    const program_result unchanged = run_optctl({"--set", "bucket_size=2048", target}, "");
    EXPECT_EQ(unchanged.out, "");
    EXPECT_EQ(unchanged.err, "");
    EXPECT_EQ(unchanged.exit_status, 0);

    // One line that says why; the dry run predicts it, and opens nothing for writing.
    for (const bool dry_run : {false, true}) {
        SCOPED_TRACE(dry_run ? "dry run" : "real run");
        std::vector<std::string> args = {"--set", "bucket_size=8192", target};
        if (dry_run)
            args.insert(args.begin(), "--dry-run");
        const program_result refused = run_optctl(args, "");
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "optctl: " + target + ": the file is read-only\n");
        EXPECT_EQ(refused.exit_status, 1);
    }
    const program_result dry_unchanged = run_optctl({"--dry-run", "--set", "bucket_size=2048", target}, "");
    EXPECT_EQ(dry_unchanged.out, "");
    EXPECT_EQ(dry_unchanged.err, "");
    EXPECT_EQ(dry_unchanged.exit_status, 0);
    EXPECT_TRUE(read_file(target) == bytes);
    EXPECT_EQ(std::filesystem::last_write_time(path_of(target)), written);
    std::filesystem::permissions(path_of(target), perms::owner_write, std::filesystem::perm_options::add);
}

}  // namespace
