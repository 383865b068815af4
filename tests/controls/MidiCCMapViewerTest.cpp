// The controller map viewer painted from a real learn manager: its sorting, sizes, row layout and
// the mark of a reversed range, read back from the pixels.

#include <gtest/gtest.h>

#include "controls/MidiCCMapViewer.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/support/TestPictures.h"

using namespace tarvelo;

namespace
{
class MapViewer : public ::testing::Test
{
protected:
    MapViewer() { manager().forgetAll(); }
    ~MapViewer() override { manager().forgetAll(); }   // nothing reaches the shared map file

    MidiCCLearnManager& manager() { return processor.midiCCLearnManager; }

    void bind (const char* id, int cc, float min = 0.0f, float max = 1.0f)
    {
        auto* p = processor.apvts.getParameter (id);
        ASSERT_TRUE (manager().bind (p, cc));
        manager().setRange (p, min, max);
    }

    juce::Image paint (MidiCCMapViewer& viewer)
    {
        juce::Image image (juce::Image::ARGB, viewer.getWidth(), viewer.getHeight(), true);
        juce::Graphics g (image);
        viewer.paintEntireComponent (g, false);
        return image;
    }

    juce::Colour background() const
    {
        return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::backgroundColourId);
    }

    /** Pixels in the area that differ from the background. */
    int inked (const juce::Image& image, juce::Rectangle<int> area) const
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += test::Canvas::near (image.getPixelAt (x, y), background(), 6) ? 0 : 1;
        return n;
    }

    int orange (const juce::Image& image, juce::Rectangle<int> area) const
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += test::Canvas::near (image.getPixelAt (x, y).withAlpha (1.0f), juce::Colour (0xffffa500), 40) ? 1
                                                                                                                  : 0;
        return n;
    }

    /** The inside of row i's cell whose columns span x0..x1, clear of the rules around it. */
    static juce::Rectangle<int> cell (int row, int x0, int x1)
    {
        return { x0 + 2, 42 + 16 * row + 2, x1 - x0 - 4, 12 };
    }

    DrelinAudioProcessor processor;
};

TEST_F (MapViewer, HeightFollowsTheNumberOfBindings)
{
    const char* ids[] = { "ps1", "pt1", "hr1", "qt1", "md1", "pl1", "plv", "wr1", "wr2", "wr3" };
    const std::pair<int, int> cases[] = { { 0, 72 }, { 1, 72 }, { 2, 88 }, { 10, 216 } };

    for (auto [count, height] : cases)
    {
        manager().forgetAll();
        for (int i = 0; i < count; ++i)
            bind (ids[i], 3 * i);

        MidiCCMapViewer viewer (manager(), {});
        EXPECT_EQ (viewer.getBounds(), juce::Rectangle<int> (0, 0, 310, height)) << count << " bindings";
    }
}

TEST_F (MapViewer, EmptyTableSaysSoWithoutColumnBorders)
{
    MidiCCMapViewer viewer (manager(), {});
    const auto image = paint (viewer);

    EXPECT_GT (inked (image, { 4, 2, 300, 20 }), 50) << "the hint line";
    EXPECT_GT (inked (image, { 0, 26, 40, 14 }), 10) << "the headers";
    EXPECT_GT (inked (image, { 80, 46, 150, 22 }), 50) << "No MIDI CC mappings yet.";
    for (int x : { 40, 250 })   // the message covers the border at 190
    {
        EXPECT_EQ (inked (image, { x - 2, 26, 5, 14 }), 0) << "no column border at " << x;
        EXPECT_EQ (inked (image, { x - 2, 44, 5, 26 }), 0) << "no column border at " << x;
    }
}

TEST_F (MapViewer, RowsSortByControllerThenCaseSensitiveID)
{
    // Slot order on controller 1 is the reverse of the ID order; controller 9's ID sorts first.
    bind ("ampli", 9);
    bind ("arprate", 1);
    bind ("arpmode", 1);
    bind ("arpVelo", 1, 0.8f, 0.2f);

    juce::StringArray asked;
    MidiCCMapViewer viewer (manager(), [&] (const juce::String& id) {
        asked.add (id);
        return id;
    });
    EXPECT_EQ (viewer.getHeight(), 4 * 16 + 56);
    const auto image = paint (viewer);

    EXPECT_EQ (asked, juce::StringArray ({ "arpVelo", "arpmode", "arprate", "ampli" }));

    // The controller number on the first row of each controller only.
    const bool numberShown[] = { true, false, false, true };
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (inked (image, cell (row, 0, 40)) > 0, numberShown[row]) << "row " << row;
        EXPECT_GT (inked (image, cell (row, 40, 190)), 0) << "row " << row;
        EXPECT_GT (inked (image, cell (row, 190, 244)), 0) << "row " << row;
        EXPECT_GT (inked (image, cell (row, 256, 310)), 0) << "row " << row;
    }

    // The reversed range of arpVelo (row 0) is marked across the Min | Max border, and only there.
    EXPECT_GT (orange (image, { 244, 42 + 4, 13, 9 }), 10);
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ (orange (image, { 0, 42 + 16 * row, 310, 16 }), 0) << "row " << row;

    // Column borders run from the headers to the bottom.
    for (int x : { 40, 190, 250 })
        EXPECT_GT (inked (image, { x, viewer.getHeight() - 6, 1, 6 }), 0) << x;
}

TEST_F (MapViewer, NameFunctionChoosesWhatIsShown)
{
    bind ("crap", 5, 0.25f, 0.75f);

    MidiCCMapViewer raw (manager(), {}), same (manager(), [] (const juce::String&id) { return id; }),
        named (manager(), [] (const juce::String&id) { return id == "crap" ? juce::String ("Sat") : id; });
    const auto rawImage = paint (raw), sameImage = paint (same), namedImage = paint (named);
    const auto nameCell = cell (0, 40, 190);

    EXPECT_TRUE (test::samePixels (rawImage, sameImage, rawImage.getBounds())) << "without a function, the raw ID";
    EXPECT_FALSE (test::samePixels (rawImage, namedImage, nameCell));
    EXPECT_TRUE (test::samePixels (rawImage, namedImage, cell (0, 190, 310))) << "only the name differs";
}

TEST_F (MapViewer, SnapshotDoesNotFollowLaterChanges)
{
    bind ("crap", 5);
    juce::StringArray asked;
    MidiCCMapViewer viewer (manager(), [&] (const juce::String& id) {
        asked.add (id);
        return id;
    });
    manager().forgetAll();
    bind ("wr1", 2);

    paint (viewer);
    EXPECT_EQ (asked, juce::StringArray ("crap"));
    EXPECT_EQ (viewer.getHeight(), 72);
}
}
