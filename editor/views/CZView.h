#pragma once

#include "controls/CustomHorizontalSlider.h"
#include "editor/widgets/ParameterRowControls.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The phase-distortion resonator's six sliders (table rows 92 to 97) in three columns of two,
        shown over the right half of the waveform strip while the filter mode is at its end. Their
        attachments go into the editor's attachment array. Message thread only. */
class CZView : public juce::Component
{
public:
    CZView (juce::AudioProcessorValueTreeState& tree,
            std::unique_ptr<ParameterRowArrays::SliderAttachment>* attachments);
    ~CZView() override;

    /** Makes the six sliders and, when the attachment array is set, binds them. */
    void makeSliders();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The sliders, one per row from firstRow on (none before makeSliders). */
    int getNumSliders() const noexcept { return sliders.size(); }
    CustomHorizontalSlider* getSlider (int index) const noexcept { return sliders[index]; }
    /** Which of them is the delay slider; -1 before makeSliders. */
    int getDelaySliderIndex() const noexcept { return delaySliderIndex; }

    static constexpr int firstRow = 92, lastRow = 97;

private:
    std::unique_ptr<ParameterRowArrays::SliderAttachment>* attachments;
    juce::AudioProcessorValueTreeState& apvts;
    juce::OwnedArray<CustomHorizontalSlider> sliders;
    int delaySliderIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CZView)
};
}
