/*
 * A rotary slider that splits limiting from snapping: the range functions only clamp a value,
 * while snapValue() rounds what the user attempts to the grid. setSteppedRange() sets up both
 * sides.
 */
#include "controls/SliderKnob.h"

#include <cmath>

namespace tarvelo
{
SliderKnob::SliderKnob()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setPaintingIsUnclipped (true);
    setScrollWheelEnabled (true);
}

SliderKnob::~SliderKnob() = default;

void SliderKnob::setSteppedRange (double start, double end, double step)
{
    userStep = juce::jmax (0.0, step);
    // The interval stays the slider's (its decimals, wheel steps and accessibility step follow
    // it), but only snapValue puts a value on it.
    juce::NormalisableRange<double> range (
        start, end, [] (double low, double high, double proportion) { return low + proportion * (high - low); },
        [] (double low, double high, double value) { return high > low ? (value - low) / (high - low) : 0.0; },
        [] (double low, double high, double value) { return juce::jlimit (low, high, value); });
    range.interval = userStep;
    setNormalisableRange (range);
}

double SliderKnob::snapValue (double attemptedValue, DragMode)
{
    if (userStep <= 0.0)
        return attemptedValue;

    const auto start = getMinimum();
    // Steps count from start, not from zero: with start 1 and step 0.5, an attempt at 1.3 gives
    // floor (1.1) = 1 and so 1.5. The limit matters when the span is no whole number of steps.
    return juce::jlimit (start, getMaximum(),
                         start + userStep * std::floor ((attemptedValue - start) / userStep + 0.5));
}
}
