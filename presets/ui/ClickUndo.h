#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The preset toolbar's undo and redo buttons: a curved arrow (pointing back for undo, its mirror
    image for redo) over a face in the look-and-feel's button colour, reddened while the mouse is
    over it. Message thread only. */
class ClickUndo : public juce::DrawableButton
{
public:
    ClickUndo (const juce::String& name, bool isUndo);

    /** The arrow's outline on its 24 x 24 unit grid, pointing back for undo and forward for redo. */
    static juce::Path makeArrow (bool isUndo);

    void colourChanged() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Rectangle<float> getImageBounds() const override;

    //==============================================================================
    // Members, in declaration order.
private:
    const bool isUndo;
    juce::Path arrowPath;
    juce::DrawablePath arrowDrawable;   // the normal image; the button shows a copy of it

private:
    void applyArrowColour();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickUndo)
};
}
