// optctl after a failed save whose last message does not fit into a pipe nobody reads: a request to end the run still ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "executable_bytes.h"
#include "held_file.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t marker_at = 70000;
constexpr int pipe_size = 4096;

// Some 4 KB of name for the one file: the messages that name it fill the pipe.
std::string long_name()
{
    std::string name;
    while (name.size() < 4000)
        name += "./";
    return name + "tq.exe";
}

struct unread_run {
    bool ended = false;   // by itself, before the test's patience ran out
    int exit_status = -1;
    int signal = 0;
    std::chrono::milliseconds after_request{0};
};

// Starts optctl in dir with keys on standard input and standard output a
// pipe of one page that is never read. Once it runs, at_start says when the
// moment for the request has come, or false to wait until optctl is stuck
// writing. Then sends request and waits at most 10 seconds for the end.
unread_run run_unread(const temp_dir& dir, const std::string& keys, int request, const std::function<bool()>& at_start)
{
    const std::string keys_file = dir.write("keys", keys);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        std::abort();
    fcntl(out[1], F_SETPIPE_SZ, pipe_size);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int in = open(keys_file.c_str(), O_RDONLY);
        const int null = open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(null, 2) < 0 ||
            chdir(dir.path().c_str()) != 0)
            _exit(127);
        execl(OPTCTL_PATH, OPTCTL_PATH, long_name().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    if (!at_start()) {
        // Stuck writing: what the pipe holds has stopped growing. A write
        // that does not fit into the room left waits for all of it.
        int before = -1;
        for (int i = 0; i < 500; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int queued = 0;
            if (ioctl(out[0], FIONREAD, &queued) == 0 && queued > 0 && queued == before)
                break;
            before = queued;
        }
    }
    const auto requested = std::chrono::steady_clock::now();
    kill(child, request);
    unread_run run;
    int status = 0;
    while (std::chrono::steady_clock::now() - requested < std::chrono::seconds(10)) {
        if (waitpid(child, &status, WNOHANG) == child) {
            run.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.after_request = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - requested);
    if (!run.ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(out[0]);
    if (WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

// Interrupt, terminate and hang-up, each after a save refused because the
// file is read-only, and during the wait for a lock that another program
// holds throughout. The run ends within a few seconds with the status of a
// failed save, whatever of its message is lost, and the file is untouched.
TEST(UnreadOutput, ARequestToEndTheRunEndsItAfterAFailedSave)
{
    for (const bool locked : {false, true}) {
        for (const int request : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(locked ? "locked" : "read-only") + ", signal " + std::to_string(request));
            temp_dir dir;
            const std::string bytes = executable_bytes(80000, marker_at);
            const std::string target = dir.write("tq.exe", bytes);
            if (!locked)
                std::filesystem::permissions(target, std::filesystem::perms::owner_read);
            int held = -1;
            std::unique_ptr<open_watch> watch;
            if (locked) {
                held = lock_whole_file(target);
                watch = std::make_unique<open_watch>(target);
            }
            const unread_run run = run_unread(dir, "c800\n\r", request, [&] {
                // Twice opened, by the read at start and by the save: the save waits for the lock.
                if (!watch)
                    return false;
                EXPECT_TRUE(watch->wait_for_opens(2, 10000));
                return true;
            });
            if (held >= 0)
                close(held);
            EXPECT_TRUE(run.ended) << "still running " << run.after_request.count() << " ms after the request";
            EXPECT_LT(run.after_request, std::chrono::seconds(4));
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_TRUE(read_file(target) == bytes) << "the file changed";
        }
    }
}

}  // namespace
