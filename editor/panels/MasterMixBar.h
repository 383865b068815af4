#pragma once

#include "controls/ClickToggle.h"
#include "editor/panels/GUIForPower_EQ.h"
#include "editor/panels/GUIforAmpli.h"
#include "editor/panels/GUIforShine_ChorusFX.h"
#include "editor/widgets/ParameterRowControls.h"
#include "editor/ProcessorServices.h"
#include "editor/views/ledVUMeterComponent.h"

/** The editor's master strip: the sweep modulator's rate and depth knobs, the equaliser, amp and
    chorus panels, the master gain, the limiter switch and the output meter. The knobs, captions
    and attachments it makes go into the editor's row arrays; without all three arrays it makes
    and shows nothing of its own. It takes no clicks itself, so a click between its controls
    reaches the window beneath. Its captions are in captionFont (the window's 12-point panel font).
    Message thread only. */
class MasterMixBar : public juce::Component
{
public:
    MasterMixBar (ProcessorServices& processor, std::unique_ptr<tarvelo::SliderKnob>* knobs,
                  std::unique_ptr<tarvelo::NameDisplay>* nameDisplays,
                  std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments,
                  const juce::Font& captionFont);
    ~MasterMixBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The strip's panels and controls by name, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (MasterMixBar& p) noexcept
            : eqPanel (p.eqPanel), ampPanel (p.ampPanel), fxPanel (p.fxPanel), limToggle (p.limToggle), meter (p.meter)
        {}

        tarvelo::GUIForPower_EQ& eqPanel;
        tarvelo::GUIforAmpli& ampPanel;
        tarvelo::GUIforShine_ChorusFX& fxPanel;
        tarvelo::ClickToggle& limToggle;
        ledVUMeterComponent& meter;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    tarvelo::GUIForPower_EQ eqPanel;
    tarvelo::GUIforAmpli ampPanel;
    tarvelo::GUIforShine_ChorusFX fxPanel;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> limAttachment;

    tarvelo::ClickToggle limToggle { "lim" };
    ledVUMeterComponent meter;

private:
    /** The panels' knob builder, with the caption in the caption font. */
    void makeKnob (int row);

    ParameterRowArrays rows;
    juce::AudioProcessorValueTreeState* apvts;
    juce::Font captionFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMixBar)
};
