#include "controls/SliderKnob.h"

namespace tarvelo
{
SliderKnob::SliderKnob()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setPaintingIsUnclipped (true);
    setScrollWheelEnabled (true);
}

SliderKnob::~SliderKnob() = default;
}
