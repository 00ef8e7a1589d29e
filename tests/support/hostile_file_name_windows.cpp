// The most hostile file name on Windows: names are UTF-16 and hold no control byte, quote or backslash.
#include "hostile_file_name.h"

hostile_file_name most_hostile_file_name()
{
    return {"\xc3\xa9t\xc3\xa9 & x.set", "\"\\u00C3\\u00A9t\\u00C3\\u00A9 & x.set\""};
}
