// Which ways of failing each function are tried: those its callers can meet in practice.
#pragma once

#include <string_view>
#include <vector>

#include "fault_functions.h"

struct fault_target {
    std::string_view function;
    std::vector<std::string_view> modes;
};

// fstat and tcgetattr do not wait, so no signal can interrupt them; nor does
// tcgetpgrp, which is failed with EINTR all the same, since an interrupted
// answer must not pass for "not in the foreground". Only
// calls that move data can come back short. Only files can end under their
// reader.
inline const std::vector<fault_target> fault_targets = {
    {"open", {mode_errno, mode_eintr}},
    {"read", {mode_errno, mode_short, mode_short_then_errno, mode_eintr}},
    {"pread", {mode_errno, mode_short, mode_short_then_errno, mode_short_then_eof, mode_one_byte, mode_eintr}},
    {"pwrite", {mode_errno, mode_short, mode_short_then_errno, mode_one_byte, mode_eintr}},
    {"write", {mode_errno, mode_short, mode_short_then_errno, mode_eintr}},
    {"close", {mode_errno, mode_eintr}},
    {"fstat", {mode_errno}},
    {"fsync", {mode_errno, mode_eintr}},
    {"fdatasync", {mode_errno, mode_eintr}},
    {"tcgetattr", {mode_errno}},
    {"tcsetattr", {mode_errno, mode_eintr}},
    {"tcgetpgrp", {mode_errno, mode_eintr}},
    {"isatty", {mode_errno}},
    {"poll", {mode_errno, mode_eintr}},
    {"getc", {mode_errno, mode_eintr}},
    {"fread", {mode_errno, mode_short, mode_eintr}},
    {"fflush", {mode_errno, mode_eintr}},
    {"fclose", {mode_errno, mode_eintr}},
};
