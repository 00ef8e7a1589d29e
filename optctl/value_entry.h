// The number typed at a value prompt: leading blanks, a sign and digits, the rest of the line ignored.
#pragma once

#include <optional>
#include <string_view>

// Converts an entry line: white space skipped, one optional sign, then the
// decimal digits up to the first other character. An entry without digits
// gives 0. A number beyond what a long long holds gives nothing, never a
// value wrapped into range.
std::optional<long long> convert_entry(std::string_view entry);

// The number an entry gives when it lies within minimum to maximum, both
// included, else -1 (no range here reaches below 0). What the value prompt
// accepts, whatever the line holds.
int accept_entry(std::string_view entry, int minimum, int maximum);
