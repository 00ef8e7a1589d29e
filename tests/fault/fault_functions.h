// The functions the fault library can fail and the ways it fails them, by the names tests give them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Each name stands for every entry point a compiler may route the call to:
// open for open64, __open_2 and __open64_2 too; read for __read_chk; pread
// for pread64, __pread_chk and __pread64_chk; pwrite for pwrite64; fstat for
// fstat64; poll for __poll_chk; getc for fgetc and _IO_getc; fread for
// fread_unlocked, __fread_chk and __fread_unlocked_chk; fflush for
// fflush_unlocked. A call is counted under its name whichever way it came.
// tcgetpgrp is the terminal's TIOCGPGRP, isatty the TCGETS it makes.
// faccessat counts only the calls that ask about an open descriptor
// (AT_EMPTY_PATH), which kernels before 5.8 and some seccomp profiles
// refuse with EINVAL or ENOSYS; a question by name is neither counted nor
// failed.
//
// output stands for the writes of standard output's stdio buffer, which stdio
// makes by calls of its own that no preload reaches. Only a run that chooses
// it counts them: a stream of the library's own then takes stdout's place,
// its buffer as large as stdio's for the descriptor, and writes to
// descriptor 1 itself.
enum class fault_function : std::size_t {
    open,
    read,
    pread,
    pwrite,
    write,
    close,
    fstat,
    fsync,
    fdatasync,
    tcgetattr,
    tcsetattr,
    tcgetpgrp,
    isatty,
    poll,
    getc,
    fread,
    fflush,
    fclose,
    faccessat,
    output,
};

inline constexpr std::array<std::string_view, 20> fault_function_names = {
    "open",      "read",      "pread",     "pwrite", "write", "close", "fstat",  "fsync",     "fdatasync", "tcgetattr",
    "tcsetattr", "tcgetpgrp", "isatty",    "poll",   "getc",  "fread", "fflush", "fclose",    "faccessat", "output",
};

// The ways the chosen call fails:
//   errno             it fails with an error number and does nothing (close
//                     and fclose still release what they close, as they do
//                     on Linux whatever they report)
//   short             it does part of the work, half of what was asked, and
//                     says so; for fread a read error follows the part read
//   short-then-errno  as short, and the next call of the same function fails
//                     with the error number: a disk running full
//   eintr             it fails with EINTR once, as if a signal came first
//   one-byte          it and every later call of the same function move one
//                     byte at most, as a slow pipe or device does
//   short-then-eof    as short, and every later call of the same function on
//                     that descriptor, until it is closed, finds the end of
//                     the file: a file cut under its reader
//   partial           tcsetattr: it makes every change asked for but one part
//                     of the settings, named by TARVO_FAULT_KEPT, which stays
//                     in line mode: ICANON, ECHO, ICRNL, INLCR or IGNCR set,
//                     VMIN 0 or VTIME 1. It still succeeds, as tcsetattr does
//                     when any one change took.
inline constexpr std::string_view mode_errno = "errno";
inline constexpr std::string_view mode_short = "short";
inline constexpr std::string_view mode_short_then_errno = "short-then-errno";
inline constexpr std::string_view mode_eintr = "eintr";
inline constexpr std::string_view mode_one_byte = "one-byte";
inline constexpr std::string_view mode_short_then_eof = "short-then-eof";
inline constexpr std::string_view mode_partial = "partial";

// The environment that chooses the fault and where the report goes.
inline constexpr const char* fault_function_variable = "TARVO_FAULT_FUNCTION";
inline constexpr const char* fault_call_variable = "TARVO_FAULT_CALL";  // 1 for the first call
inline constexpr const char* fault_mode_variable = "TARVO_FAULT_MODE";
inline constexpr const char* fault_errno_variable =
    "TARVO_FAULT_ERRNO";  // a number; each function has its own default
inline constexpr const char* fault_report_variable = "TARVO_FAULT_REPORT";
inline constexpr const char* fault_kept_variable = "TARVO_FAULT_KEPT";  // for partial

// Besides failing a call, the library can do something to the program from
// outside at one chosen call, as another program or the system would at
// that moment: on the descriptor of a pread, pwrite, fsync or fstat, before
// the call runs or just after it returns. The acts:
//   truncate:LENGTH             cut the file to LENGTH bytes
//   overwrite:OFFSET:HEX        write the bytes HEX (two digits each) at OFFSET
//   signal:NUMBER               send the program the signal NUMBER
//   rename:FROM:TO              rename the file FROM over TO, as a program
//                               replacing a file does; at a call of any
//                               function, descriptor or not
// The call is counted as the fault's calls are, and may be a faulted one.
inline constexpr const char* act_function_variable = "TARVO_ACT_FUNCTION";
inline constexpr const char* act_call_variable = "TARVO_ACT_CALL";  // 1 for the first call
inline constexpr const char* act_when_variable = "TARVO_ACT_WHEN";  // before (the default) or after
inline constexpr const char* act_variable = "TARVO_ACT";
