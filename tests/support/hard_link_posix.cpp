// A hard link on POSIX.
#include "hard_link.h"

#include <unistd.h>

bool make_hard_link(const std::string& existing, const std::string& new_name)
{
    return link(existing.c_str(), new_name.c_str()) == 0;
}
