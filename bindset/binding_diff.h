// The bindings that differ between two sources, in the listing's order, as decompile writes them.
#pragma once

#include <string>

#include "key_source.h"

// The difference of a and b: "~ header" and "~ tail" first when those
// differ, then for each binding only in a, or changed, its lines with "- ",
// and for each only in b, or the b side of a changed one right after its
// "- " lines, with "+ ". Bindings are matched by their three key words and,
// for repeats, their place among the bindings of that sequence; the pool's
// layout alone is no difference. Empty when they are the same.
std::string describe_differences(const key_source& a, const key_source& b);
