#pragma once

#include "controls/ClickToggle.h"
#include "editor/widgets/ParameterRowControls.h"
#include "editor/ProcessorServices.h"
#include "editor/widgets/SwitchOnOff.h"

namespace tarvelo
{
/** The delay / chorus / shimmer panel in the master strip: its on/off switch, the tempo-sync
        toggle and the time, feedback, modulation, shimmer and mix knobs, disabled with the sync
        toggle while the effect is off however its parameter changes. Its knobs and captions live
        in the editor's row arrays. Message thread only. */
class GUIforShine_ChorusFX : public juce::Component
{
public:
    GUIforShine_ChorusFX (ProcessorServices& processor, std::unique_ptr<SliderKnob>* knobs,
                          std::unique_ptr<NameDisplay>* nameDisplays,
                          std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments);
    ~GUIforShine_ChorusFX() override;

    /** Gives the captions of rows 77 to 81 that exist font. */
    void setNameFonts (const juce::Font& font);
    /** Enables the knobs and the sync toggle while "fxon" is on. */
    void updateEnabledStates();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The panel's controls by name, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (GUIforShine_ChorusFX& p) noexcept : fxSwitch (p.fxSwitch), syncToggle (p.syncToggle) {}

        SwitchOnOff& fxSwitch;
        ClickToggle& syncToggle;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    ProcessorServices* processor;
    ParameterRowArrays rows;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> fxAttachment, syncAttachment;

    SwitchOnOff fxSwitch { "FX" };
    ClickToggle syncToggle { "T" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIforShine_ChorusFX)
};
}
