// Converting a typed entry to a number without locale, without wrapping on overflow.
#include "value_entry.h"

#include <limits>

#include "blank_character.h"

std::optional<long long> convert_entry(std::string_view entry)
{
    std::size_t i = 0;
    while (i < entry.size() && is_blank_character(entry[i]))
        ++i;
    bool negative = false;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) {
        negative = entry[i] == '-';
        ++i;
    }
    // The magnitude of the most negative long long is one more than the
    // largest positive one, so it is built up unsigned.
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
    unsigned long long magnitude = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(entry[i] - '0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<long long>(magnitude);
    if (magnitude == limit)
        return std::numeric_limits<long long>::min();
    return -static_cast<long long>(magnitude);
}

int accept_entry(std::string_view entry, int minimum, int maximum)
{
    const std::optional<long long> number = convert_entry(entry);
    if (!number || *number < minimum || *number > maximum)
        return -1;
    return static_cast<int>(*number);
}
