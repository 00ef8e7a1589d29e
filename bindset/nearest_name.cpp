// Edit distance between a word and the known names, for the "did you mean" of an error.
#include "nearest_name.h"

#include <algorithm>
#include <array>

#include "function_names.h"
#include "key_names.h"

namespace {

// No known name is longer than this; a longer word is meant as no name.
constexpr std::size_t longest_compared = 40;
// Every key and function name is shorter.
constexpr std::size_t longest_name = 48;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The optimal string alignment distance: insertions, deletions, changes and
// swaps of neighbours, each one edit. b is a known name, shorter than
// longest_name.
std::size_t edit_distance(std::string_view a, std::string_view b)
{
    const std::size_t columns = b.size() + 1;
    std::array<std::size_t, longest_name + 1> rows[3];
    std::size_t* before_last = rows[0].data();
    std::size_t* last = rows[1].data();
    std::size_t* current = rows[2].data();
    for (std::size_t j = 0; j < columns; ++j)
        last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j < columns; ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            current[j] = std::min({last[j] + 1, current[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                current[j] = std::min(current[j], before_last[j - 2] + 1);
        }
        std::swap(before_last, last);
        std::swap(last, current);
    }
    return last[columns - 1];
}

// Short words are near a name only one edit away; longer ones may have more.
std::size_t nearness_limit(std::size_t length)
{
    if (length <= 4)
        return 1;
    return length <= 8 ? 2 : 3;
}

}  // namespace

const char* nearest_name(std::string_view word, std::span<const char* const> names)
{
    if (word.empty() || word.size() > longest_compared)
        return nullptr;
    const std::size_t limit = nearness_limit(word.size());
    const char* best = nullptr;
    std::size_t best_distance = limit + 1;
    for (const char* name : names) {
        const std::string_view candidate = name;
        const std::size_t length_gap =
            candidate.size() > word.size() ? candidate.size() - word.size() : word.size() - candidate.size();
        if (length_gap >= best_distance || candidate.size() >= longest_name)
            continue;
        const std::size_t distance = edit_distance(word, candidate);
        // Changing every byte of a word makes no suggestion.
        if (distance < best_distance && distance < word.size()) {
            best = name;
            best_distance = distance;
        }
    }
    return best;
}

std::string did_you_mean(std::string_view word, std::span<const char* const> names)
{
    const char* near = nearest_name(word, names);
    return near != nullptr ? std::string(": did you mean '") + near + "'?" : std::string();
}

std::span<const char* const> key_name_list()
{
    static const std::array<const char*, key_name_count> names = [] {
        std::array<const char*, key_name_count> list{};
        for (int i = 0; i < key_name_count; ++i)
            list[static_cast<std::size_t>(i)] = key_names[i].name;
        return list;
    }();
    return names;
}

std::span<const char* const> function_name_list()
{
    static const std::array<const char*, function_name_count> names = [] {
        std::array<const char*, function_name_count> list{};
        for (int i = 0; i < function_name_count; ++i)
            list[static_cast<std::size_t>(i)] = function_names[i].name;
        return list;
    }();
    return names;
}
