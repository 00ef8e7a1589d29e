// Fuzzes the value prompt's conversion: an accepted number lies in its option's range, and the conversion agrees with strtoll.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "option_table.h"
#include "value_entry.h"

namespace {

// An independent reading of the same rules: in the C locale strtoll skips the
// same six blanks, takes one sign and decimal digits, and reports a number
// out of its reach with ERANGE. It stops at a zero byte, as the entry's
// digits do.
std::optional<long long> reference_conversion(const std::string& entry)
{
    errno = 0;
    const long long number = std::strtoll(entry.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string entry(reinterpret_cast<const char*>(data), size);
    const std::optional<long long> number = convert_entry(entry);
    if (number != reference_conversion(entry))
        std::abort();
    for (const option_row& range : option_rows) {
        const int accepted = accept_entry(entry, range.minimum, range.maximum);
        if (accepted != -1 && (accepted < range.minimum || accepted > range.maximum))
            std::abort();
        // Nor is a number within the range refused or taken as another.
        const bool in_range = number && *number >= range.minimum && *number <= range.maximum;
        if (accepted != (in_range ? static_cast<int>(*number) : -1))
            std::abort();
    }
    return 0;
}
