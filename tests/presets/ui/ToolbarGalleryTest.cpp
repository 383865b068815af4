// Paints the preset toolbar and the save dialog, dark theme above and light below, into
// build/tests/widget-gallery-toolbar.png. Each theme's band: the toolbar at the main window's width
// (482) and at 300, both drawn twice as large, over the window's background; under them the save
// dialog over the main window's area with a new name and its file-name preview, and the dialog at
// a width of 465 warning of a name in use.

#include "controls/ThemeColours.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/presets/ui/ToolbarTestSupport.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

using namespace tarvelo;
using test::ToolbarInParent;

namespace
{
constexpr int margin = 8;
constexpr int zoom = 2;
constexpr int toolbarHeight = 24;
constexpr int narrowToolbarWidth = 300;
constexpr int narrowDialogWidth = 465, narrowDialogHeight = 300;
const juce::Rectangle<int> window = test::mainWindowArea;
const int bandHeight = margin + zoom * toolbarHeight + margin + window.getHeight() + margin;
const int pictureWidth = margin + window.getWidth() + margin + narrowDialogWidth + margin;

/** Paints c at origin, scaled, after one paint that lets the look-and-feel settle the buttons' faces. */
void paintAt (juce::Graphics& g, juce::Component& c, juce::Point<int> origin, float scale, juce::Colour background)
{
    juce::Image first (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics firstPaint (first);
    c.paintEntireComponent (firstPaint, false);

    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (origin);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (0, 0, c.getWidth(), c.getHeight());
    g.fillAll (background);   // what the main window shows behind it
    c.paintEntireComponent (g, false);
}

void paintBand (juce::Graphics& g, bool dark, int top, DrelinAudioProcessor& processor)
{
    setThemeColours (dark);
    auto& manager = processor.presetManager;
    ToolbarInParent shown (manager, &processor.undoManager, processor.filterTreeState, dark);
    test::ScopedDefaultLookAndFeel scoped (shown.windowLook);
    const auto background = shown.windowLook.findColour (juce::ResizableWindow::backgroundColourId);
    auto& toolbar = *shown.toolbar;

    // A loaded preset, changed twice: "undo all" and the undo arrow's count are up.
    manager.selectPresetByName ("Warm Pad");
    for (const float v : { 0.7f, 0.8f })
    {
        juce::ParameterAttachment knob (
            *processor.apvts.getParameter ("ps1"), [] (float) {}, &processor.undoManager);
        knob.setValueAsCompleteGesture (v);
        processor.apvts.copyState();
        test::afterPendingMessages();
    }
    paintAt (g, toolbar, { margin, top + margin }, (float) zoom, background);

    toolbar.setSize (narrowToolbarWidth, toolbarHeight);
    paintAt (g, toolbar, { margin + zoom * 482 + margin, top + margin }, (float) zoom, background);
    toolbar.setBounds (test::mainWindowToolbarBounds);

    const int dialogTop = top + margin + zoom * toolbarHeight + margin;
    shown.openDialog();
    shown.typeInto ("Name", "Warm Evening");
    shown.typeInto ("Notes", "a little darker, for the second verse");
    paintAt (g, shown.dialog(), { margin, dialogTop }, 1.0f, background);
    // Its texts read (the toolbar's are measured in the main window, over the window's own shades).
    EXPECT_GT (test::expectTextsReachTheFloor (shown.dialog(), shown.dialog(),
                                               test::pictureOf (shown.dialog(), 2.0f, background), 2.0f),
               8);

    ProgramPanel narrow (manager);
    narrow.setLookAndFeel (&shown.panelsLook);
    narrow.setBounds (0, 0, narrowDialogWidth, narrowDialogHeight);
    narrow.setVisible (true);
    if (auto* name = narrow.getField ("Name"))
    {
        name->setText ("Deep Sub");
        name->textWasEdited();
    }
    paintAt (g, narrow, { margin + window.getWidth() + margin, dialogTop }, 1.0f, background);
    EXPECT_GT (test::expectTextsReachTheFloor (narrow, narrow, test::pictureOf (narrow, 2.0f, background), 2.0f), 8);
    narrow.setLookAndFeel (nullptr);

    shown.dialog().toggleVisibility();
    test::finishFades();
    setThemeColours (true);
}
}   // namespace

TEST (ToolbarGallery, BothThemes)
{
    test::BrowserHome home {
        { "Pad - Warm Pad.xml", "Warm Pad", "Pad", "Factory", "slow and breathing", 0.2f },
        { "Bass - Deep Sub.xml", "Deep Sub", "Bass", "Factory", "mono, with glide", 0.4f },
        { "Lead - Saw Lead.xml", "Saw Lead", "Lead", "kim", "", 0.6f },
    };
    DrelinAudioProcessor processor;

    const int widest = juce::jmax (pictureWidth, margin + zoom * 482 + margin + zoom * narrowToolbarWidth + margin);
    juce::Image picture (juce::Image::ARGB, widest, 2 * bandHeight, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xff808080));
        paintBand (g, true, 0, processor);
        paintBand (g, false, bandHeight, processor);
    }
    EXPECT_TRUE (test::writePicture (picture, "widget-gallery-toolbar.png"));

    // Every colour comes from the window background: the light dialog is light, the dark one dark.
    const auto dialogAt = [&] (int band) {
        return picture.getPixelAt (margin + 700, band * bandHeight + margin + zoom * toolbarHeight + margin + 300);
    };
    EXPECT_LT (dialogAt (0).getPerceivedBrightness(), 0.3f);
    EXPECT_GT (dialogAt (1).getPerceivedBrightness(), 0.5f);
}
