// What the fault library reports of a run: the calls, whether the fault struck, the writes left unsynced.
#pragma once

#include <map>
#include <string>

struct fault_report {
    bool found = false;                 // the program left a report (it ended by exit)
    std::map<std::string, long> calls;  // by function name, calls after main started
    std::string fault = "none";         // none, not-reached, applied or not-applicable
    std::string act = "none";          // none, not-reached or applied
    long unsynced = 0;                  // closes and exits that left written data without an fsync
    long first_write_offset = -1;       // where the program first asked to write to a file, or -1
    std::string first_write;            // the bytes it asked to write there (at most 64)
};

fault_report read_fault_report(const std::string& path);

long calls_of(const fault_report& report, const std::string& function);
