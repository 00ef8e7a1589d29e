// Reading NAME=VALUE strictly: a word the menu would take loosely ("+12abc") is refused here, so a typo never stores.
#include "option_assignment.h"

#include <limits>

#include "option_table.h"

namespace {

// An optional '-' and at least one decimal digit, nothing else; the digits
// are counted without ever holding more than a word can, so no length of
// them overflows.
assignment_fault convert_value(std::string_view digits, std::int16_t& value)
{
    if (digits.empty())
        return assignment_fault::empty_value;
    const bool negative = digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty())
        return assignment_fault::not_a_number;
    constexpr long limit = std::numeric_limits<std::int16_t>::max() + 1L;  // the magnitude of -32768
    long magnitude = 0;
    bool too_large = false;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return assignment_fault::not_a_number;
        if (!too_large) {
            magnitude = magnitude * 10 + (c - '0');
            too_large = magnitude > limit;
        }
    }
    if (too_large || (!negative && magnitude == limit))
        return assignment_fault::beyond_a_word;
    value = static_cast<std::int16_t>(negative ? -magnitude : magnitude);
    return assignment_fault::none;
}

}  // namespace

parsed_assignment parse_assignment(std::string_view text)
{
    parsed_assignment parsed;
    parsed.assignment.text = text;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        parsed.fault = assignment_fault::no_equals_sign;
        return parsed;
    }
    std::string_view value = text.substr(equals + 1);
    // A line from a Windows pipeline (what optctl.exe --get printed, fed back
    // through xargs) keeps its carriage return: one at the very end is taken
    // for the line end it was.
    if (value.ends_with('\r'))
        value.remove_suffix(1);
    parsed.fault = convert_value(value, parsed.assignment.value);
    if (parsed.fault != assignment_fault::none)
        return parsed;
    const std::optional<std::size_t> row = option_row_named(text.substr(0, equals));
    if (!row)
        parsed.fault = assignment_fault::unknown_name;
    else
        parsed.assignment.row = *row;
    return parsed;
}

void put_assignment_fault(std::FILE* stream, assignment_fault fault)
{
    switch (fault) {
    case assignment_fault::none:
        break;
    case assignment_fault::no_equals_sign:
        std::fputs("not of the form NAME=VALUE", stream);
        break;
    case assignment_fault::empty_value:
        std::fputs("the value is empty", stream);
        break;
    case assignment_fault::not_a_number:
        std::fputs("the value is not a decimal number (an optional '-' and digits only)", stream);
        break;
    case assignment_fault::beyond_a_word:
        std::fputs("the value does not fit in a 16-bit word (-32768 to 32767)", stream);
        break;
    case assignment_fault::unknown_name:
        std::fputs("no such option; the options are", stream);
        for (const option_row& row : option_rows)
            std::fprintf(stream, "%s%.*s", &row == &option_rows.front() ? " " : ", ", static_cast<int>(row.name.size()),
                         row.name.data());
        break;
    }
}

void put_unstorable_reason(std::FILE* stream, std::size_t row, std::int16_t value)
{
    const option_row& option = option_rows[row];
    if (storable(option, value))
        return;
    const long low = static_cast<long>(option.minimum) * option.factor;
    const long high = static_cast<long>(option.maximum) * option.factor;
    if (value >= low && value <= high)
        std::fprintf(stream, "not a multiple of %d", option.factor);
    else if (option.factor == 1)
        std::fprintf(stream, "outside %ld to %ld", low, high);
    else
        std::fprintf(stream, "outside %ld to %ld (multiples of %d)", low, high, option.factor);
}
