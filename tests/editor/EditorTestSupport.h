#pragma once

#include "controls/MolvexLookAndFeel_V2.h"
#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/ParameterTable.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace test
{
/** The main window's three row arrays, owned here as the window owns them: the attachments
        are released before the knobs. */
struct RowArrays
{
    ~RowArrays()
    {
        for (auto& a : sliderAttachments)
            a.reset();
    }

    ParameterRowArrays view() { return { knobs, nameDisplays, sliderAttachments }; }

    std::unique_ptr<tarvelo::SliderKnob> knobs[numParameters];
    std::unique_ptr<tarvelo::NameDisplay> nameDisplays[numParameters];
    std::unique_ptr<ParameterRowArrays::SliderAttachment> sliderAttachments[numParameters];
};

/** The editor's main look-and-feel in one theme. */
struct ThemedLookAndFeel : tarvelo::MolvexLookAndFeel_V2
{
    explicit ThemedLookAndFeel (bool dark)
    {
        darkTheme = dark;
        setThemeScheme (dark ? makeDarkScheme() : makeLightScheme());
    }
};

inline juce::RangedAudioParameter& parameterOfRow (DrelinAudioProcessor& p, int row)
{
    return *p.apvts.getParameter (parameterTable[row].id);
}

/** Sets a row's parameter to a normalised value as a host would, on this thread. */
inline void setNormalised (DrelinAudioProcessor& p, int row, float value)
{
    parameterOfRow (p, row).setValueNotifyingHost (value);
}

/** Counts the change gestures and value changes a parameter reports. */
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    explicit GestureRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        ++changes;
        changesInsideGesture += open ? 1 : 0;
    }
    void parameterGestureChanged (int, bool starting) override
    {
        (starting ? begins : ends) += 1;
        open = starting;
    }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0, changesInsideGesture = 0;
    bool open = false;
};
}
