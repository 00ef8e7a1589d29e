// Text as it is written with the line ends of the PC world, each line feed after a carriage return.
#pragma once

#include <string>

inline std::string with_crlf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}
