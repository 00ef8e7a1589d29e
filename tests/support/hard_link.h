// A second name for a file: a hard link, which a save must keep pointing at the file it saved.
#pragma once

#include <string>

bool make_hard_link(const std::string& existing, const std::string& new_name);
