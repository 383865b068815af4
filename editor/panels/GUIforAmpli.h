#pragma once

#include "editor/widgets/ParameterRowControls.h"
#include "editor/ProcessorServices.h"
#include "editor/widgets/SwitchOnOff.h"

namespace tarvelo
{
/** The amp stage's panel in the master strip: its on/off switch and the mix and phase knobs,
        disabled while the amp is off however its parameter changes. Its knobs and captions live in
        the editor's row arrays. Message thread only. */
class GUIforAmpli : public juce::Component
{
public:
    GUIforAmpli (ProcessorServices& processor, std::unique_ptr<SliderKnob>* knobs,
                 std::unique_ptr<NameDisplay>* nameDisplays,
                 std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments);
    ~GUIforAmpli() override;

    /** Gives the captions of rows 74 and 75 that exist font. */
    void setNameFonts (const juce::Font& font);
    /** Enables the knobs while "ampli" is on. */
    void updateEnabledStates();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The panel's controls by name, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (GUIforAmpli& p) noexcept : ampSwitch (p.ampSwitch) {}

        SwitchOnOff& ampSwitch;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    ProcessorServices* processor;
    ParameterRowArrays rows;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> ampAttachment;

    SwitchOnOff ampSwitch { "AMP" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIforAmpli)
};
}
