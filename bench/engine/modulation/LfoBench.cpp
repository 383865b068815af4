#include "engine/modulation/LFO.h"
#include "engine/params/SharedConstants.h"

#include <benchmark/benchmark.h>

// One slewed LFO sample, as a voice reads it every sample. Argument: the shape's position in the list
// (1 sinus: a table read; 4 random: the walk and the limiter; 6 staircase: a table read and the limiter).
static void LfoSample (benchmark::State& state)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setWaveform ((int) state.range (0));
    lfo.setFrequency (3.0f);
    lfo.slewLimiter.setSlope (0.1f, lfo.getFrequency());
    lfo.restart();
    for (auto _ : state)
        benchmark::DoNotOptimize (lfo.getNextSlewedSample());
    state.SetItemsProcessed (state.iterations());
    state.SetLabel (lfoShapeNames[(int) state.range (0)].toStdString());
}
BENCHMARK (LfoSample)->ArgName ("shape")->Arg (1)->Arg (4)->Arg (6);
