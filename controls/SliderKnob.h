#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
    /** The rotary knob of every parameter: dragged both ways, wheel on, painted unclipped. Its
        range, text box and value popup come from whoever binds it. Message thread only. */
    class SliderKnob : public juce::Slider
    {
    public:
        SliderKnob();
        ~SliderKnob() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderKnob)
    };
}
