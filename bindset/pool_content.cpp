// Reading the step lists and SKRIB names that a source's own pool holds at a place.
#include "pool_content.h"

// Turns a place in a pool into the content that stands there: words up to a 0 word for macro and
// recorded bindings, bytes up to a zero byte for skrib ones. content_binding picks the reader by
// form and gives a copy that no longer needs the pool. A place at or past the end gives empty
// content.
std::vector<std::uint16_t> pool_steps_at(std::span<const std::uint16_t> pool, std::size_t at)
{
    std::vector<std::uint16_t> steps;
    for (std::size_t word = at; word < pool.size() && pool[word] != 0; ++word)
        steps.push_back(pool[word]);
    return steps;
}

std::string pool_name_at(std::span<const std::uint16_t> pool, std::size_t at)
{
    std::string name;
    for (std::size_t word = at; word < pool.size(); ++word) {
        const auto low = static_cast<char>(pool[word] & 0xFF);
        const auto high = static_cast<char>(pool[word] >> 8);
        if (low == 0)
            break;
        name += low;
        // An odd length ends in a high byte: 0x0041 gives A and stops here.
        if (high == 0)
            break;
        name += high;
    }
    return name;
}

source_binding content_binding(const key_source& source, const source_binding& binding)
{
    source_binding content = binding;
    if (!binding.at_pool)
        return content;
    if (binding.form == entry_form::macro || binding.form == entry_form::recorded)
        content.steps = pool_steps_at(source.pool, binding.value);
    else if (binding.form == entry_form::skrib)
        content.skrib_name = pool_name_at(source.pool, binding.value);
    content.at_pool = false;
    return content;
}
