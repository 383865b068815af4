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

    /** The range from start to end with step as its interval, a grid for the user's hand only:
            drags, the wheel and typed values land on it, while a value set from outside (the
            parameter the knob shows, after an undo, a preset, the host) is shown as it is. A knob
            whose grid is finer or coarser than its parameter's would otherwise show a value its
            parameter does not hold, and keep showing it when the grid changes. A step of 0 makes
            the knob continuous. */
    void setSteppedRange (double start, double end, double step);

    double snapValue (double attemptedValue, DragMode) override;

private:
    double userStep = 0.0;   // the grid of setSteppedRange; 0 while the range snaps for itself

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderKnob)
};
}
