// The known name nearest to a misspelt one, for the "did you mean" of an error.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The name among names nearest to word by edit distance (a swap of two
// neighbouring bytes counts as one edit, case is ignored), or nullptr when
// none is near enough to be the word meant. The first of equally near names
// wins.
const char* nearest_name(std::string_view word, std::span<const char* const> names);

// The names of the key names table and of the functions, in table order.
std::span<const char* const> key_name_list();
std::span<const char* const> function_name_list();

// ": did you mean 'NAME'?" with the nearest name, or nothing when none is near.
std::string did_you_mean(std::string_view word, std::span<const char* const> names);
