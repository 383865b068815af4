// Paints the generator panel over a real training set, dark theme on the left and light on the
// right, into build/tests/widget-gallery-generator.png, so it can be held against its layout:
// above as it is used, below after an add that the full disk refused.

#include "support/FullDisk.h"
#include "tests/Brain/ui/GeneratorPanelRig.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextContrast.h"

using namespace tarvelo;
using GeneratorPanelGallery = test::GeneratorPanelRig;

TEST_F (GeneratorPanelGallery, PaintsIntoTheGalleryInBothThemes)
{
    // Both presets and a generated sound, over three tags.
    addPreset ("Deep Bass", panel->controls().okButton, "bass");
    addPreset ("Brivane Space", panel->controls().bestButton, "pad");
    setWeight (0, 0.4);
    setWeight (1, 0.6);
    panel->controls().randomnessSlider.setValue (0.3, juce::sendNotificationSync);
    click (panel->controls().generateButton);
    typeTag ("lead");
    click (panel->controls().addCurrentButton);
    ASSERT_EQ (panel->controls().tagRows.size(), 3u);
    setWeight (0, 0.5);
    setWeight (2, 0.5);
    ASSERT_TRUE (panel->controls().generateButton.isEnabled());
    panel->setVisible (true);
    // A clicked button shows itself pressed until it has been painted so, and a moment more.
    panel->createComponentSnapshot (panel->getLocalBounds());
    ASSERT_TRUE (test::pumpUntil ([this] {
        return ! panel->controls().addCurrentButton.isDown() && ! panel->controls().generateButton.isDown();
    }));

    constexpr int gap = 12;
    const int w = panel->getWidth(), h = panel->getHeight();
    juce::Image gallery (juce::Image::ARGB, 2 * w + 3 * gap, 2 * h + 3 * gap, true);
    juce::Graphics g (gallery);
    g.fillAll (juce::Colour (0xff808080));

    juce::Colour backgrounds[2];
    const auto paintRow = [&] (int row) {
        for (const bool dark : { true, false })
        {
            MolvexLookAndFeel_V2 shared;   // the editor's, as the main window sets it on its children
            shared.darkTheme = dark;
            shared.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme()
                                        : MolvexLookAndFeel_V1::makeLightScheme());
            juce::Component editor;
            editor.setSize (w, h);
            editor.setLookAndFeel (&shared);
            editor.addAndMakeVisible (*panel);
            panel->setLookAndFeel (&shared);

            const auto shot = panel->createComponentSnapshot (panel->getLocalBounds());
            g.drawImageAt (shot, dark ? gap : w + 2 * gap, gap + row * (h + gap));
            // Every text reads on the panel of its theme, the rating buttons' colours included.
            const auto behind = shared.findColour (juce::ResizableWindow::backgroundColourId);
            EXPECT_GT (test::expectTextsReachTheFloor (*panel, *panel, test::pictureOf (*panel, 2.0f, behind), 2.0f),
                       15);
            backgrounds[dark ? 0 : 1] = shot.getPixelAt (w - 4, h - 4);

            panel->setLookAndFeel (nullptr);
            editor.removeChildComponent (panel.get());
            editor.setLookAndFeel (nullptr);
        }
    };
    paintRow (0);

    // Another sound, rated and added while the disk takes nothing: the panel says so, and the
    // rows and their weights stay as they were.
    setPlain ("qafilter1", 0.2f);
    typeTag ("keys");
    {
        test::FullDisk full;
        click (panel->controls().addCurrentButton);
    }
    ASSERT_TRUE (status().startsWith ("WARNING: could not save Quarrix data to disk (brain_data.qrx: "));
    ASSERT_EQ (panel->controls().tagRows.size(), 3u);
    panel->createComponentSnapshot (panel->getLocalBounds());   // the pressed button, painted once
    ASSERT_TRUE (test::pumpUntil ([this] { return ! panel->controls().addCurrentButton.isDown(); }));
    paintRow (1);

    EXPECT_LT (backgrounds[0].getPerceivedBrightness(), 0.3f);
    EXPECT_GT (backgrounds[1].getPerceivedBrightness(), 0.6f);
    ASSERT_TRUE (test::writePicture (gallery, "widget-gallery-generator.png"));
}
