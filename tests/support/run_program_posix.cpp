// Runs a built program on POSIX as a user would, in a session of its own, and hands back what it printed.
#include "run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs in the forked child and never returns: execv replaces the process, or _exit(127) ends it
// without running the exit handlers copied from the test. A setup step that ends this way reaches
// the caller as exit_status 127.
[[noreturn]] void exec_child(const std::string& path, const program_run& run, const run_options& options, int in_fd,
                             int out_fd, int err_fd)
{
    setsid();
    // The copies dup2 makes do not carry O_CLOEXEC, so these three stay open across execv while
    // the pipe ends they came from close there.
    dup2(in_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    if (options.standard_output == output_target::dev_full) {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, STDOUT_FILENO) < 0)
            _exit(127);
        close(full);
    } else if (options.standard_output == output_target::closed) {
        close(STDOUT_FILENO);
    } else if (options.standard_output == output_target::file) {
        // Opened before the chdir below, so a relative output_file is found from the test's own
        // directory, not from run.working_directory.
        const int file = open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
            _exit(127);
        close(file);
    }
    for (const std::string& entry : options.environment)
        putenv(const_cast<char*>(entry.c_str()));  // the child's own copy, which lives until exec
    if (!run.working_directory.empty() && chdir(run.working_directory.c_str()) != 0)
        _exit(127);
    if (run.max_file_size >= 0) {
        const rlimit limit{static_cast<rlim_t>(run.max_file_size), static_cast<rlim_t>(run.max_file_size)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A shell starts programs with SIGXFSZ at its default, which ends them at
    // a write past the limit; so does the test, whatever it inherited.
    signal(SIGXFSZ, SIG_DFL);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : run.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv searches no PATH, and it runs after chdir, so a relative path is looked up from the
    // new working directory.
    execv(path.c_str(), argv.data());
    _exit(127);
}

// Its whole session goes, so that nothing it started keeps the pipes open.
void end_at_timeout(pid_t child, program_result& result)
{
    // The negative id names the process group that setsid gave the child; the second kill reaches
    // a child that has not got as far as setsid.
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    // Also tells both loops of run_program to drop the deadline, so the kill is sent once and they
    // then wait for the end of the pipes and of the child.
    result.timed_out = true;
}

}  // namespace

program_result run_program(const std::string& path, const program_run& run)
{
    return run_program(path, run, {});
}

// Returns only after both outputs have reached their end and the child has been reaped. Anything
// the child started that still holds an output open therefore delays the return until the timeout,
// if one is set.
program_result run_program(const std::string& path, const program_run& run, const run_options& options)
{
    int in_pipe[2], out_pipe[2], err_pipe[2];
    // Without O_CLOEXEC the program would inherit the write end of its own standard input and
    // never see it end.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
        std::abort();
    const pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0)
        exec_child(path, run, options, in_pipe[0], out_pipe[1], err_pipe[1]);
    // The parent gives up the child's ends; if it kept a write end, the reads below would never
    // report end of file.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);

    // Feed standard input and drain both outputs together, so that neither side
    // can stall the other on a full pipe.
    const sighandler_t old_pipe = signal(SIGPIPE, SIG_IGN);
    program_result result;
    std::size_t written = 0;
    int to_child = in_pipe[1];
    if (run.input.empty()) {
        close(to_child);
        to_child = -1;
    }
    int from_out = out_pipe[0], from_err = err_pipe[0];
    // Already past when timeout_ms is -1, but it is consulted only when timeout_ms is 0 or more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
    while (from_out >= 0 || from_err >= 0) {
        int wait_ms = -1;
        if (options.timeout_ms >= 0 && !result.timed_out) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait_ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        // poll skips an entry whose descriptor is negative and clears its revents, so a finished
        // stream keeps its place here as -1.
        pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
        const int ready = poll(fds, 3, wait_ms);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0 && wait_ms >= 0) {
            end_at_timeout(child, result);
            continue;
        }
        if (to_child >= 0 && fds[0].revents != 0) {
            const ssize_t n = write(to_child, run.input.data() + written, run.input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // Closing gives the child its end of input. With SIGPIPE ignored, a child that no
            // longer reads shows as a failed write, which ends the feeding but not the run.
            if (n < 0 || written == run.input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
        const auto drain = [](int& fd, short revents, std::string& into) {
            // Any event leads to a read, a hangup included: what is left in the pipe comes first,
            // then 0, which closes it.
            if (fd < 0 || revents == 0)
                return;
            char chunk[4096];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n > 0) {
                into.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fd);
                fd = -1;
            }
        };
        drain(from_out, fds[1].revents, result.out);
        drain(from_err, fds[2].revents, result.err);
    }
    if (to_child >= 0)
        close(to_child);
    signal(SIGPIPE, old_pipe);
    result.printed = result.out;

    // A child may close its outputs and still go on.
    int status = 0;
    for (;;) {
        const bool bounded = options.timeout_ms >= 0 && !result.timed_out;
        // Under a deadline this looks without blocking, about once a millisecond; with none, or
        // after the kill, it blocks until the child is gone.
        const pid_t got = waitpid(child, &status, bounded ? WNOHANG : 0);
        if (got == child || (got < 0 && errno != EINTR))
            break;
        if (got == 0 && std::chrono::steady_clock::now() >= deadline)
            end_at_timeout(child, result);
        else if (got == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // exit(3) gives exit_status 3 and signal 0; a kill at the timeout leaves exit_status at -1 and
    // sets signal to 9.
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}
