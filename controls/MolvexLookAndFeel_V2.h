#pragma once

#include "controls/MolvexLookAndFeel_V1.h"

namespace tarvelo
{
/** The editor's main look-and-feel (and the process's default while the editor lives): the
        base look-and-feel with the instrument's rotary knobs, slider text boxes in its own copy of
        the display face, framed popup-menu items and button texts that brighten on hover.
        Message thread only. */
class MolvexLookAndFeel_V2 : public MolvexLookAndFeel_V1
{
public:
    MolvexLookAndFeel_V2();
    ~MolvexLookAndFeel_V2() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** The face of the sliders' text boxes: the embedded display face, an object of its own. */
    juce::Typeface::Ptr getOwnTypeface() const noexcept { return ownTypeface; }

private:
    juce::Typeface::Ptr ownTypeface;   // the default sans-serif face here; the text boxes' face

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MolvexLookAndFeel_V2)
};
}
