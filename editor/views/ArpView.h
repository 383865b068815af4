#pragma once

#include "controls/NameDisplay.h"
#include "controls/SliderKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarvelo
{
/** The arpeggiator's edit panel: mode, velocity pattern, rate multiplier, flam or swing and
        semitone jump (parameter rows 43 to 47) as horizontal sliders with captions. The sliders,
        captions and attachments live in the editor's arrays, indexed by row; the view is their
        parent. Shown only in edit mode. Message thread only. */
class ArpView : public juce::Component
{
public:
    using KnobArray = std::unique_ptr<SliderKnob>*;
    using NameArray = std::unique_ptr<NameDisplay>*;
    using AttachmentArray = std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>*;

    ArpView (KnobArray knobs, NameArray names, AttachmentArray attachments, juce::AudioProcessorValueTreeState* apvts);
    ~ArpView() override;

    /** Makes the five sliders, with the mode and velocity-pattern names as their value texts. */
    void makeSliders();

    /** Makes (replacing) the caption, slider and attachment of one row. */
    void makeKnob (int row);

    /** Shows the view (with the keyboard focus) or hides it; a change also resends the
            look-and-feel, so the sliders' text boxes take the current colours. */
    void setEditMode (bool on);
    bool isInEditMode() const noexcept { return editMode; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int firstRow = 43, lastRow = 47;
    static const char* const modeNames[6];
    static const char* const velocityPatternNames[5];

    std::function<void()> onChange;   // after any of the five sliders changes

private:
    KnobArray knobs;
    NameArray names;
    AttachmentArray attachments;
    juce::AudioProcessorValueTreeState* apvts;
    bool editMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpView)
};
}
