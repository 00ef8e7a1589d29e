// How long the two reports of bindlist take on the largest inputs the editor writes.
#include "binding_listing.h"
#include "function_names.h"
#include "key_names.h"
#include "key_set_table.h"
#include "single_key_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A macro of ten words that takes every path of the step walk: a function, a
// run of keystrokes (words no table names, so both lookups go the whole way),
// a key, another function, a single keystroke, the end.
constexpr std::uint16_t long_macro[] = {10003, 'h', 'e', 'l', 'l', 'o', 0x1C0D, 10042, 'x', 0};
constexpr int macro_words = sizeof long_macro / sizeof long_macro[0];

// 500 macro bindings whose steps fill the pool to its last word.
void fill_table_to_capacity()
{
    key_set_table = {};
    key_set_table.last_binding = max_bindings - 1;
    key_set_table.last_pool_word = max_pool_words - 1;
    for (int i = 0; i < max_bindings; ++i) {
        binding& row = key_set_table.bindings[i];
        row.key1 = key_names[i % key_name_count].code;
        row.key2 = i < key_name_count ? 0 : key_names[(i * 7) % key_name_count].code;
        row.key3 = i < 2 * key_name_count ? 0 : key_names[(i * 13) % key_name_count].code;
        row.kind = bind_macro;
        row.value = static_cast<std::uint16_t>(i * macro_words);
    }
    for (int word = 0; word < max_pool_words; ++word)
        key_set_table.string_pool[word] = long_macro[word % macro_words];
}

// Standard output goes to /dev/null while the loop runs, so that the terminal
// is not what gets measured; the benchmark's own report comes after.
class silenced_stdout {
public:
    silenced_stdout() : saved_(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~silenced_stdout()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    silenced_stdout(const silenced_stdout&) = delete;
    silenced_stdout& operator=(const silenced_stdout&) = delete;

private:
    int saved_;
};

void full_table_listing(benchmark::State& state)
{
    fill_table_to_capacity();
    const silenced_stdout silence;
    for (auto _ : state) {
        build_name_index();
        for (int position = 0; position <= key_set_table.last_binding; ++position)
            list_entry(static_cast<std::int16_t>(position));
    }
    state.SetItemsProcessed(state.iterations() * max_bindings);
}
BENCHMARK(full_table_listing)->Unit(benchmark::kMicrosecond);

void single_key_long_macro(benchmark::State& state)
{
    // f1 bound to a macro of 5000 step words, the length of a full pool.
    std::string text = "15104\n0\n0\n1\n0\n";
    for (int word = 0; word < 5000; ++word)
        text += std::to_string(long_macro[word % (macro_words - 1)]) + "\n";
    text += "0\n";
    char path[] = "/tmp/bindlist-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("cannot write the single-key file");
        return;
    }
    close(fd);
    {
        const silenced_stdout silence;
        for (auto _ : state)
            benchmark::DoNotOptimize(list_single_key_file(path));
    }
    unlink(path);
}
BENCHMARK(single_key_long_macro)->Unit(benchmark::kMicrosecond);

// The two lookups on their own, over every 16-bit word.
void name_lookups_all_words(benchmark::State& state)
{
    for (auto _ : state) {
        int found = 0;
        for (unsigned word = 0; word <= 0xFFFF; ++word) {
            found += find_function_code(static_cast<std::uint16_t>(word)) >= 0;
            found += find_key_code(static_cast<key_code>(word)) >= 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 2 * 65536);
}
BENCHMARK(name_lookups_all_words)->Unit(benchmark::kMicrosecond);

}  // namespace
