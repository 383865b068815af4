#pragma once

#include "Brain/ui/ClickableLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** One row of the generator panel's blend: a tag's name, which offers its removal on right-click,
    and the weight slider (0 to 1) with which the tag takes part in a generation.
    Message thread only. */
class TagBlendRow : public juce::Component
{
public:
    explicit TagBlendRow (const juce::String& tag);

    void resized() override;

    const juce::String tag;
    juce::Slider weightSlider;
    ClickableLabel label;

    static constexpr int labelWidth = 90;   // the slider takes the rest of the row
    static constexpr float fontShareOfHeight = 0.8f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagBlendRow)
};
}
