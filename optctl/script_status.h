// The exit statuses of the modes for scripts (--get, --set, --help, --version); the menu keeps its own.
#pragma once

constexpr int script_done = 0;        // the result was printed, or the save made, or nothing needed saving
constexpr int script_failed = 1;      // the file could not be read or saved, or the result not printed
constexpr int script_wrong_usage = 2; // a wrong combination, a bad assignment or name, a value out of range
