// The one place that decides whether a written file is sound: read back through the table core, it says what the source says.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "key_source.h"

// Reads bytes back with the loader (or the single-key reader) and the
// description that bindlist uses, and compares every binding, step and name
// with source, and the header, pool and tail. Gives an empty text when they
// agree, else what first differs, for an internal error.
std::string check_written(std::span<const std::uint8_t> bytes, const key_source& source);
