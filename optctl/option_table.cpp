// Looking up the five options by name, and what each can hold.
#include "option_table.h"

std::optional<std::size_t> option_row_named(std::string_view name)
{
    for (std::size_t row = 0; row < option_rows.size(); ++row)
        if (option_rows[row].name == name)
            return row;
    return std::nullopt;
}

bool storable(const option_row& row, long long value)
{
    return value % row.factor == 0 && value / row.factor >= row.minimum && value / row.factor <= row.maximum;
}
