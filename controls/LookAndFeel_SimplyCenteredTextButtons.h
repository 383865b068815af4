#pragma once

#include "controls/MolvexLookAndFeel_V1.h"

namespace tarvelo
{
/** Text buttons with a transparent face and centred text, every font in the caption face:
        the preset toolbar and its panels; its typeface also draws the header bar's texts.
        Message thread only. */
class LookAndFeel_SimplyCenteredTextButtons : public MolvexLookAndFeel_V1
{
public:
    LookAndFeel_SimplyCenteredTextButtons();
    ~LookAndFeel_SimplyCenteredTextButtons() override;

    /** The caption face, whatever family, style or height the font asks for. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** Centred text; turns the button's face colour transparent from its first paint on,
            unless the button keeps its face (keepFace). */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** Lets button keep the face colour it was given, as a button whose text is coloured for that
            face must (the browser's green "save changes" with its white text). */
    static void keepFace (juce::Button& button);
    static const juce::Identifier keepsFaceProperty;
    /** The caption face at height 16, the buttons' font. */
    const juce::Font& getCaptionFont() const noexcept { return font; }

    juce::Typeface::Ptr typeface;   // the caption face (hides the base's display face)

private:
    juce::Font font;   // typeface at height 16

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_SimplyCenteredTextButtons)
};
}
