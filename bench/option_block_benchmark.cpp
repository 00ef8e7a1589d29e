// How long the option block search takes over a whole window.
#include "option_block.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// The block at the last place it may stand, behind a window of ordinary bytes
// (few of them the marker's first byte) or of nothing but that byte.
void find_block_at_window_end(benchmark::State& state)
{
    std::vector<std::uint8_t> window(search_window_size);
    if (state.range(0) == 0) {
        for (std::size_t i = 0; i < window.size(); ++i)
            window[i] = static_cast<std::uint8_t>(i * 7 + 1);
    } else {
        std::memset(window.data(), 'C', window.size());
    }
    std::memcpy(window.data() + window.size() - marked_block_size, option_marker.data(), option_marker.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(find_option_block(window, window.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(window.size()));
}
BENCHMARK(find_block_at_window_end)->ArgName("all_C")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
