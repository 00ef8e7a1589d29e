// --help, --get and --set against what only POSIX systems show: which files a run opens and how, record locks, sparse files and a full disk.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "held_file.h"
#include "scripted_run.h"
#include "sparse_file.h"

namespace {

// What the system saw done to the files of one folder while a run went on.
class folder_watch {
public:
    explicit folder_watch(const temp_dir& dir)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, dir.path().c_str(), IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_ATTRIB),
                  0);
    }
    ~folder_watch() { close(fd_); }
    folder_watch(const folder_watch&) = delete;
    folder_watch& operator=(const folder_watch&) = delete;

    struct seen {
        int opened = 0;
        int written = 0;  // modified, closed after opening for writing, created or given new attributes
    };

    // Every event since the watch began or was last asked.
    seen events()
    {
        seen counted;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_OPEN)
                    ++counted.opened;
                if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_ATTRIB))
                    ++counted.written;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counted;
    }

private:
    int fd_;
};

TEST(ScriptedOptions, HelpVersionAndRefusalsOpenNoFile)
{
    temp_dir dir;
    for (const char* name : {"tq.exe", "--help", "--version", "ed.exe"})
        dir.write(name, executable_bytes(80000, marker_at));
    const std::vector<std::vector<std::string>> lines = {
        {"--help"},
        {"tq.exe", "--help", "ed.exe"},
        {"--version"},
        {"--version", "tq.exe"},
        {"--get", "--set", "bucket_size=4096"},
        {"--dry-run", "tq.exe"},
        {"--set", "bucket_size=4096", "tq.exe", "ed.exe"},
        {"--set", "bucket_size=+4096"},
        {"--set", "A=4096", "tq.exe"},
        {"--set", "bucket_size=4096", "--set", "bucket_size=8192"},
        {"--get", "nothing", "tq.exe"},
    };
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(args.front() + " " + args.back());
        folder_watch watch(dir);
        const program_result result = run_optctl(args, "\r", dir.path().string());
        EXPECT_NE(result.exit_status, -1);
        EXPECT_EQ(watch.events().opened, 0);
    }
}

// --get never waits on a lock. --dry-run says what the save would say of a
// lock held all through its wait, having only asked: it opens the file for
// reading alone, and the lock stays with its holder.
TEST(ScriptedOptions, GetAndDryRunOpenForReadingOnlyAndTakeNoLock)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const int held = lock_whole_file(target);
    struct row {
        std::vector<std::string> args;
        int status;
        std::string err;
        long timeout_ms;
    };
    const std::vector<row> rows = {
        // A save waits two seconds for a lock; these must not wait at all.
        {{"--get"}, 0, "", 1500},
        {{"--get", "bucket_count"}, 0, "", 1500},
        {{"--set", "bucket_size=8192", "--dry-run"}, 1, "optctl: tq.exe: the file is locked by another program\n",
         10000},
        // Nothing would change: no save, so the lock is no matter.
        {{"--set", "bucket_size=2048", "--dry-run"}, 0, "", 1500},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        folder_watch watch(dir);
        run_options options;
        options.timeout_ms = r.timeout_ms;
        const program_result result = run_program(OPTCTL_PATH, {r.args, "", dir.path().string(), -1}, options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, r.status);
        EXPECT_EQ(result.err, r.err);
        // Opened for reading only, and never for writing: a close after
        // writing, or after an open for it, would show.
        const folder_watch::seen seen = watch.events();
        EXPECT_GE(seen.opened, 1);
        EXPECT_EQ(seen.written, 0);
    }
    close(held);
    EXPECT_TRUE(read_file(target) == bytes);
}

// The dry run refuses a read-only file as the save would, having opened it
// for reading alone; for the superuser too, whom the system would let write.
TEST(ScriptedOptions, ADryRunRefusesAReadOnlyFileWithoutOpeningItForWriting)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    for (const bool dry_run : {true, false}) {
        SCOPED_TRACE(dry_run ? "dry run" : "real run");
        std::vector<std::string> args = {"--set", "bucket_size=8192"};
        if (dry_run)
            args.push_back("--dry-run");
        folder_watch watch(dir);
        const program_result result = run_optctl(args, "", dir.path().string());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "optctl: tq.exe: the file is read-only\n");
        if (dry_run) {
            EXPECT_EQ(watch.events().written, 0);
        }
    }
    EXPECT_TRUE(read_file(target) == bytes);
}

TEST(ScriptedOptions, ALockedFileIsNoFailureWhenNothingChangesAndRefusedOtherwise)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), old_times, 0), 0);
    const int held = lock_whole_file(target);
    run_options options;
    options.timeout_ms = 20000;
    const program_result unchanged =
        run_program(OPTCTL_PATH, {{"--set", "bucket_size=2048", "--set", "skrib_functions=400", target}, "", {}, -1}, options);
    EXPECT_EQ(unchanged.out, "");
    EXPECT_EQ(unchanged.err, "");
    EXPECT_EQ(unchanged.exit_status, 0);

    const program_result refused = run_program(OPTCTL_PATH, {{"--set", "bucket_size=8192", target}, "", {}, -1}, options);
    close(held);
    EXPECT_EQ(refused.out, "");
    // One line, without the menu's.
    EXPECT_EQ(refused.err, "optctl: " + target + ": the file is locked by another program\n");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_TRUE(read_file(target) == bytes);
    struct stat status{};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1000000000);
}

TEST(ScriptedOptions, GetReadsOneTailWhateverTheFilesLength)
{
    temp_dir dir;
    const std::string target = dir.file("huge.exe");
    const std::string tail = executable_bytes(100, 20, {3072, 1024, 26, 101, 102, 0, 0});
    ASSERT_NO_FATAL_FAILURE(write_sparse_file(target, {{sparse_file_size - 100, tail}}));
    const auto started = std::chrono::steady_clock::now();
    const program_result result = run_optctl({"--get", "skrib_functions", target}, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(result.out, "102\n");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(ScriptedOptions, AResultThatCannotBeWrittenIsAFailure)
{
    temp_dir dir;
    dir.write("tq.exe", executable_bytes(80000, marker_at));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--get"}, {"--get", "bucket_size"}, {"--set", "bucket_size=8192", "--dry-run"}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(args.back());
        run_options options;
        options.standard_output = output_target::dev_full;
        const program_result result = run_program(OPTCTL_PATH, {args, "", dir.path().string(), -1}, options);
        EXPECT_EQ(result.err, "optctl: standard output: No space left on device\n");
        EXPECT_EQ(result.exit_status, 1);
    }
}

TEST(ScriptedOptions, AFifoHasNoBlockAndDoesNotHang)
{
    temp_dir dir;
    const std::string fifo = dir.file("pipe.exe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    run_options options;
    options.timeout_ms = 5000;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--get", fifo}, {"--set", "bucket_size=8192", fifo}}) {
        const program_result result = run_program(OPTCTL_PATH, {args, "", {}, -1}, options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.err, "optctl: " + fifo + ": not a regular file\n");
        EXPECT_EQ(result.exit_status, 1);
    }
}

}  // namespace
