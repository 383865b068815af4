/*
 * Checks which key press hides the browser's help overlay, and where its hints and close button
 * land when the browser is 804 by 382. The key test uses the panel alone; the layout test reads it
 * inside a full browser, to compare it with the controls it explains.
 */
#include "presets/ui/PresetsHelpPanel.h"

#include "tests/presets/ui/BrowserTestSupport.h"

#include <gtest/gtest.h>

using tarvelo::PresetsHelpPanel;

TEST (PresetsHelpPanel, OnlyAPlainEscapeHidesIt)
{
    // used stands for two results at once: keyPressed returns true, and the panel hides. Any other
    // key must leave it visible and return false, so that the key can go on to other components.
    struct Case
    {
        juce::KeyPress key;
        bool used;
    };
    const auto mods = [] (int m) { return juce::ModifierKeys (m); };
    for (const auto& c :
         { Case { juce::KeyPress (juce::KeyPress::escapeKey), true },
           Case { juce::KeyPress (juce::KeyPress::escapeKey, mods (juce::ModifierKeys::shiftModifier), 0), false },
           Case { juce::KeyPress (juce::KeyPress::escapeKey, mods (juce::ModifierKeys::ctrlModifier), 0), false },
           Case { juce::KeyPress (juce::KeyPress::escapeKey, mods (juce::ModifierKeys::altModifier), 0), false },
           Case { juce::KeyPress ('x'), false } })
    {
        SCOPED_TRACE (c.key.getTextDescription().toStdString());
        // A new panel for each case, as a used Escape leaves it hidden.
        PresetsHelpPanel help;
        help.setVisible (true);
        EXPECT_EQ (help.keyPressed (c.key, &help), c.used);
        EXPECT_EQ (help.isVisible(), ! c.used);
    }
}

TEST (PresetsHelpPanel, ItsHintPointsAtTheToggleAndItsCloseButtonSitsInTheCorner)
{
    test::BrowserHome home { { "Pad - Warm.xml", "Warm", "Pad", "Factory", "", 0.2f } };
    DrelinAudioProcessor processor;
    // Declared before the browser, so it is destroyed after the component that uses it.
    tarvelo::MolvexLookAndFeel_V2 lookAndFeel;
    tarvelo::PresetsPanel browser (processor.presetManager, processor.filterTreeState);
    browser.setLookAndFeel (&lookAndFeel);
    browser.setBounds (0, 0, 804, 382);

    // One layout is enough: the overlay's "X" is inside its top right corner at once.
    auto& help = browser.controls().helpPanel;
    EXPECT_EQ (help.getBounds(), browser.getLocalBounds());
    const auto close = help.controls().closeButton.getBounds();
    EXPECT_GT (close.getWidth(), 4);
    EXPECT_LE (close.getRight(), 804);
    EXPECT_GE (close.getRight(), 800);
    EXPECT_EQ (close.getY(), 2);

    // The arrow at the end of its hint ends where the browser's toggle starts.
    EXPECT_NEAR (help.controls().autoloadHelp.getRight(), browser.controls().autoloadToggle.getX(), 4);
    // 804 / 5 is 160 in whole numbers: this hint is 156 wide, and the cell hint starts at x 160
    // and measures 644 by 364.
    EXPECT_EQ (help.controls().filterHelp.getWidth(), 804 / 5 - 4);
    EXPECT_EQ (help.controls().cellHelp.getBounds(), juce::Rectangle<int> (804 / 5, 18, 804 - 804 / 5, 382 - 18));
    browser.setLookAndFeel (nullptr);
}
