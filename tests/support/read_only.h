// Making a file read-only, or writable again, as its owner would.
#pragma once

#include <string>

// Clears every write permission bit, or the read-only attribute's opposite;
// writable again gives the owner write permission back.
bool set_read_only(const std::string& path, bool read_only);
