// The whole instrument as a host runs it: every effect on, 48 kHz, 512-sample blocks, a sustained
// patch held on 1, 8 or 40 voices, the oscillator's oversampling off or on. Reports the real-time
// factor (audio seconds rendered per second of rendering) and the worst single block.
#include "bench/support/BenchSupport.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

namespace
{
void wholeProcessor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const int voices = (int) state.range (0);
    const bool oversampled = state.range (1) != 0;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    DrelinAudioProcessor p;
    bench::setEveryEffectPatch (p, oversampled);
    p.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // "numvoices" reaches the synthesiser in the first block and stops at 20; 40 voices need the
    // synthesiser's full pool, set after that block so that the notes find it.
    p.processBlock (buffer, midi);
    p.synth.maxVoices = voices;
    for (int i = 0; i < voices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 36 + i, 0.8f), 0);
    p.processBlock (buffer, midi);
    p.synth.maxVoices = voices;
    for (int i = 0; i < 40; ++i)   // settle: the convolution's background load, the voice count
    {
        midi.clear();
        p.processBlock (buffer, midi);
        p.synth.maxVoices = voices;
    }

    double worst = 0.0;
    juce::int64 blocks = 0;
    for (auto _ : state)
    {
        midi.clear();
        const auto start = std::chrono::steady_clock::now();
        p.processBlock (buffer, midi);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        worst = std::max (worst, seconds);
        ++blocks;
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
    if (p.synth.countActiveVoices() != voices)
        state.SkipWithError ("not every note was sounding");
    const double audioSeconds = (double) blocks * blockSize / sampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["worst_block_ms"] = worst * 1000.0;
    state.counters["block_budget_ms"] = blockSize / sampleRate * 1000.0;
    state.counters["voices_sounding"] = p.synth.countActiveVoices();
}
}

BENCHMARK (wholeProcessor)
    ->ArgsProduct ({ { 1, 8, 40 }, { 0, 1 } })
    ->ArgNames ({ "voices", "oversampled" })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (2.0);
