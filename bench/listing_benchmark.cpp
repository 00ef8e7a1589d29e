// How long the two reports of bindlist take on the largest inputs the editor writes.
#include "binding_listing.h"
#include "full_table.h"
#include "json_report.h"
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

// Loads the table at capacity from its bytes, as a bindlist run would.
bool load_full_table()
{
    const std::string bytes = key_set_bytes(full_table());
    key_set_table = {};
    return load_key_set_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}) == 1;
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
    if (!load_full_table()) {
        state.SkipWithError("the table at capacity does not load");
        return;
    }
    const silenced_stdout silence;
    for (auto _ : state) {
        build_name_index();
        for (int position = 0; position <= key_set_table.last_binding; ++position)
            list_entry(static_cast<std::int16_t>(position));
    }
    state.SetItemsProcessed(state.iterations() * max_bindings);
}
BENCHMARK(full_table_listing)->Unit(benchmark::kMicrosecond);

// The same bindings as one JSON document, built whole in memory as --json builds it.
void full_table_json(benchmark::State& state)
{
    if (!load_full_table()) {
        state.SkipWithError("the table at capacity does not load");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        build_name_index();
        document_buffer document;
        for (int position = 0; position < table_binding_count(); ++position) {
            const binding_description description = describe_table_binding(position);
            std::size_t steps = 0;
            append_json_binding_start(document, description, steps);
            append_json_binding_end(document, description.kind, steps);
        }
        bytes = document.size;
        benchmark::DoNotOptimize(document.bytes);
        free_document(document);
    }
    state.SetItemsProcessed(state.iterations() * max_bindings);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(full_table_json)->Unit(benchmark::kMicrosecond);

// The sort on its own: the names of the table at capacity, built and put in order.
void full_table_name_index(benchmark::State& state)
{
    if (!load_full_table()) {
        state.SkipWithError("the table at capacity does not load");
        return;
    }
    for (auto _ : state) {
        build_name_index();
        benchmark::DoNotOptimize(name_index[0].table_index);
    }
    state.SetItemsProcessed(state.iterations() * max_bindings);
}
BENCHMARK(full_table_name_index)->Unit(benchmark::kMicrosecond);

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
