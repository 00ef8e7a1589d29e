// Runs a built program as a user would, in a session of its own, and hands back what it printed.
#pragma once

#include <string>
#include <vector>

struct program_run {
    std::vector<std::string> args;  // after the program name
    std::string input;              // fed to standard input, which is then closed
    std::string working_directory;  // empty: the test's own
    long max_file_size = -1;        // RLIMIT_FSIZE in bytes for the child (POSIX only); -1 leaves it alone
};

// Where the child's standard output goes. dev_full and file are POSIX only;
// file is run_options::output_file, created or emptied, where a file size
// limit applies as it never does to a pipe.
enum class output_target { captured, dev_full, closed, file };

// Conditions for a run beyond its arguments and input.
struct run_options {
    std::vector<std::string> environment;  // NAME=value entries added to the child's environment
    output_target standard_output = output_target::captured;
    int timeout_ms = -1;  // the child is killed once it runs longer; -1 lets it run
    std::string output_file;  // for output_target::file
    // Standard output ends its lines with a line feed alone on every
    // platform, as a document does whose bytes are its own.
    bool output_line_ends_plain = false;
};

struct program_result {
    // What the program wrote to standard output and standard error, with the
    // platform's line ends turned into "\n". On Windows a console program
    // ends its lines with CR LF; there a line feed without its carriage
    // return fails the test that ran the program.
    std::string out;
    std::string err;
    std::string printed;  // standard output byte for byte, as the program wrote it
    int exit_status = -1;  // the status passed to exit(), or -1 when a signal ended it
    int signal = 0;        // the signal that ended it, or 0
    bool timed_out = false;  // killed (SIGKILL) at the end of its time
};

// The child runs with no controlling terminal (setsid) or console, so it
// reads its keys from standard input exactly as in a script or under CI.
// path and the arguments are UTF-8.
program_result run_program(const std::string& path, const program_run& run = {});
program_result run_program(const std::string& path, const program_run& run, const run_options& options);
