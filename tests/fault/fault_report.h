// What the fault library reports of a run: the calls, whether the fault struck, the writes left unsynced.
#pragma once

#include <map>
#include <string>
#include <vector>

// A write the program asked for on a file: where, and the bytes (at most 16).
struct asked_write {
    long offset = -1;
    std::string bytes;
};

struct fault_report {
    bool found = false;                 // the program left a report (it ended by exit)
    std::map<std::string, long> calls;  // by function name, calls after main started
    std::string fault = "none";         // none, not-reached, applied or not-applicable
    std::string act = "none";          // none, not-reached or applied
    long unsynced = 0;                  // closes and exits that left written data without an fsync
    std::vector<asked_write> writes;    // the first 40 writes it asked for on files, in order
};

fault_report read_fault_report(const std::string& path);

long calls_of(const fault_report& report, const std::string& function);
