/*
 * Times the master effects one at a time through a shared loop. A benchmark prepares its unit and
 * hands it to runBlocks, which refills a block with the same noise, calls the unit's per-block
 * hook and processes the block in place. Refill and hook run inside the timed loop, so their cost
 * counts in the result.
 */
#include "engine/fx/AmpliFx.h"
#include "engine/fx/Autogain_Eq.h"
#include "engine/fx/BypassCrossfader.h"
#include "engine/fx/ShineChorusFx.h"

#include <benchmark/benchmark.h>

/*  Each master effect unit on a 512-sample stereo block at 48 kHz with typical settings.
    "budget_%" is the block's processing time as a share of its real-time length (10.7 ms). */

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> block (2, blockSize);
    // The fixed seed repeats the same samples in every run, from -0.25 up to just below 0.25.
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < blockSize; ++k)
            block.setSample (ch, k, random.nextFloat() * 0.5f - 0.25f);
    return block;
}

void reportBudget (benchmark::State& state)
{
    const double budgetSeconds = blockSize / rate;
    // The rate flag yields value * iterations / time and kInvert flips it, leaving time per block
    // / (budget / 100): 0.32 ms of 10.67 ms shows as 3.
    state.counters["budget_%"] = benchmark::Counter (
        budgetSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Unit, typename BeforeBlock>
void runBlocks (benchmark::State& state, Unit& unit, BeforeBlock&& beforeBlock)
{
    const auto input = noiseBlock();
    juce::AudioBuffer<float> block (2, blockSize);
    for (auto _ : state)
    {
        // Without a fresh copy the unit would process its own previous output; `true` reuses the
        // block's memory.
        block.makeCopyOf (input, true);
        beforeBlock();
        unit.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    reportBudget (state);
}
}

static void Equaliser (benchmark::State& state)
{
    tarvelo::Autogain_Eq eq;
    eq.notchFrequency = 250.0f;
    eq.notchOn = 1.0f;
    eq.shelfFrequency = 250.0f;
    eq.shelfQ = 0.9f;
    eq.shelfOn = 0.0f;
    eq.highPassFrequency = 40.0f;
    eq.highPassPosition = 0.1f;
    eq.shelfPosition = 0.1f;
    eq.lowPassFrequency = 18000.0f;
    eq.modRate = 1.0f;
    eq.updateTargets();
    eq.prepareFilters (rate, blockSize);
    runBlocks (state, eq, [&] { eq.updateTargets(); });
}
BENCHMARK (Equaliser);

static void Amp (benchmark::State& state)
{
    AmpliFx amp;
    amp.prepare (rate, blockSize);
    amp.setControls (0.5f, 0.002f);
    runBlocks (state, amp, [] {});
}
BENCHMARK (Amp);

static void DelayChorusReverb (benchmark::State& state)
{
    ShineChorusFx fx;
    fx.prepare ((float) rate);
    runBlocks (state, fx, [&] { fx.setControls (0.3f, 0.3f, 0.5f, 0.4f, 0.3f, false, 0.5); });
}
BENCHMARK (DelayChorusReverb);

static void CrossfadeWhileSwitching (benchmark::State& state)
{
    // The fader's own cost during a fade, around an effect that does nothing.
    struct NoEffect
    {
        void process (juce::AudioBuffer<float>&) noexcept {}
    };
    struct Switching
    {
        void process (juce::AudioBuffer<float>& block) { fader.process (block, on, effect); }

        BypassCrossfader fader;
        NoEffect effect;
        bool on = true;
    } switching;
    switching.fader.prepare ({ rate, (juce::uint32) blockSize, 2 });
    runBlocks (state, switching, [&] {
        // Requests the opposite state as soon as no fade is running, so the loop does not settle
        // into timing blocks without a fade.
        if (! switching.fader.isFading())
            switching.on = ! switching.on;
    });
}
BENCHMARK (CrossfadeWhileSwitching);
