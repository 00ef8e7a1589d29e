// A POSIX terminal is whatever isatty says is one: a pseudo-terminal, a serial line or a console.
#include "terminal_output.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool is_terminal_output(std::FILE* stream)
{
    const int fd = fileno(stream);
    return fd >= 0 && isatty(fd) == 1;
}

namespace {

bool same_letters(const char* a, const char* b, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

}  // namespace

bool terminal_decodes_utf8()
{
    // The locale that LC_CTYPE takes, by the order POSIX gives them; no call to
    // setlocale, which would change what the rest of the run's C library does.
    const char* locale = nullptr;
    static const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* variable : variables) {
        locale = std::getenv(variable);
        if (locale != nullptr && locale[0] != '\0')
            break;
        locale = nullptr;
    }
    if (locale == nullptr)
        return false;
    const char* codeset = std::strchr(locale, '.');
    if (codeset == nullptr)
        return false;
    ++codeset;
    const char* modifier = std::strchr(codeset, '@');
    const std::size_t length = modifier != nullptr ? static_cast<std::size_t>(modifier - codeset) : std::strlen(codeset);
    return (length == 5 && same_letters(codeset, "utf-8", 5)) || (length == 4 && same_letters(codeset, "utf8", 4));
}
