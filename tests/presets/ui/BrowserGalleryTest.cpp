// Paints the preset browser over a folder of real presets and two files it can't read, dark theme
// above and light below, into build/tests/widget-gallery-browser.png: on the left as it is used (a
// filter chosen in the tree, the loaded preset's row selected, an edit pending, the note on the
// unreadable files below the table), on the right with its help overlay.

#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/ThemeColours.h"
#include "tests/presets/ui/BrowserTestSupport.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

using namespace tarvelo;

namespace
{
constexpr int panelWidth = 804, panelHeight = 382;   // the toolbar lays it over the main window above itself
constexpr int margin = 8;

const juce::String longNotes ("A slow, breathing pad with a hint of noise in the attack and a long release; good under "
                              "sparse piano chords.");

void paintBrowser (juce::Graphics& g, bool dark, bool withHelp, juce::Point<int> origin,
                   DrelinAudioProcessor& processor)
{
    const auto scheme = dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme();
    MolvexLookAndFeel_V2 lf;   // the main window's, and the default while the editor lives
    LookAndFeel_SimplyCenteredTextButtons panelsLf;   // what the toolbar gives its panels
    lf.darkTheme = dark;
    lf.setThemeScheme (scheme);
    panelsLf.setThemeScheme (scheme);
    setThemeColours (dark);
    test::ScopedDefaultLookAndFeel scoped (lf);

    auto& manager = processor.presetManager;
    manager.clearFilters();
    processor.filterTreeState.removeAllChildren (nullptr);

    {
        PresetsPanel panel (manager, processor.filterTreeState);
        panel.setLookAndFeel (&panelsLf);
        panel.setBounds (0, 0, panelWidth, panelHeight);
        panel.setVisible (false);
        panel.toggleVisibility();

        panel.controls().filterTree.findItem (false, "Factory")->setSelected (true, false);
        manager.selectPresetByName ("Warm Pad");
        panel.controls().presetTable.setPendingEdit (PresetsMetadataTable::notesColumn, 1,
                                                     "edited: darker, with a slower attack");
        panel.controls().presetTable.onPendingEditsChanged();
        if (withHelp)
            panel.controls().helpPanel.toggleVisibility();

        test::finishFades();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);   // the tree lays its items out
        panel.resized();

        // The panels' look-and-feel settles the buttons' faces at their first paint: show the second.
        juce::Image first (juce::Image::ARGB, panelWidth, panelHeight, true);
        juce::Graphics firstPaint (first);
        panel.paintEntireComponent (firstPaint, false);

        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (origin);
        g.reduceClipRegion (0, 0, panelWidth, panelHeight);
        panel.paintEntireComponent (g, false);

        // Every text of it reads (the help overlay covers the rest when it is up).
        ASSERT_TRUE (panel.controls().saveChangesButton.isEnabled());
        constexpr float scale = 2.0f;
        const auto shot = panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
        auto& measured = withHelp ? static_cast<juce::Component&> (panel.controls().helpPanel) : panel;
        EXPECT_GT (test::expectTextsReachTheFloor (panel, measured, shot, scale), withHelp ? 3 : 20);
        panel.setLookAndFeel (nullptr);
    }
    manager.clearFilters();
    setThemeColours (true);
}
}   // namespace

TEST (BrowserGallery, BothThemesWithAndWithoutHelp)
{
    test::BrowserHome home {
        { "Pad - Warm Pad.xml", "Warm Pad", "Pad", "Factory", longNotes, 0.2f },
        { "Pad - Glass Choir.xml", "Glass Choir", "Pad", "kim", "airy", 0.3f },
        { "Bass - Deep Sub.xml", "Deep Sub", "Bass", "Factory", "mono, with glide", 0.4f },
        { "Bass - Rubber.xml", "Rubber", "Bass", "ann", "", 0.5f },
        { "Lead - Saw Lead.xml", "Saw Lead", "Lead", "Factory", "", 0.6f },
        { "Keys - Felt Piano.xml", "Felt Piano", "Keys", "kim", "soft hammers", 0.7f },
        { "Noise Pad - Surf.xml", "Surf", "Noise Pad", "Factory", "waves", 0.8f },
        { "World - Kalimba.xml", "Kalimba", "World", "ann", "", 0.9f },
        { "FX - Riser.xml", "Riser", "FX", "Factory", "eight bars", 0.1f },
        { "Bell - Tin Bell.xml", "Tin Bell", "Bell/Mallet", "Factory", "", 0.15f },
        { "Plain.xml", "Untyped", "", "", "no type, no author", 0.35f },
    };
    ASSERT_TRUE (home.presets.getChildFile ("Half written.xml").replaceWithText ("<Brivane_Synth><PARAM id="));
    ASSERT_TRUE (home.presets.getChildFile ("old/Copy.xml").create());
    ASSERT_TRUE (home.presets.getChildFile ("old/Copy.xml").replaceWithText ("not a preset"));
    DrelinAudioProcessor processor;
    ASSERT_EQ (processor.presetManager.getScanProblems().size(), 2);

    juce::Image picture (juce::Image::ARGB, 2 * panelWidth + 3 * margin, 2 * panelHeight + 3 * margin, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xff808080));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                paintBrowser (g, row == 0, column == 1,
                              { margin + column * (panelWidth + margin), margin + row * (panelHeight + margin) },
                              processor);
    }
    EXPECT_TRUE (test::writePicture (picture, "widget-gallery-browser.png"));

    // Every colour comes from the window background: the light browser is light, the dark one dark.
    const auto headerAt = [&] (int row) {
        return picture.getPixelAt (margin + panelWidth / 2 - 200, margin + row * (panelHeight + margin) + 2);
    };
    EXPECT_LT (headerAt (0).getPerceivedBrightness(), 0.3f);
    EXPECT_GT (headerAt (1).getPerceivedBrightness(), 0.5f);
}
