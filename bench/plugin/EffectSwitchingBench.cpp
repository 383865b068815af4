// The worst single blocks of the master chain, next to an ordinary one: the block in which the
// delay/chorus unit switches on (its lines are cleared first), the block in which the effects fall
// asleep after silence (all three units are cleared) and the block in which they wake on a note.
// 48 kHz, 512-sample blocks, every effect on, one voice. Each iteration times one such block;
// "worst_block_ms" is the slowest of them, the reported time their mean. ChorusReset times the
// delay/chorus unit's reset alone.
#include "bench/support/BenchSupport.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>

namespace
{
using bench::setPlain;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// The effects' switches fade over 20 ms: two blocks, and one to spare.
constexpr int fadeBlocks = (int) (0.02 * sampleRate / blockSize) + 2;

struct Rig
{
    Rig()
    {
        using namespace ParameterRow;
        for (auto [row, value] : { std::pair { eqon, 1.0f },
                                   { hson, 1.0f },
                                   { ampli, 1.0f },
                                   { fxon, 1.0f },
                                   { mix, 0.5f },
                                   { shimmer, 0.5f },
                                   { regen, 0.5f },
                                   { delay, 0.6f },
                                   { lim, 1.0f },
                                   { sustain1, 1.0f },
                                   { release1, 0.01f } })
            setPlain (p, row, value);
        p.prepareToPlay (sampleRate, blockSize);   // the amp's impulse response in place
        midi.ensureSize (4096);
    }

    /** One block; its time in seconds. */
    double block()
    {
        const auto start = std::chrono::steady_clock::now();
        p.processBlock (buffer, midi);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        midi.clear();
        return seconds;
    }

    void noteOn() { midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0); }
    void noteOff() { midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0); }

    juce::ScopedJuceInitialiser_GUI juceInit;
    DrelinAudioProcessor p;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

void report (benchmark::State& state, double worst)
{
    state.counters["worst_block_ms"] = worst * 1000.0;
    state.counters["block_budget_ms"] = blockSize / sampleRate * 1000.0;
}

void OrdinaryBlock (benchmark::State& state)
{
    Rig rig;
    rig.noteOn();
    for (int i = 0; i < 50; ++i)
        rig.block();
    double worst = 0.0;
    for (auto _ : state)
    {
        const double t = rig.block();
        worst = std::max (worst, t);
        state.SetIterationTime (t);
    }
    report (state, worst);
}

void ChorusSwitchesOn (benchmark::State& state)
{
    Rig rig;
    rig.noteOn();
    double worst = 0.0;
    for (auto _ : state)
    {
        // the unit runs a while, is switched off until its crossfade is done, then on again
        setPlain (rig.p, ParameterRow::fxon, 1.0f);
        for (int i = 0; i < 20; ++i)
            rig.block();
        setPlain (rig.p, ParameterRow::fxon, 0.0f);
        for (int i = 0; i < fadeBlocks; ++i)   // past the fade out
            rig.block();
        setPlain (rig.p, ParameterRow::fxon, 1.0f);
        const double t = rig.block();
        worst = std::max (worst, t);
        state.SetIterationTime (t);
    }
    report (state, worst);
}

/** Plays a short note and times the block in which the effects fall asleep after it, then the
    block whose note wakes them. The wait for silence is shortened: any output counts as silent
    once no voice sounds, and one silent block is enough; the blocks timed do their usual work. */
template <bool timeTheWake>
void EffectsSleepAndWake (benchmark::State& state)
{
    Rig rig;
    rig.p.setEffectsSleep (1.0e9f, blockSize);
    double worst = 0.0;
    for (auto _ : state)
    {
        rig.noteOn();
        double sleepTime = 0.0;
        for (int i = 0; i < 40; ++i)
            rig.block();   // awake: every effect runs and fills its lines
        rig.noteOff();
        for (int i = 0; i < 1000 && ! rig.p.areEffectsAsleep(); ++i)
            sleepTime = rig.block();
        if (! rig.p.areEffectsAsleep())
        {
            state.SkipWithError ("the effects never fell asleep");
            break;
        }
        rig.noteOn();
        const double wakeTime = rig.block();
        rig.noteOff();
        if (rig.p.areEffectsAsleep())
        {
            state.SkipWithError ("the note did not wake the effects");
            break;
        }
        const double t = timeTheWake ? wakeTime : sleepTime;
        worst = std::max (worst, t);
        state.SetIterationTime (t);
    }
    report (state, worst);
}

/** The delay/chorus unit's reset by itself, after a block has run through it. */
void ChorusReset (benchmark::State& state)
{
    ShineChorusFx fx;
    fx.prepare ((float) sampleRate);
    fx.setControls (0.5f, 0.3f, 0.6f, 0.5f, 0.5f, false, 0.5);
    juce::AudioBuffer<float> block (2, blockSize);
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < blockSize; ++k)
                block.setSample (ch, k, 0.1f * std::sin (0.05f * (float) k));
        fx.process (block);
        const auto start = std::chrono::steady_clock::now();
        fx.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
}

void EffectsFallAsleep (benchmark::State& state) { EffectsSleepAndWake<false> (state); }
void EffectsWake (benchmark::State& state) { EffectsSleepAndWake<true> (state); }
}   // namespace

BENCHMARK (OrdinaryBlock)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (2000);
BENCHMARK (ChorusSwitchesOn)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (200);
BENCHMARK (ChorusReset)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (500);
BENCHMARK (EffectsFallAsleep)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (200);
BENCHMARK (EffectsWake)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (200);
