// What a host's small blocks cost: 8 held notes at 48 kHz, the default patch and the every-effect
// patch, run in blocks of 1 to 512 samples (a low-latency host, or one that splits its blocks at
// automation points). The processor is prepared for 512-sample blocks and is handed shorter ones.
// Reports the real-time factor and the time per block; the difference from the 512-sample figure,
// spread over the blocks, is the fixed cost a block carries.
#include "bench/support/BenchSupport.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;
constexpr int notes = 8;

void smallBlocks (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const int blockSize = (int) state.range (0);
    const bool everyEffect = state.range (1) != 0;

    DrelinAudioProcessor p;
    bench::setPatch (p, everyEffect, false);
    p.prepareToPlay (sampleRate, maxBlock);

    juce::AudioBuffer<float> full (2, maxBlock);
    juce::MidiBuffer midi;
    p.processBlock (full, midi);
    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * i, 0.8f), 0);
    p.processBlock (full, midi);
    midi.clear();
    for (int i = 0; i < 20; ++i)   // past the attack
        p.processBlock (full, midi);

    // One iteration renders 512 samples in blocks of blockSize, each a buffer of its own length as a
    // host hands it.
    juce::AudioBuffer<float> buffer (2, blockSize);
    const int blocksPerIteration = maxBlock / blockSize;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            midi.clear();
            p.processBlock (buffer, midi);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
    if (p.synth.countActiveVoices() != notes)
        state.SkipWithError ("not every note was sounding");

    const double iterations = (double) state.iterations();
    state.counters["realtime_factor"] = benchmark::Counter (iterations * maxBlock / sampleRate,
                                                            benchmark::Counter::kIsRate);
    state.counters["block"] = benchmark::Counter (iterations * blocksPerIteration,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}

BENCHMARK (smallBlocks)
    ->ArgsProduct ({ { 1, 2, 4, 8, 16, 32, 64, 512 }, { 0, 1 } })
    ->ArgNames ({ "block", "everyEffect" })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (0.5);
