// Runs a built program on POSIX as a user would, in a session of its own, and hands back what it printed.
#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void exec_child(const std::string& path, const program_run& run, int in_fd, int out_fd, int err_fd)
{
    setsid();
    dup2(in_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    if (!run.output_path.empty()) {
        const int file = open(run.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
            _exit(127);
        close(file);
    }
    if (run.output_closed)
        close(STDOUT_FILENO);
    if (!run.working_directory.empty() && chdir(run.working_directory.c_str()) != 0)
        _exit(127);
    if (run.max_file_size >= 0) {
        const rlimit limit{static_cast<rlim_t>(run.max_file_size), static_cast<rlim_t>(run.max_file_size)};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : run.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

}  // namespace

program_result run_program(const std::string& path, const program_run& run)
{
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
        std::abort();
    const pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0)
        exec_child(path, run, in_pipe[0], out_pipe[1], err_pipe[1]);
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
    while (from_out >= 0 || from_err >= 0) {
        pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (to_child >= 0 && fds[0].revents != 0) {
            const ssize_t n = write(to_child, run.input.data() + written, run.input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if (n < 0 || written == run.input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
        const auto drain = [](int& fd, short revents, std::string& into) {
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

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}
