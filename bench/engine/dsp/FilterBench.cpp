#include "engine/dsp/TptFilter.h"

#include <benchmark/benchmark.h>

#include <array>

// One sample as the voice runs it: a new cutoff (smoothed, one tan) and the sample through the filter.
static void TptFilterSample (benchmark::State& state)
{
    TptFilter filter;
    filter.prepare ({ 48000.0, 512, 1 });
    filter.type = TptFilter::bandPass;
    filter.stateClamp = 6.4f;

    std::array<float, 4096> input {};
    uint32_t seed = 1;
    for (auto& x : input)
    {
        seed = seed * 1664525u + 1013904223u;
        x = (float) (int32_t) seed * (1.0f / 2147483648.0f);
    }

    size_t i = 0;
    float cutoff = 300.0f;
    for (auto _ : state)
    {
        cutoff = cutoff < 8000.0f ? cutoff * 1.0001f : 300.0f;
        filter.setCutoff (cutoff, 2.5f);
        benchmark::DoNotOptimize (filter.processSample (input[i]));
        i = (i + 1) & (input.size() - 1);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (TptFilterSample);
