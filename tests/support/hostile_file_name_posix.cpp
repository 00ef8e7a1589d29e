// The most hostile file name on POSIX: control bytes, a quote, a backslash and bytes that are no UTF-8.
#include "hostile_file_name.h"

hostile_file_name most_hostile_file_name()
{
    return {"\x1b]0;x\x07\"\\\xe9\xff.set", "\"\\u001B]0;x\\u0007\\\"\\\\\\u00E9\\u00FF.set\""};
}
