// What the fault library reports of a run: the calls, whether the fault struck, the writes left unsynced.
#include "fault_report.h"

#include <fstream>
#include <sstream>

namespace {

// Parses the text report a run leaves, one record per line led by a keyword, into a fault_report
// that calls_of then looks counts up in; the bytes of a write arrive as hex digits and are decoded
// here.
std::string bytes_of_hex(const std::string& hex)
{
    std::string bytes;
    // Two digits make one byte, so 4142 gives AB; an odd last digit is dropped, and a pair such as
    // zz makes std::stoi throw.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

fault_report read_fault_report(const std::string& path)
{
    fault_report report;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Any line sets this, even one with an unknown keyword; a missing or empty file leaves
        // every default in place.
        report.found = true;
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "call") {
            std::string function;
            long count = 0;
            words >> function >> count;
            report.calls[function] = count;
        } else if (what == "fault") {
            words >> report.fault;
        } else if (what == "act") {
            words >> report.act;
        } else if (what == "unsynced") {
            words >> report.unsynced;
        } else if (what == "write") {
            asked_write write;
            std::string hex;
            words >> write.offset >> hex;
            write.bytes = bytes_of_hex(hex);
            report.writes.push_back(write);
        }
    }
    return report;
}

long calls_of(const fault_report& report, const std::string& function)
{
    const auto found = report.calls.find(function);
    // A function without a call line counts as zero calls.
    return found == report.calls.end() ? 0 : found->second;
}
