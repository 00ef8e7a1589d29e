// The largest table the editor writes, for the benchmarks.
#include "full_table.h"

#include "key_names.h"
#include "key_set_table.h"

key_set_image full_table()
{
    key_set_image image;
    // Names of one, two and three keys, so that the sort meets every length.
    for (int i = 0; i < max_bindings; ++i) {
        const std::uint16_t key1 = key_names[i % key_name_count].code;
        const std::uint16_t key2 = i < key_name_count ? 0 : key_names[(i * 7) % key_name_count].code;
        const std::uint16_t key3 = i < 2 * key_name_count ? 0 : key_names[(i * 13) % key_name_count].code;
        image.bindings.push_back({key1, key2, key3, bind_macro, static_cast<std::uint16_t>(i * macro_words)});
    }
    for (int word = 0; word < max_pool_words; ++word)
        image.pool.push_back(long_macro[word % macro_words]);
    return image;
}
