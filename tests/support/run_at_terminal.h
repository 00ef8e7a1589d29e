// Runs a built program with all three standard streams on a pseudo-terminal of its own, as at an interactive shell, and hands back what the terminal received.
#pragma once

#include <string>
#include <vector>

struct terminal_result {
    // The bytes the terminal received, standard output and standard error
    // together, after the terminal's own output processing (a line feed
    // arrives as CR LF).
    std::string received;
    int wait_status = -1;  // as waitpid gives it; -1 when the run could not be made or was killed at its time
};

// The program runs in directory as the leader of a new session whose
// controlling terminal the pseudo-terminal is; it gets no input. A run that
// is not over after timeout_ms is killed. environment holds NAME=value
// entries set for the program on top of the test's own.
terminal_result run_at_terminal(const std::string& program, const std::vector<std::string>& args,
                                const std::string& directory, int timeout_ms = 15000,
                                const std::vector<std::string>& environment = {});
