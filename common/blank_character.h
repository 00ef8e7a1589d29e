// The blanks that may stand around a number the user or the editor wrote: C's white space, whatever the locale says.
#pragma once

// c is a byte as getc gives it, or a char; EOF and bytes above 127 are no blank.
constexpr bool is_blank_character(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
