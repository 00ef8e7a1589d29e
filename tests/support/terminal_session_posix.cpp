// A pseudo-terminal session for optctl: a session leader that starts it as a foreground job, or lets it lead, and reports its states.
#include "terminal_session.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "line_ends.h"

namespace {

// Puts a process between the test and the program: the constructor opens the pseudo-terminal and
// forks lead_session, which forks and runs the program and stays its waiting parent. The program's
// pid and then its wait statuses come back through one pipe, and single-letter fg and bg commands
// go out through another. Nothing is read in the background: the waiting methods drain the
// terminal into output_ and take statuses off the pipe as they poll. Once end_status_ is set the
// session counts as over, and no more statuses are read.
void write_all(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The session leader: owns the terminal, starts the program as a job of its
// own, and then acts as an interactive shell would: it takes the terminal back
// when the job stops, carries out fg and bg as they come through the command
// pipe, and reports every change of the job's state through the report pipe:
// first its pid, then wait statuses.
[[noreturn]] void lead_session(int slave, int report, int commands, const std::string& program,
                               const std::vector<std::string>& args, const std::string& directory,
                               const std::vector<std::string>& environment, bool in_background,
                               session_output output, const inherited_signals& signals, bool leads_session)
{
    // A program that leads the session makes the terminal its own; this
    // process then only reports its states, from outside the session.
    if (!leads_session) {
        // A freshly forked process leads no process group, so setsid succeeds; only a session
        // leader without a terminal can then claim one with TIOCSCTTY.
        setsid();
        if (ioctl(slave, TIOCSCTTY, 0) != 0)
            _exit(126);
    }
    signal(SIGTTOU, SIG_IGN);  // taking the terminal back from the background would stop us
    signal(SIGHUP, SIG_IGN);   // a hang-up would end us before the job's status is reported
    const pid_t child = fork();
    if (child == 0) {
        close(report);
        close(commands);
        if (leads_session) {
            setsid();
            if (ioctl(slave, TIOCSCTTY, 0) != 0)
                _exit(126);
        } else {
            // Parent and child both set the group and the foreground, so the result holds
            // whichever of them runs first after the fork.
            setpgid(0, 0);
            if (!in_background)
                tcsetpgrp(slave, getpid());
        }
        // Ignored signals stay ignored across exec, so both are put back to default for the
        // program. This must follow tcsetpgrp, which is called from a background group and would
        // stop the child if SIGTTOU were not ignored.
        signal(SIGTTOU, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        for (int fd = 0; fd < 3; ++fd)
            dup2(slave, fd);
        if (output != session_output::terminal) {
            int gone[2];
            if (pipe(gone) != 0 || dup2(gone[1], STDOUT_FILENO) < 0)
                _exit(126);
            // With both pipe ends closed, standard output is the only write end and no read end is
            // left here, so a write raises SIGPIPE, or fails with EPIPE where that is ignored.
            close(gone[0]);
            close(gone[1]);
            if (output == session_output::reader_gone_sigpipe_ignored)
                signal(SIGPIPE, SIG_IGN);
        }
        // Comes after the resets above, so that a SIGHUP or SIGTTOU listed here stays ignored.
        for (const int signal_number : signals.ignored)
            signal(signal_number, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal_number : signals.blocked)
            sigaddset(&blocked, signal_number);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        // A slave numbered 0 to 2 is itself one of the standard descriptors and must stay open.
        if (slave > 2)
            close(slave);
        // The directory changes before exec, so a relative program path is resolved from there. A
        // failure here or in execv shows up in the test as exit code 127.
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));  // the child's own copy, which lives until exec
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (!leads_session) {
        setpgid(child, child);
        if (!in_background)
            tcsetpgrp(slave, child);
    }
    // Sent before any status, because the constructor takes the first int on the pipe as the pid.
    const int pid = child;
    write_all(report, &pid, sizeof pid);
    for (;;) {
        pollfd command{commands, POLLIN, 0};
        // The 2 ms timeout also paces the loop, since waitpid below does not block.
        if (poll(&command, 1, 2) > 0) {
            char what = 0;
            if (read(commands, &what, 1) == 1) {
                // The terminal changes hands before SIGCONT; otherwise a job resumed for fg could
                // read while still in the background and be stopped again.
                tcsetpgrp(slave, what == 'f' ? child : getpgrp());
                kill(-child, SIGCONT);
            }
        }
        int status = 0;
        const pid_t got = waitpid(child, &status, WNOHANG | WUNTRACED | WCONTINUED);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            _exit(1);
        if (got == 0)
            continue;
        // Done before the report, so a test that learns of the stop finds the terminal already
        // taken back.
        if (WIFSTOPPED(status))
            tcsetpgrp(slave, getpgrp());
        write_all(report, &status, sizeof status);
        if (WIFEXITED(status) || WIFSIGNALED(status))
            _exit(0);
    }
}

}  // namespace

terminal_session::terminal_session(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& directory, const std::vector<std::string>& environment,
                                   bool in_background, session_output output, const inherited_signals& signals,
                                   bool leads_session)
{
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        std::abort();
    // Read before the fork, while no program can have changed the settings.
    tcgetattr(slave_, &initial_);
    int report[2], commands[2];
    if (pipe(report) != 0 || pipe(commands) != 0)
        std::abort();
    parent_ = fork();
    if (parent_ < 0)
        std::abort();
    if (parent_ == 0) {
        // A copy of the master left open here would keep the terminal alive after hang_up closes
        // the test's own.
        close(master_);
        close(report[0]);
        close(commands[1]);
        lead_session(slave_, report[1], commands[0], program, args, directory, environment, in_background, output,
                     signals, leads_session);
    }
    close(report[1]);
    close(commands[0]);
    status_pipe_ = report[0];
    command_pipe_ = commands[1];
    // Non-blocking, so that drain returns when there is nothing more to read instead of waiting
    // for output.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    int pid = -1;
    // Blocks until the program has been forked; end of file, from a leader that gave up early,
    // aborts the test run.
    if (read(status_pipe_, &pid, sizeof pid) != sizeof pid)
        std::abort();
    program_ = pid;
}

terminal_session::~terminal_session()
{
    int status = 0;
    // The leader exits only after it has seen the program end, so a program still running is
    // killed first, or the waitpid below would not return.
    if (program_ > 0 && end_status_ == -1 && kill(program_, 0) == 0) {
        kill(program_, SIGKILL);
        kill(program_, SIGCONT);
    }
    waitpid(parent_, &status, 0);
    close(command_pipe_);
    close(status_pipe_);
    close(master_);
    close(slave_);
}

termios terminal_session::settings() const
{
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

void terminal_session::drain()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(master_, chunk, sizeof chunk);
        if (n <= 0)
            return;
        output_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool terminal_session::wait_for_output(const std::string& text, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    for (;;) {
        // Whatever the program printed before it ended is read first.
        const bool over = ended();
        drain();
        int found = 0;
        // Counts from the start of the session, overlaps included: "aa" is found twice in "aaa".
        // To wait for a repeat of earlier text, ask for a higher count.
        for (std::size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1))
            ++found;
        if (found >= count)
            return true;
        if (over || std::chrono::steady_clock::now() > deadline)
            return false;
        // Wakes early for new output, and after 10 ms at the latest to check for the program's end
        // and the deadline.
        pollfd readable{master_, POLLIN, 0};
        poll(&readable, 1, 10);
    }
}

bool terminal_session::wait_for_drawn(const std::string& text, int count)
{
    const std::string wanted = drawn_text(text);
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    for (;;) {
        const bool over = ended();
        drain();
        // Stripped afresh from the whole output each round, because an escape sequence may arrive
        // split between two reads.
        const std::string drawn = drawn_text(output_);
        int found = 0;
        for (std::size_t at = drawn.find(wanted); at != std::string::npos; at = drawn.find(wanted, at + 1))
            ++found;
        if (found >= count)
            return true;
        if (over || std::chrono::steady_clock::now() > deadline)
            return false;
        pollfd readable{master_, POLLIN, 0};
        poll(&readable, 1, 10);
    }
}

bool terminal_session::wait_for_raw(bool raw)
{
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    // Loops while the mode is the opposite of the one wanted: for raw, as long as ICANON is still
    // set.
    while ((settings().c_lflag & ICANON) == (raw ? ICANON : 0u)) {
        if (ended() || std::chrono::steady_clock::now() > deadline)
            return false;
        // Keeps the terminal's buffer from filling up, which could block the program before it
        // changes the mode.
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool terminal_session::next_status(int& status, int timeout_ms)
{
    pollfd readable{status_pipe_, POLLIN, 0};
    if (poll(&readable, 1, timeout_ms) <= 0)
        return false;
    // When the leader has exited and the pipe is empty, poll wakes but read gives 0 bytes, so this
    // is false.
    return read(status_pipe_, &status, sizeof status) == sizeof status;
}

bool terminal_session::take_status(int status)
{
    // Stops and continues leave end_status_ at -1; only an exit or a fatal signal settles it.
    if (!WIFEXITED(status) && !WIFSIGNALED(status))
        return false;
    end_status_ = status;
    return true;
}

void terminal_session::hang_up()
{
    // Output not yet read would be lost with the master, so it is collected first.
    drain();
    close(master_);
    // Later reads and polls on -1 find nothing, so output_ stays as it was and the waits still
    // work.
    master_ = -1;
}

// Takes every status waiting in the pipe, stops included, so a stop read here, or by a wait that
// calls this, is no longer there for wait_for_stop.
bool terminal_session::ended()
{
    int status = 0;
    while (end_status_ == -1 && next_status(status, 0))
        take_status(status);
    return end_status_ != -1;
}

bool terminal_session::wait_for_stop()
{
    int status = 0;
    // The patience starts anew for each status, such as a continue that arrives before the stop.
    while (end_status_ == -1 && next_status(status, static_cast<int>(patience_.count()))) {
        drain();
        if (WIFSTOPPED(status))
            return true;
        if (take_status(status))
            return false;
    }
    return false;
}

void terminal_session::send(const std::string& bytes) const
{
    write_all(master_, bytes.data(), bytes.size());
}

void terminal_session::signal_program(int signal_number) const
{
    // Reaches the program's process alone, while fg and bg send SIGCONT to its whole group.
    kill(program_, signal_number);
}

void terminal_session::bring_to_foreground() const
{
    // Returns once the byte is written; the leader acts on it in its own loop shortly after.
    write_all(command_pipe_, "f", 1);
}

void terminal_session::continue_in_background() const
{
    write_all(command_pipe_, "b", 1);
}

int terminal_session::wait_for_end()
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    while (end_status_ == -1 && std::chrono::steady_clock::now() < deadline) {
        drain();
        // Waits in slices of 20 ms so that draining goes on and a program with much left to print
        // can finish.
        if (next_status(status, 20))
            take_status(status);
    }
    drain();
    return end_status_;
}

std::string on_terminal(const std::string& text)
{
    return with_crlf(text);
}

std::string drawn_text(const std::string& output)
{
    std::string text;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const char c = output[i];
        if (c == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
            // A control sequence: parameters, then one final byte.
            i += 2;
            // Stops on the final byte, which the loop's own step then skips. In "\x1b[31mHi there"
            // the digits are passed over, 'm' ends the sequence and "Hithere" remains. A sequence
            // cut off by the end of the output is dropped.
            while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E))
                ++i;
            continue;
        }
        if (c != ' ' && c != '\r' && c != '\n')
            text += c;
    }
    return text;
}
