/*
 * Makes the face first, derives the heights from it through one lambda, and reports a failure
 * last, so the caller gets usable fonts either way.
 */
#include "controls/FontSet.h"

#include "controls/EmbeddedTypefaces.h"

FontSet makeFontSet (juce::Component* associatedComponent)
{
    FontSet set;
    set.typeface = tarvelo::EmbeddedTypefaces::createPanel();

    auto make = [&set] (float height) {
        return set.typeface != nullptr ? juce::Font (set.typeface).withHeight (height) : juce::Font (height);
    };

    set.font20 = make (20.0f);
    set.font18 = make (18.0f);
    set.font16 = make (16.0f);
    set.font14 = make (14.0f);
    set.font12 = make (12.0f);
    set.font9 = make (9.0f);
    set.font11 = make (11.0f);
    // Doesn't go through the lambda, so this font takes its face by family name even when the
    // embedded one loaded.
    set.plainFont12 = juce::Font (juce::Font::getDefaultSansSerifFontName(), "plain", 12.0f);

    if (set.typeface == nullptr)
    {
        auto options = juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::WarningIcon)
                           .withTitle ({})
                           .withMessage ("createSystemTypefaceFor() has failed\n custom font not installed!")
                           .withButton ("OK")
                           .withAssociatedComponent (associatedComponent);
        // Returns at once; with a null callback, nothing waits for the box or hears of its
        // closing.
        juce::AlertWindow::showAsync (options, nullptr);
    }

    return set;
}
