#include "engine/oscillators/CzOscillator.h"
#include "engine/oscillators/DwpmOscillator.h"

#include <benchmark/benchmark.h>

// One output sample as a voice computes it: shape through its smoother, base frequency (sweep and
// both sine frequencies), then the sample itself. Width and pitch move every sample, as under an
// envelope and vibrato, so nothing is skipped as unchanged: the worst case. Argument: 1 for 4x
// oversampling.
static void CzOscillatorSample (benchmark::State& state)
{
    CzOscillator osc;
    osc.setOversampling (state.range (0) != 0);
    osc.setSampleRate (48000.0f);
    osc.setMode (CzOscillator::ratioTable);
    osc.setRatioControl (0.7f);
    osc.setWarpAmount (1.3f);
    osc.setSweepRange (0.5f, 0.5f);
    osc.resetPhases();
    float width = 0.3f, hz = 220.0f;
    for (auto _ : state)
    {
        width = width < 0.9f ? width + 1.0e-6f : 0.3f;
        hz = hz < 240.0f ? hz + 1.0e-4f : 220.0f;
        osc.setShape (width, 0.2f, true);
        osc.setBaseFrequency (hz);
        benchmark::DoNotOptimize (osc.getNextSample());
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (CzOscillatorSample)->ArgName ("oversampling")->Arg (0)->Arg (1);

static void DwpmOscillatorSample (benchmark::State& state)
{
    DwpmOscillator osc;
    osc.prepare (48000.0f, state.range (0) != 0 ? 4 : 1);
    osc.reset (0.3f, 220.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize (osc.next (0.3f, 6, 0.5f, 220.0f));
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (DwpmOscillatorSample)->ArgName ("oversampling")->Arg (0)->Arg (1);
