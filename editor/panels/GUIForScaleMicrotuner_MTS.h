#pragma once

#include "editor/ProcessorServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The microtuning panel: whether an MTS-ESP tuning master is connected and, if one is, its
        scale, reference key and map start; and the scale-root slider, which stores the processor's
        scale root. While shown it looks at the master twice a second, so a master that goes away
        (or comes) is reported; the name is copied when the text is composed and never kept as the
        library's pointer. Message thread only. */
class GUIForScaleMicrotuner_MTS : public juce::Component, public juce::Timer
{
public:
    explicit GUIForScaleMicrotuner_MTS (ProcessorServices& processor);
    ~GUIForScaleMicrotuner_MTS() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    /** The MIDI note name of key with its octave, middle C (60) being "C3"; empty outside 0..127. */
    static juce::String noteNameWithOctave (int key);

    static constexpr int masterCheckPeriodMs = 500;

    /** The panel's controls by name, for code that drives it as a user would (the tests); the label's area read-only. */
    struct Controls
    {
        explicit Controls (GUIForScaleMicrotuner_MTS& p) noexcept
            : statusLabel (p.statusLabel), rootSlider (p.rootSlider), labelArea (p.labelArea)
        {}

        juce::Label& statusLabel;
        juce::Slider& rootSlider;
        const juce::Rectangle<int>& labelArea;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    juce::Label statusLabel;
    juce::Slider rootSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft };
    juce::Rectangle<int> labelArea;

private:
    void timerCallback() override;
    /** Composes the status text for the client's present state and shows it in statusLabel. */
    void updateStatus();

    ProcessorServices* processor;
    bool showingMaster = false;   // what the status text last said

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIForScaleMicrotuner_MTS)
};
}
