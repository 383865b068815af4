#pragma once

#include "controls/ClickToggle.h"
#include "editor/views/KeyTrackCurveView.h"
#include "editor/widgets/ParameterRowControls.h"
#include "editor/ProcessorServices.h"

namespace tarvelo
{
/** The keyboard-tilt and HQ panel: the three knobs that shape gain across the keyboard with the
        curve they draw, and the switch of the oversampled oscillators with its explanation. Its
        knobs and captions live in the editor's row arrays. Message thread only. */
class GUIForKBtilt_AndHQ : public juce::Component
{
public:
    GUIForKBtilt_AndHQ (ProcessorServices& processor, std::unique_ptr<SliderKnob>* knobs,
                        std::unique_ptr<NameDisplay>* nameDisplays,
                        std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments);
    ~GUIForKBtilt_AndHQ() override;

    /** Keeps newFont for the captions and gives it to those of rows 31 to 33 at once, at 9.6 points. */
    void setFont (const juce::Font& newFont);

    void paint (juce::Graphics&) override;
    void resized() override;

    static const char* const explanationText;

    /** The panel's controls by name, for code that drives it as a user would (the tests); the text's area read-only. */
    struct Controls
    {
        explicit Controls (GUIForKBtilt_AndHQ& p) noexcept
            : hqToggle (p.hqToggle), textArea (p.textArea), curveView (p.curveView)
        {}

        ClickToggle& hqToggle;
        const juce::Rectangle<int>& textArea;
        KeyTrackCurveView& curveView;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    void applyCaptionFont();

    ProcessorServices* processor;
    ParameterRowArrays rows;
    juce::Font font { 14.0f };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> hqAttachment;

    ClickToggle hqToggle { "HQ" };
    juce::Rectangle<int> textArea;
    KeyTrackCurveView curveView;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIForKBtilt_AndHQ)
};
}
