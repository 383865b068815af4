// Every automatable parameter in turn swept through its corners while a chord sustains through the
// whole chain: no value, and no jump from one value to the next, may make the output anything but
// finite and inside ±0.99.
#include "support/ProcessorFixture.h"

#include <cmath>

using namespace ParameterRow;

namespace
{
constexpr int blockSize = 480;
constexpr int blocksPerValue = 4;
constexpr int randomValuesPerParameter = 3;
const int chordNotes[] = { 48, 55, 60, 64, 67 };

struct SweepResult
{
    float peak = 0.0f;
    bool finite = true;
};

/** Renders blocks and folds their samples into result. */
void render (DrelinAudioProcessor& p, juce::MidiBuffer& midi, int numBlocks, SweepResult& result)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < numBlocks; ++b)
    {
        p.processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = buffer.getSample (ch, i);
                result.finite = result.finite && std::isfinite (x);
                result.peak = std::isfinite (x) ? juce::jmax (result.peak, std::abs (x)) : result.peak;
            }
    }
}

/** The chord struck afresh: a parameter swept before (voices, arpeggiator, retrigger) may have stopped it. */
void strikeChord (juce::MidiBuffer& midi)
{
    for (int note : chordNotes)
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    for (int note : chordNotes)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 1);
}

class ParameterSweep : public ::testing::TestWithParam<double>
{};
}   // namespace

TEST_P (ParameterSweep, EveryParameterAtItsCornersKeepsTheOutputFiniteAndClipped)
{
    const double sampleRate = GetParam();
    DrelinAudioProcessor p;
    p.prepareToPlay (sampleRate, blockSize);

    // The chord holds, and the master chain runs, so every parameter has something to act on.
    test::setPlain (p, sustain1, 1.0f);
    for (int row : { eqon, hson, nfon, ampli, fxon, lim })
        test::setPlain (p, row, 1.0f);

    juce::Random random (0x5eed);
    juce::MidiBuffer midi;
    int swept = 0;
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ! ranged->isAutomatable())
            continue;
        SCOPED_TRACE (ranged->paramID.toStdString());
        ++swept;

        SweepResult before;
        strikeChord (midi);
        render (p, midi, 2, before);
        EXPECT_GT (before.peak, 1.0e-3f) << "the chord isn't sounding before the sweep";

        std::vector<float> values { 0.0f, 1.0f };
        for (int i = 0; i < randomValuesPerParameter; ++i)
            values.push_back (random.nextFloat());
        values.push_back (ranged->getDefaultValue());

        for (float value : values)
        {
            SCOPED_TRACE (ranged->getText (value, 32).toStdString());
            ranged->setValueNotifyingHost (value);
            SweepResult at;
            render (p, midi, blocksPerValue, at);
            EXPECT_TRUE (at.finite);
            EXPECT_LE (at.peak, 0.99f);
        }
    }
    EXPECT_EQ (swept, numParameters - 1);   // all but the mod wheel's target
}

INSTANTIATE_TEST_SUITE_P (SampleRates, ParameterSweep, ::testing::Values (44100.0, 96000.0),
                          [] (const auto& c) { return std::to_string ((int) c.param) + "Hz"; });
