#pragma once

#include "controls/RightClickSafeSlider.h"

namespace tarvelo
{
/** The rotary knob of every parameter: dragged both ways with the left button, wheel on,
        painted unclipped; a right click is left to its learn menu. Its range, text box and value
        popup come from whoever binds it. Message thread only. */
class SliderKnob : public RightClickSafeSlider
{
public:
    SliderKnob();
    ~SliderKnob() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderKnob)
};
}
