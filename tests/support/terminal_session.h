// Runs optctl on a pseudo-terminal, as a job of its own under a small job-controlling parent, and watches it.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

// Where the program's standard output goes: the terminal, or a pipe whose
// reader has already gone (as in "optctl | true"), with SIGPIPE left to its
// default or inherited as ignored.
enum class session_output { terminal, reader_gone, reader_gone_sigpipe_ignored };

// Signals the program inherits ignored (as under nohup, or "program &" from
// a shell without job control) or blocked in its signal mask.
struct inherited_signals {
    std::vector<int> ignored;
    std::vector<int> blocked;
};

class terminal_session {
public:
    // Starts the program on a new pseudo-terminal in directory with args, the
    // NAME=value entries of environment added to its environment, as the
    // foreground job or, as "program &" does, in the background, with signals
    // as it inherits them.
    // leads_session: the program is instead the leader of the terminal's
    // session, as under "xterm -e": its process group is orphaned, with no
    // job-controlling parent to stop it for, and fg and bg do nothing.
    terminal_session(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                     const std::vector<std::string>& environment = {}, bool in_background = false,
                     session_output output = session_output::terminal, const inherited_signals& signals = {},
                     bool leads_session = false);
    ~terminal_session();
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    // The terminal's settings as they were before the program started.
    const termios& initial_settings() const { return initial_; }
    termios settings() const;

    // Wait until the output holds text count times / the terminal is raw or
    // cooked (ICANON off or on); false after the patience (a generous 15
    // seconds unless set) or as soon as the program has ended.
    bool wait_for_output(const std::string& text, int count = 1);
    // The same for a program whose screen another program draws, such as
    // Wine's console: text counts as shown once it stands in the output
    // with escape sequences, blanks and line ends left out.
    bool wait_for_drawn(const std::string& text, int count = 1);
    bool wait_for_raw(bool raw);
    bool wait_for_stop();
    void set_patience(std::chrono::milliseconds patience) { patience_ = patience; }

    // Whether the program has ended, without waiting.
    bool ended();

    void send(const std::string& bytes) const;
    // What closing the terminal window does: the terminal's other side goes
    // away, and what the program reads of it fails from then on.
    void hang_up();
    void signal_program(int signal_number) const;

    // What a shell's fg and bg do: hand the terminal to the job (or keep it)
    // and let the job go on. A job that stops gives the terminal back to the
    // parent, as to an interactive shell.
    void bring_to_foreground() const;
    void continue_in_background() const;

    // Waits for the program to end, at most the patience; gives its wait
    // status, or -1 while it still runs.
    int wait_for_end();
    const std::string& output() const { return output_; }

private:
    void drain();
    bool next_status(int& status, int timeout_ms);
    // Takes in a status reported by the parent; true when it is the end.
    bool take_status(int status);

    int master_ = -1;
    int slave_ = -1;        // kept open so the settings can be read after the program ends
    int status_pipe_ = -1;  // wait statuses reported by the job-controlling parent
    int command_pipe_ = -1; // fg and bg for the parent to carry out
    pid_t parent_ = -1;
    pid_t program_ = -1;
    termios initial_{};
    std::string output_;
    std::chrono::milliseconds patience_ = std::chrono::seconds(15);
    int end_status_ = -1;  // the wait status that ended the program, once it ended
};

// Output as it shows on a terminal that turns line feeds into carriage return and line feed.
std::string on_terminal(const std::string& text);

// The printable text of output, without escape sequences, blanks and line ends.
std::string drawn_text(const std::string& output);
