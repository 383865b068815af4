#include "editor/help/TooltipTexts.h"
#include "engine/params/ParameterTable.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The parameters that explain themselves, by parameter ID: a shifted row in the table would give
// a knob its neighbour's text.
const std::map<juce::String, juce::String> parameterTexts {
    { "ps1", "Pitch at Note On" },
    { "pt1", "Time to target pitch" },
    { "pe1", "Pitch of the synth voice" },
    { "md1", "Set pitch tracking mode of the modulator" },
    { "oscfix", "Tuning offset of modulator Pitch" },
    { "plv",
      "MIDI velocity sensitivity MACRO for tone change,\naffects many oscillators parameters and the resonance of the filters" },
    { "wr1", "Target Warp amount" },
    { "wr2", "Warp at note one" },
    { "wr3", "Time to target Warp" },
    { "oscchoice", "Swap oscillators type" },
    { "ss1",
      "Noise on/off. Right-click to choose where the noise goes:\nNoise+ = before the main filters, +Noise = after them (default)" },
    { "sf1", "Set 'Noise' HP filter frequency" },
    { "keyxtrack", "Reference key for gain reduction curve" },
    { "gainatkey", "Gain reduction per key" },
    { "crap", "Make sound more bright to harsh" },
    { "drymix", "Amount of oscillator signal bypassing the filters" },
    { "monoretrig1", "Retrigger envelope in mono (voices = 1)" },
    { "squaredenv", "To increase the slopes of Decay and Release curves" },
    { "arpmode",
      "Up: rises through the held keys.\nDown: Brivane's own falling order, from the 3rd-lowest key down to the lowest,\n"
      "then from the top key down (C E G C' plays G E C C').\nUp&Down, Down&Up: one pass of each, in turn.\n"
      "The pattern restarts on DAW play, on loops and after all keys are released." },
    { "arpjump", "Transposes every second pass of the pattern, in semitones (0 = off)" },
    { "sweeptrgt1", "Modulation depth of notch filter frequency" },
    { "sweeptrgt2", "Modulation depth of high-shelf filter frequency" },
    { "lim", "Boost and dinamically clip the audio output" },
    { "gliderate", "Active only when voices = 1, mono" },
    { "masterpitch", "Master Tuning, drag mouse or right-click to enter a precise value" },
    { "microtuner", "Microtuner can be disabled, per patch.\n# Transposed Root key is saved only in host project" },
    { "msphaseap", "Time to resonance effect" },
};

const std::map<int, juce::String> extraTexts {
    { 0, "Knob Multi1 sets the harmonics range. Multi2 increases the power of Multi1 (if Multi1 > 0).\n"
         "For more info see the cheatsheet, in the Help and Options menu." },
    { 1,
      "The switch, on the right, sets the pitch tracking mode of the wave modulator. When it's 'off', even with zero 'Width', "
      "there is still some modulation.\nTo get a pure sine wave please turn 'ST' on, value 0, and set 'Width' at zero.\n"
      "For more info see the cheatsheet, in the Help and Options menu." },
    { 2,
      "To use wave warp modulation envelope,\nthis start value must be different from the main WARP slider: the (hold value)" },
    { 3, "Helper to quickly set Attack time to the fast, but smooth, 4 ms value." },
    { 4, "Show more oscillators parameters" },
    { 5, "Show other arp/retrig parameters" },
    { 6, "The state of host sequencer" },
    { 7, "Double click to edit the synth own BPM, used when host BPM is NONE" },
    { 9, "Show the XY pad" },
};

const juce::String untouched { "(as it was)" };

/** A knob inside a panel inside a window, as the editor nests its controls. */
struct Nested
{
    Nested()
    {
        window.addChildComponent (panel);
        panel.addChildComponent (knob);
        knob.setTooltip (untouched);
    }

    juce::Component window, panel;
    juce::Slider knob;
};
}   // namespace

TEST (TooltipTexts, EveryParameterRowGivesItsOwnTextThroughItsComponentId)
{
    ASSERT_EQ (parameterTexts.size(), 27u);
    for (int row = 0; row < numParameters; ++row)
    {
        const juce::String id = parameterTable[row].id;
        SCOPED_TRACE (id);
        Nested nested;
        nested.knob.setComponentID (id);
        applyParameterTooltips (nested.window);

        const auto expected = parameterTexts.find (id);
        EXPECT_EQ (nested.knob.getTooltip(), expected != parameterTexts.end() ? expected->second : untouched);
        EXPECT_EQ (tooltipTexts[row].index, row);
    }
}

TEST (TooltipTexts, EveryExtraTextAndOnlyTheSixteen)
{
    for (int index = -1; index <= numExtraTooltips; ++index)
    {
        SCOPED_TRACE (index);
        juce::TextButton button;
        button.setTooltip (untouched);
        setExtraTooltip (button, index);
        const auto expected = extraTexts.find (index);
        EXPECT_EQ (button.getTooltip(), expected != extraTexts.end() ? expected->second : untouched);
        if (index >= 0 && index < numExtraTooltips)
        {
            EXPECT_EQ (tooltipTexts[numParameterTooltips + index].index, index);
        }
    }
}

TEST (TooltipTexts, RowsWithoutTextAndRowsOutsideTheTableChangeNothing)
{
    for (int row : { 92, 3, 97, 98, -1, 1000 })
    {
        SCOPED_TRACE (row);
        juce::Slider knob;
        knob.setTooltip (untouched);
        setParameterTooltip (knob, row);
        EXPECT_EQ (knob.getTooltip(), untouched);
    }

    juce::Slider masterPitch;
    setParameterTooltip (masterPitch, 90);
    EXPECT_EQ (masterPitch.getTooltip(), parameterTexts.at ("masterpitch"));
}

TEST (TooltipTexts, APlainComponentPassesItsTextOneLevelDown)
{
    juce::Component composite;
    juce::Slider slider;
    juce::Label caption, innerOfCaption;
    juce::Component notAClient;
    composite.addChildComponent (slider);
    composite.addChildComponent (caption);
    composite.addChildComponent (notAClient);
    caption.addChildComponent (innerOfCaption);

    setTooltipDeep (composite, "text");
    EXPECT_EQ (slider.getTooltip(), "text");
    EXPECT_EQ (caption.getTooltip(), "text");
    EXPECT_EQ (innerOfCaption.getTooltip(), "");

    setTooltipDeep (composite, {});   // an empty text changes nothing
    EXPECT_EQ (slider.getTooltip(), "text");

    // A control that takes tooltips itself keeps the text; its children don't get it.
    juce::Slider knob;
    juce::Label textBox;
    knob.addChildComponent (textBox);
    setTooltipDeep (knob, "knob");
    EXPECT_EQ (knob.getTooltip(), "knob");
    EXPECT_EQ (textBox.getTooltip(), "");
}
