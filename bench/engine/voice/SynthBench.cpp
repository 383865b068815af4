// Render cost of the voices alone: N held notes of a sustained patch, 10 s at 48 kHz in 512-sample
// blocks; per block the processor pushes its parameter values into the voices and the synthesiser
// renders them (the master chain is timed with the whole processor elsewhere). The counter
// realtime_factor is audio seconds rendered per second of wall-clock time.
#include "bench/support/BenchSupport.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double audioSeconds = 10.0;

using bench::setPlain;

void renderHeldVoices (benchmark::State& state)
{
    using namespace ParameterRow;
    const int voices = (int) state.range (0);
    const bool oversampled = state.range (1) != 0;

    juce::ScopedJuceInitialiser_GUI juce;
    DrelinAudioProcessor p;
    setPlain (p, oversmpld, oversampled ? 1.0f : 0.0f);
    setPlain (p, sustain1, 1.0f);
    if (state.range (2) != 0)   // the richer patch: filter pair, LFO on the width, sub-oscillator
    {
        setPlain (p, bpfilter1, 1.25f);   // "LP 8va"
        setPlain (p, lfowave, 0.25f);   // "sinus" on the voice LFO
        setPlain (p, lforate, 0.5f);
        setPlain (p, lfoquantize, 0.3f);
        setPlain (p, submix, 0.3f);
    }
    p.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto renderBlock = [&] {
        juce::ScopedNoDenormals noDenormals;
        buffer.clear();
        p.pushVoiceParameters (0.5);
        p.setVoiceLfoRates (0.5);
        p.synth.renderNextBlock (buffer, midi, blockSize);
    };

    p.applyVoiceCount (40);   // every voice may hold a key
    for (int k = 0; k < voices; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + k, 0.8f), 0);
    renderBlock();
    midi.clear();

    const int blocks = (int) (audioSeconds * sampleRate / blockSize);
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
            renderBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }

    if (p.synth.countActiveVoices() != voices)
        state.SkipWithError ("not every note was sounding");
    state.counters["realtime_factor"] = benchmark::Counter (blocks * blockSize
                                                                / sampleRate,   // audio seconds per iteration
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
}   // namespace

BENCHMARK (renderHeldVoices)
    ->ArgNames ({ "voices", "oversampled", "rich" })
    ->ArgsProduct ({ { 1, 8, 40 }, { 0, 1 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime (2.0);
