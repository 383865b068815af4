#pragma once

#include "controls/ClickToggle.h"
#include "editor/widgets/ParameterRowControls.h"
#include "editor/ProcessorServices.h"
#include "editor/widgets/SwitchOnOff.h"

namespace tarvelo
{
/** The equaliser's panel in the master strip: its on/off switch, the notch and high-shelf
        toggles and the knobs of the notch, the shelf and the high- and low-pass. Knobs of what is
        switched off are disabled, the master strip's sweep knobs (rows 63 to 65) included, however
        the switch's parameter changes: the button attachments pass every change on as a click.
        Its knobs and captions live in the editor's row arrays. Message thread only. */
class GUIForPower_EQ : public juce::Component
{
public:
    GUIForPower_EQ (ProcessorServices& processor, std::unique_ptr<SliderKnob>* knobs,
                    std::unique_ptr<NameDisplay>* nameDisplays,
                    std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments);
    ~GUIForPower_EQ() override;

    /** Gives the captions of rows 66 to 73 that exist font. */
    void setNameFonts (const juce::Font& font);
    /** Enables each control from the current switch parameters (the table in the .cpp). */
    void updateEnabledStates();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The panel's controls by name, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (GUIForPower_EQ& p) noexcept
            : nfToggle (p.nfToggle), hsToggle (p.hsToggle), eqSwitch (p.eqSwitch)
        {}

        ClickToggle& nfToggle;
        ClickToggle& hsToggle;
        SwitchOnOff& eqSwitch;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    void applyNotchRule();
    void applyShelfRule();

    ProcessorServices* processor;
    ParameterRowArrays rows;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> nfAttachment, hsAttachment, eqAttachment;

    ClickToggle nfToggle { "ON" }, hsToggle { "ON" };
    SwitchOnOff eqSwitch { "EQ" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIForPower_EQ)
};
}
