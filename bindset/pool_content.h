// What a place in a source's own pool holds, read as the table core's description reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "key_source.h"

// The step words of the list at place at: up to its 0 word or the end of the pool.
std::vector<std::uint16_t> pool_steps_at(std::span<const std::uint16_t> pool, std::size_t at);

// The bytes of the SKRIB name at place at, low byte of each word first: up to
// its zero byte or the end of the pool.
std::string pool_name_at(std::span<const std::uint16_t> pool, std::size_t at);

// The binding with what it reaches in source's own pool as its own steps or
// name, and at_pool clear; any other binding as it is.
source_binding content_binding(const key_source& source, const source_binding& binding);
