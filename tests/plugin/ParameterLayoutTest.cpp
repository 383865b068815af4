/*
 * Compares the processor's parameters with the rows of parameterTable and checks the texts shown
 * for their values. Each test builds its own processor, so it starts from the defaults and changes
 * to one parameter don't reach another test. Some texts depend on other parameters as well as
 * their own value, so those tests first set the oscillator, tracking or sync parameter and then
 * ask for the text. Other tests call the ParameterTexts functions directly, which allows values
 * that no parameter range would let through.
 */
#include "engine/params/ParameterTexts.h"
#include "support/ProcessorFixture.h"

using namespace ParameterRow;

TEST (ParameterLayout, NinetyEightParametersInRowOrder)
{
    DrelinAudioProcessor p;
    const auto& params = p.getParameters();
    // An ASSERT, because the loop below uses one index for both the table and the parameter list.
    ASSERT_EQ (params.size(), numParameters);
    for (int row = 0; row < numParameters; ++row)
    {
        SCOPED_TRACE (parameterTable[row].id);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[row]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, juce::String (parameterTable[row].id));
        EXPECT_EQ (withId->getName (64), juce::String (parameterTable[row].name));
        // mwtarget is the one row that hosts must not be offered for automation.
        EXPECT_EQ (withId->isAutomatable(), row != mwtarget);

        // The processor reads the row's own parameter.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[row]);
        ASSERT_NE (ranged, nullptr);
        const auto& range = ranged->getNormalisableRange();
        const float before = ranged->getValue();
        // Normalised 1.0 is the end of the range. Reading that value back by row number shows that
        // the row and the parameter in the same position are connected. The tolerance grows with
        // the range: a width of 100 allows an error of 0.001.
        ranged->setValueNotifyingHost (1.0f);
        EXPECT_NEAR (p.getParameterValue (row), range.end, 1.0e-5f * (range.end - range.start));
        // Put back so that the rows after this one are checked with the earlier ones at their
        // starting values.
        ranged->setValueNotifyingHost (before);
    }
}

TEST (ParameterLayout, ChoicesAndDefaults)
{
    DrelinAudioProcessor p;
    auto* pitchTrack = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("md1"));
    auto* osc = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("oscchoice"));
    ASSERT_NE (pitchTrack, nullptr);
    ASSERT_NE (osc, nullptr);
    // Index 1 is "ST" in the list below. The pitch texts expected elsewhere in this file, such as
    // "+12 ST" for qt1, rely on this default.
    EXPECT_EQ (pitchTrack->getIndex(), 1);
    EXPECT_EQ (pitchTrack->choices, juce::StringArray ({ "off", "ST", "xP" }));
    EXPECT_EQ (osc->getIndex(), 0);
    EXPECT_EQ (osc->getCurrentValueAsText(), "AMFM");

    // The two rows whose stored default is below their minimum start at the minimum.
    EXPECT_FLOAT_EQ (p.getParameterValue (wr3), 10.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (vibrate), 0.5f);
    EXPECT_FLOAT_EQ (p.getParameterValue (hr1), 0.304f);
    EXPECT_FLOAT_EQ (p.getParameterValue (numvoices), 16.0f);
}

TEST (ParameterLayout, SkewsPutTheRightValueAtMidTravel)
{
    DrelinAudioProcessor p;
    // The noise envelope's 0.5 ("off") sits at mid-travel; "Beating" is symmetric around 0.
    EXPECT_NEAR (p.apvts.getParameterRange ("se1").convertFrom0to1 (0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR (p.apvts.getParameterRange ("oscfix").convertFrom0to1 (0.5f), 0.0f, 1e-6f);
    // In JUCE's plain skew formula, mid-travel lies at 0.5^(1/skew) of the range: about 0.18 for a
    // skew of 0.4, which spreads out the low values, and about 0.61 for 1.4, which spreads out the
    // high ones.
    EXPECT_FLOAT_EQ (p.apvts.getParameterRange ("attack1").skew, 0.4f);
    EXPECT_FLOAT_EQ (p.apvts.getParameterRange ("kbgain").skew, 1.4f);
}

// The value is in the parameter's own units, not normalised; the text is matched in full,
// including its unit and sign.
struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

class ValueText : public ::testing::TestWithParam<TextCase>
{};

TEST_P (ValueText, ShowsTheInstrumentsOwnText)
{
    DrelinAudioProcessor p;
    const auto c = GetParam();
    auto* param = p.apvts.getParameter (c.id);
    ASSERT_NE (param, nullptr);
    // getText takes a normalised value, so the plain one is converted first. The length of 3 isn't
    // expected to cut anything: "6302 ms" must come back whole.
    EXPECT_EQ (param->getText (param->convertTo0to1 (c.value), 3), juce::String (c.text)) << c.id << " at " << c.value;
}

// Several ids appear at both ends of their range and at a point where the wording changes. For
// mixdecay, 55 stays in milliseconds, 1500 becomes "1.5 s", 3999 rounds to "4.0 s" and 4000 turns
// into "hold". For ps1 the text follows 72x - 36, so 0.5 gives 0 ST. Ids repeat, and gtest needs
// unique names, so the index is added to the name; inserting a case renames those after it.
INSTANTIATE_TEST_SUITE_P (
    Rows, ValueText,
    ::testing::Values (TextCase { "ps1", 0.0f, "-36 ST" }, TextCase { "ps1", 0.5f, "0 ST" },
                       TextCase { "ps1", 1.0f, "+36 ST" }, TextCase { "pt1", 0.0f, "2 ms" },
                       TextCase { "pt1", 1.0f, "6302 ms" }, TextCase { "qt1", 1.0f, "+12 ST" },
                       TextCase { "qt1", 0.5f, "0 ST" }, TextCase { "oscfix", 0.005f, "10.000 hz offset" },
                       TextCase { "oscfix", -0.005f, "-10.000 hz offset" }, TextCase { "se1", 0.5f, "off" },
                       TextCase { "se1", 0.0f, "20" }, TextCase { "sf1", 0.0f, "HP 250" },
                       TextCase { "sf1", 1.0f, "HP 12.0k" }, TextCase { "bpfilter1", 0.0f, "off" },
                       TextCase { "bpfilter1", 1.5f, "CZ PD Blender" }, TextCase { "bpfilter1", 1.25f, "LP 8va" },
                       TextCase { "qafilter1", 0.3f, "resonance" }, TextCase { "crap", 0.0f, "off" },
                       TextCase { "crap", 4.0f, "10.0" }, TextCase { "attack1", 0.01f, "10 ms" },
                       TextCase { "decay1", 1.5f, "1.5 s" }, TextCase { "sustain1", 0.5f, "50 lvl" },
                       TextCase { "velocity1", 0.7f, "7" }, TextCase { "arprate", 9.0f, "1/4" },
                       TextCase { "arprate", 0.0f, "1/32" }, TextCase { "lfowave", 2.0f, "stairup" },
                       TextCase { "lfowave", 0.25f, "sinus" }, TextCase { "lforate", 0.0f, "0.10 Hz" },
                       TextCase { "lforate", 1.0f, "10.00 Hz" }, TextCase { "vibrate", 5.0f, "5.00 hz" },
                       TextCase { "nfhertz", 250.0f, "250.0 hz" }, TextCase { "delay", 0.0f, "10 ms" },
                       TextCase { "delay", 1.0f, "200 ms" }, TextCase { "masterpitch", 440.0f, "440.0" },
                       TextCase { "mixratioap", 0.0f, "-2x8va" }, TextCase { "mixratioap", 4.0f, "1:1" },
                       TextCase { "mixratioap", 5.0f, "+Third" }, TextCase { "mixratioap", 10.0f, "+3x8va" },
                       TextCase { "msphaseap", 0.0f, "zero" }, TextCase { "msphaseap", 16.0f, "1/4" },
                       TextCase { "mixdecay", 4000.0f, "hold" }, TextCase { "mixdecay", 3999.0f, "4.0 s" },
                       TextCase { "mixdecay", 55.0f, "55 ms" }, TextCase { "mixdecay", 1500.0f, "1.5 s" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.id) + "_" + std::to_string (testInfo.index); });

// The same position of qt1 reads differently by mode: 0.5 is "0 ST" with the defaults, "5" with
// the other oscillator and "400 Hz" with tracking off.
TEST (ValueText, PitchFollowsOscillatorAndTrackingMode)
{
    DrelinAudioProcessor p;
    auto* pitch = p.apvts.getParameter ("qt1");
    const auto textAt = [pitch] (float x) { return pitch->getText (pitch->convertTo0to1 (x), 8); };

    test::setPlain (p, oscchoice, 1.0f);
    EXPECT_EQ (textAt (0.5f), "5");
    // The tracking modes are tried with oscillator 0 selected again.
    test::setPlain (p, oscchoice, 0.0f);
    test::setPlain (p, md1, 0.0f);
    EXPECT_EQ (textAt (0.5f), "400 Hz");
    test::setPlain (p, md1, 2.0f);
    EXPECT_EQ (textAt (0.0f), "1/6 xP");
    EXPECT_EQ (textAt (1.0f), "7 xP");   // the ratio the oscillator plays at the top of the range
}

TEST (ValueText, RateAndDelaySwitchToNoteNamesWhenSynced)
{
    DrelinAudioProcessor p;
    auto* rate = p.apvts.getParameter ("lforate");
    auto* delay = p.apvts.getParameter ("delay");
    // The two texts have separate switches: lfosync for the rate, fxsync for the delay. Further
    // down only lfosync is cleared, and the rate returns to Hz although fxsync is still on.
    test::setPlain (p, lfosync, 1.0f);
    test::setPlain (p, fxsync, 1.0f);
    EXPECT_EQ (rate->getText (0.0f, 8), "1/32");
    EXPECT_EQ (rate->getText (1.0f, 8), "1/4");
    EXPECT_EQ (delay->getText (1.0f, 8), "1/4");
    test::setPlain (p, lfosync, 0.0f);
    EXPECT_EQ (rate->getText (1.0f, 8), "10.00 Hz");
}

TEST (ValueText, NoiseEnvelopeParsesBothSides)
{
    // The text functions are given the row's step size, so the test takes it from the table and
    // keeps up if the row changes.
    const float h = parameterTable[se1].interval;
    // The scale has two sides around 0.5. The lower one reads 20 at 0 and 2000 just below the
    // middle, the upper one reaches 2000 at 1, and a value as close to the middle as 0.503 still
    // reads "off".
    EXPECT_EQ (ParameterTexts::noiseEnvelopeText (0.495f, h), "2000");
    EXPECT_EQ (ParameterTexts::noiseEnvelopeText (0.503f, h), "off");
    EXPECT_EQ (ParameterTexts::noiseEnvelopeText (1.0f, h), "2000");
    // In the other direction, "A" lands below 0.5 and "D" above it. A number with no letter is
    // taken as "D", so "500" and "D500" both give 0.625.
    EXPECT_FLOAT_EQ (ParameterTexts::noiseEnvelopeFromText ("A520", h), 0.125f);
    EXPECT_FLOAT_EQ (ParameterTexts::noiseEnvelopeFromText ("D500", h), 0.625f);
    EXPECT_FLOAT_EQ (ParameterTexts::noiseEnvelopeFromText ("D10", h), 0.51f);
    EXPECT_FLOAT_EQ (ParameterTexts::noiseEnvelopeFromText ("500", h), 0.625f);
    EXPECT_FLOAT_EQ (ParameterTexts::masterPitchFromText ("441.5 Hz"), 441.5f);
}

TEST (ValueText, MixDelayNeverShowsTheErrorTextInsideItsRange)
{
    // Steps of 0.01 also try the fractions between whole numbers, about 1600 values in all.
    for (float x = 0.0f; x <= 16.0f; x += 0.01f)
        EXPECT_NE (ParameterTexts::mixDelayText (x), "bad value for GUI") << x;
}

TEST (ValueText, NonFiniteValuesGiveTextNotACrash)
{
    // The last value is finite but far outside the range of an int. In C++, converting such a
    // float, a NaN or an infinity to an int is undefined, so these functions have to deal with
    // them before any such conversion.
    const float junk[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f };
    for (float x : junk)
    {
        // The results are dropped on purpose: returning at all is what is tested, not the wording.
        ParameterTexts::filterModeText (x);
        ParameterTexts::lfoShapeText (x);
        ParameterTexts::mixRatioText (x);
        ParameterTexts::mixDelayText (x);
        ParameterTexts::pitchText (x, 0.0f, 2.0f);
        ParameterTexts::arpRateText (x);
        ParameterTexts::delayTimeText (x, 1.0f);
    }
    SUCCEED();
}

// The row is the expected index, or -1 where the id must not be found.
struct LookupCase
{
    const char* id;
    int row;
};

class ParameterLookup : public ::testing::TestWithParam<LookupCase>
{};

TEST_P (ParameterLookup, FindsTheExactIdOnly)
{
    EXPECT_EQ (DrelinAudioProcessor::findParameterIndex (GetParam().id), GetParam().row);
}

// A different case, a trailing space and an empty id all have to miss. The rows are written as
// plain numbers and not as ParameterRow names, so moving a row in the table makes a case fail
// instead of passing along with the change.
INSTANTIATE_TEST_SUITE_P (Ids, ParameterLookup,
                          ::testing::Values (LookupCase { "lfowave", 49 }, LookupCase { "LFOWAVE", -1 },
                                             LookupCase { "lfowave ", -1 }, LookupCase { "", -1 },
                                             LookupCase { "Time", -1 }, LookupCase { "pt1", 1 },
                                             LookupCase { "delay", 77 }, LookupCase { "ps1", 0 },
                                             LookupCase { "mixdecay", 97 }),
                          [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });
