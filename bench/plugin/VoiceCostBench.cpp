// Instruction counts, for callgrind (scripts/voice-cost.sh): 8, 16 and 40 held voices, 48 kHz,
// 512-sample blocks, one second rendered once, for the default patch and the every-effect patch with
// the oscillator's oversampling off and on. The measured work sits in two functions of its own, so that
// callgrind can count them alone: the voices (parameter push and synthesiser) and the whole
// processor. A count does not move with the machine's load, unlike a time.
#include "bench/support/BenchSupport.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int measuredBlocks = 94;   // about a second

[[gnu::noinline]] void measuredVoiceBlocks (DrelinAudioProcessor& p, juce::AudioBuffer<float>& buffer,
                                            juce::MidiBuffer& midi)
{
    for (int b = 0; b < measuredBlocks; ++b)
    {
        juce::ScopedNoDenormals noDenormals;
        buffer.clear();
        // pushed every block, where the processor pushes only after a change: an upper bound
        p.pushVoiceParameters (0.5);
        p.setVoiceLfoRates (0.5);
        p.synth.renderNextBlock (buffer, midi, blockSize);
    }
}

[[gnu::noinline]] void measuredProcessorBlocks (DrelinAudioProcessor& p, juce::AudioBuffer<float>& buffer,
                                                juce::MidiBuffer& midi, int voices)
{
    for (int b = 0; b < measuredBlocks; ++b)
    {
        p.processBlock (buffer, midi);
        p.synth.maxVoices = voices;
    }
}

void voiceCost (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const bool everyEffect = state.range (0) != 0;
    const bool oversampled = state.range (1) != 0;
    const int voices = (int) state.range (2);

    DrelinAudioProcessor p;
    bench::setPatch (p, everyEffect, oversampled);
    p.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    p.applyVoiceCount (voices);
    for (int i = 0; i < voices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 36 + i, 0.8f), 0);
    p.processBlock (buffer, midi);
    midi.clear();
    // past the attack (the amp's response is in place from prepare on)
    for (int i = 0; i < 50; ++i)
    {
        p.processBlock (buffer, midi);
        p.synth.maxVoices = voices;
    }

    for (auto _ : state)
    {
        measuredVoiceBlocks (p, buffer, midi);
        measuredProcessorBlocks (p, buffer, midi, voices);
    }
    if (p.synth.countActiveVoices() != voices)
        state.SkipWithError ("not every note was sounding");
    state.counters["voice_samples"] = (double) voices * measuredBlocks * blockSize;
}
}   // namespace

BENCHMARK (voiceCost)
    ->ArgNames ({ "everyEffect", "oversampled", "voices" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1 }, { 8, 16, 40 } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
