#pragma once

#include "editor/widgets/ParameterRowControls.h"
#include "editor/ProcessorServices.h"

namespace tarvelo
{
/** The vibrato's panel: depth, rate and attack-time knobs, never disabled. Its knobs and
        captions live in the editor's row arrays. Message thread only. */
class GUIForVibrato : public juce::Component
{
public:
    GUIForVibrato (ProcessorServices& processor, std::unique_ptr<SliderKnob>* knobs,
                   std::unique_ptr<NameDisplay>* nameDisplays,
                   std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments);
    ~GUIForVibrato() override;

    /** Gives the captions of rows 60 to 62 that exist font. */
    void setNameFonts (const juce::Font& font);

    void paint (juce::Graphics&) override;
    /** The theme the panel found at its last paint. */
    bool paintedDark() const noexcept { return darkTheme; }
    void resized() override;

private:
    bool darkTheme = true;   // the theme found at the last paint

private:
    ProcessorServices* processor;
    ParameterRowArrays rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIForVibrato)
};
}
