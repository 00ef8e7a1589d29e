// The errors and warnings bindset gives about its inputs, gathered in line order and told on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class diagnostic_level : unsigned char { error, warning };

struct diagnostic {
    diagnostic_level level;
    int line;    // 1-based; 0 for one about the whole file
    int column;  // 1-based byte of the line where the offending word or byte begins; 0 for none
    std::string message;
};

struct diagnostics {
    std::vector<diagnostic> list;
    std::size_t errors = 0;
};

void add_error(diagnostics& found, int line, int column, std::string message);
void add_warning(diagnostics& found, int line, int column, std::string message);

// At most this many errors, and as many warnings, are told; a last line says
// how many more there were.
inline constexpr std::size_t max_told_errors = 50;

// Tells every diagnostic on standard error, in line order (stable for equal
// lines), one line each: "bindset: FILE:LINE:COL: error: MESSAGE", or
// "bindset: FILE: error: MESSAGE" for one about the whole file. The file name
// is written with its control bytes made safe.
void tell_diagnostics(const diagnostics& found, const char* file_name);
