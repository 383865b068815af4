/*
 * Checks the preset table: how pending edits show in cells, icons, column widths and tooltips, how
 * its selection follows the preset manager, and how the in-cell editor accepts or refuses a text.
 * Edits are held in the table by file path and laid over the stored values, so they outlast a
 * rebuilt list as long as their file does. The first tests call the table directly; those with an
 * editor put it in a real window, because keyboard focus and the closing timer need a running
 * message loop.
 */
#include "presets/ui/PresetsMetadataTable.h"

#include "controls/PresetPanelLook.h"
#include "tests/presets/ui/BrowserTestSupport.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using tarvelo::PresetsMetadataTable;

namespace
{

// The rows come sorted by name, not in the order given here: Deep is row 0, Glass row 1 and Warm
// row 2.
struct Table : ::testing::Test
{
    test::BrowserHome home { { "Pad - Warm.xml", "Warm", "Pad", "Factory", "soft and slow", 0.2f },
                             { "Pad - Glass.xml", "Glass", "Pad", "kim", "short", 0.4f },
                             { "Bass - Deep.xml", "Deep", "Bass", "Factory", "", 0.6f } };
    // Has to stay below home: members are built in the order of their declaration, and the preset
    // files must exist before the processor looks for them.
    DrelinAudioProcessor processor;
    tarvelo::PresetManager& manager = processor.presetManager;
    tarvelo::MolvexLookAndFeel_V2 lookAndFeel;
    PresetsMetadataTable table { manager };

    Table()
    {
        applyPresetPanelColours (&lookAndFeel);
        table.setLookAndFeel (&lookAndFeel);
        table.setBounds (0, 0, 640, 300);
        table.setPresets (manager.getVisiblePresets());
    }
    // A look and feel may not be destroyed while a component still refers to it, so the table lets
    // go of it first.
    ~Table() override { table.setLookAndFeel (nullptr); }

    int width (int columnId) { return table.getListBox().getHeader().getColumnWidth (columnId); }
    int selectedRow() { return table.getListBox().getSelectedRow(); }
};
}   // namespace

TEST_F (Table, PendingEditsShowInTheirCellsAndCountInTheColumnWidths)
{
    ASSERT_EQ (table.getCellText (PresetsMetadataTable::nameColumn, 0), "Deep");
    const int nameBefore = width (PresetsMetadataTable::nameColumn);

    table.setPendingEdit (PresetsMetadataTable::typeColumn, 0, "Drone");
    table.setPendingEdit (PresetsMetadataTable::notesColumn, 0, "");   // cleared: the stored text stays
    EXPECT_EQ (table.getCellTextAndState (PresetsMetadataTable::typeColumn, 0),
               (std::pair<juce::String, bool> { "Drone", true }));
    // Deep has no notes in its file, so the stored text that keeps showing is empty as well, and
    // false says that it isn't an edited value.
    EXPECT_EQ (table.getCellTextAndState (PresetsMetadataTable::notesColumn, 0),
               (std::pair<juce::String, bool> { "", false }));
    EXPECT_EQ (table.getCellTextAndState (PresetsMetadataTable::nameColumn, 0),
               (std::pair<juce::String, bool> { "Deep", false }));
    EXPECT_EQ (table.getCellText (PresetsMetadataTable::nameColumn, 7), "");   // no such row
    table.setPendingEdit (PresetsMetadataTable::nameColumn, 7, "Nowhere");
    // Both edits of row 0 share the one entry of its file, and the edit of row 7 has left none.
    EXPECT_EQ (table.pendingEdits.size(), 1u);

    // A long new name widens its column, up to two fifths of the table; the notes take the rest.
    table.setPendingEdit (PresetsMetadataTable::nameColumn, 1, "A name much longer than any of the others");
    // The list is the same as before; handing it over again makes the table work out its widths
    // with the long name included.
    table.setPresets (manager.getVisiblePresets());
    const int available = table.getListBox().getViewport()->getViewWidth();
    EXPECT_GT (width (PresetsMetadataTable::nameColumn), nameBefore);
    // With 640 pixels available, for example, the name column may take 256 at most.
    EXPECT_LE (width (PresetsMetadataTable::nameColumn), juce::roundToInt (available * 0.4f));
    // The sum must be exact: rounding may leave neither a gap at the right nor a column that runs
    // out of view.
    EXPECT_EQ (width (PresetsMetadataTable::nameColumn) + width (PresetsMetadataTable::typeColumn)
                   + width (PresetsMetadataTable::authorColumn) + width (PresetsMetadataTable::notesColumn),
               available);
    EXPECT_GE (width (PresetsMetadataTable::typeColumn), 30);
}

TEST_F (Table, AnEditedTypeCellShowsTheIconOfTheEditedText)
{
    const auto paintTypeCell = [this] {
        test::Canvas canvas (60, 18);
        table.paintCell (canvas.g, 0, PresetsMetadataTable::typeColumn, 60, 18, false);
        return canvas.image;
    };
    const auto icon = [] (const juce::String& type) {
        test::Canvas canvas (60, 18);
        tarvelo::drawTagIcon (canvas.g, type, juce::Colours::black, 14);
        return canvas.image;
    };
    const auto sameIcon = [] (const juce::Image& a, const juce::Image& b) {
        // Leaves out the outermost pixels of the 14 pixel icon and everything to its right, where
        // the cell paints its text.
        return test::samePixels (a, b, { 1, 1, 12, 12 });
    };

    EXPECT_TRUE (sameIcon (paintTypeCell(), icon ("Bass")));
    table.setPendingEdit (PresetsMetadataTable::typeColumn, 0, "Drone");
    const auto edited = paintTypeCell();
    EXPECT_TRUE (sameIcon (edited, icon ("Drone")));
    // Shows that the two icons differ at all; if they were alike, the check before this one would
    // pass without any change in the cell.
    EXPECT_FALSE (sameIcon (edited, icon ("Bass")));
}

TEST_F (Table, ANameTooLongForItsColumnGetsItsWholeTextAsTooltip)
{
    // Mind the order of the arguments: getCellTooltip takes the row first, as
    // juce::TableListBoxModel declares it, while getCellText and setPendingEdit take the column
    // first.
    EXPECT_EQ (table.getCellTooltip (1, PresetsMetadataTable::nameColumn), "");
    const juce::String longName ("Glass harmonica played slowly in a very large and empty hall at night");
    table.setPendingEdit (PresetsMetadataTable::nameColumn, 1, longName);
    table.setPresets (manager.getVisiblePresets());   // the name column stops at two fifths of the table
    EXPECT_EQ (table.getCellTooltip (1, PresetsMetadataTable::nameColumn), longName);
    // Warm shares the column with the long name but fits into it, so the tooltip depends on the
    // text of the single cell and not on the column.
    EXPECT_EQ (table.getCellTooltip (2, PresetsMetadataTable::nameColumn), "");
    EXPECT_EQ (table.getCellTooltip (2, PresetsMetadataTable::notesColumn),
               "");   // the notes column fits its widest text
    EXPECT_EQ (table.getCellTooltip (1, PresetsMetadataTable::typeColumn), "");
}

TEST_F (Table, TheSelectionFollowsTheManagersRow)
{
    table.autoloadOnClick = false;
    EXPECT_EQ (selectedRow(), -1);   // nothing current: nothing published

    manager.selectPresetByName ("Warm");
    EXPECT_EQ (selectedRow(), 2);

    // The empty second set leaves the authors open, so Glass by kim and Warm by Factory both stay.
    // Warm thereby moves from row 2 to row 1.
    manager.applyFilter ({ { "Pad" }, {} });   // the manager drops "index" while it filters
    EXPECT_EQ (selectedRow(), -1);
    table.setPresets (manager.getVisiblePresets());   // and the table puts the current row back
    EXPECT_EQ (table.getNumRows(), 2);
    EXPECT_EQ (selectedRow(), 1);

    // A click without autoload only selects; with it, it loads.
    const int loads = manager.getLoadCounter();
    // Row 0 is Glass by now, as Deep is filtered out; the second click below loads it for that
    // reason.
    table.cellClicked (0, PresetsMetadataTable::nameColumn, test::mouseAt (table, {}));
    EXPECT_EQ (manager.getLoadCounter(), loads);
    table.autoloadOnClick = true;
    table.cellClicked (0, PresetsMetadataTable::nameColumn, test::mouseAt (table, {}));
    EXPECT_EQ (manager.getCurrentPresetName(), "Glass");
    EXPECT_EQ (selectedRow(), 0);
}

TEST_F (Table, EditsOfFilesTheRebuiltListNoLongerHasAreDropped)
{
    table.setPendingEdit (PresetsMetadataTable::notesColumn, 0, "deep notes");   // Deep
    table.setPendingEdit (PresetsMetadataTable::notesColumn, 1, "glass notes");   // Glass

    // Another program removes one file; the list is rebuilt.
    ASSERT_TRUE (home.presets.getChildFile ("Bass - Deep.xml").deleteFile());
    manager.rescanPresets();
    // Has to follow the rescan at once, since the rescan replaces the presets the table was given.
    // The table also takes this moment to drop edits without a file.
    table.setPresets (manager.getVisiblePresets());

    ASSERT_EQ (table.pendingEdits.size(), 1u);
    // The key is the full path and not the row: Glass moved from row 1 to row 0, and its edit
    // moved with it.
    EXPECT_EQ (table.pendingEdits.begin()->first, home.presets.getChildFile ("Pad - Glass.xml").getFullPathName());
    EXPECT_EQ (table.getCellTextAndState (PresetsMetadataTable::notesColumn, 0),
               (std::pair<juce::String, bool> { "glass notes", true }));
}

//==============================================================================
namespace
{
/** The table alone in a window, for the in-cell editor's keyboard and timer. */
struct TableWindow : Table
{
    void SetUp() override
    {
        // Without a display this returns from SetUp before the window is made; TearDown runs all
        // the same, hence its null check.
        SKIP_WITHOUT_WINDOWS();
        window = std::make_unique<test::TestWindow> (640, 300);
        window->root.addAndMakeVisible (table);
        test::ShownBrowser::settle();
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->root.removeChildComponent (&table);
    }

    // Double-clicks the middle of a cell through the window, as a user would, and returns the text
    // editor that opens there, or nullptr if none does. Waiting for the focus matters: type()
    // sends its key to the window, which passes it to whatever has the focus.
    juce::TextEditor* open (int row, int columnId)
    {
        const auto p = window->root
                           .getLocalPoint (&table.getListBox(),
                                           table.getListBox().getCellPosition (columnId, row, true).getCentre())
                           .toFloat();
        // A press and a release, twice, make the double-click.
        for (int i = 0; i < 2; ++i)
        {
            window->mouse (p, test::leftButton);
            window->mouse (p, {});
        }
        auto* ed = table.controls().editor.getCurrentTextEditor();
        if (ed != nullptr)
            test::pumpUntil ([ed] { return ed->hasKeyboardFocus (false); });
        return ed;
    }

    // Replaces the whole text and then sends the key, Return unless told otherwise. After a
    // refusal the same editor stays open for another call; once a text is accepted or Escape
    // pressed, the editor is gone and ed may not be used again.
    void type (juce::TextEditor& ed, const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        ed.setText (text, true);
        window->root.getPeer()->handleKeyPress (juce::KeyPress (key));
        test::ShownBrowser::settle();   // the text editor reports Return through a message
    }

    std::unique_ptr<test::TestWindow> window;
};
}   // namespace

TEST_F (TableWindow, ARefusedNameStaysWithItsWarningFor2100Milliseconds)
{
    // Otherwise the first click of the double-click would load the preset.
    table.autoloadOnClick = false;
    auto* ed = open (1, PresetsMetadataTable::nameColumn);   // Glass
    ASSERT_NE (ed, nullptr);
    EXPECT_EQ (ed->getText(), "Glass");

    // The spaces are trimmed before the comparison, so this is the name of row 2.
    type (*ed, "  Warm ");
    // Taken after type() has returned, when the timer may have been running for a moment. That is
    // why the lower limit below is 2050 and not the full 2100.
    const auto refusedAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_NE (table.controls().editor.getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (table.controls().nameWarning.isVisible());
    EXPECT_EQ (table.controls().nameWarning.getText(), "Another preset already has this name");
    const auto cell = table.getListBox().getCellPosition (PresetsMetadataTable::nameColumn, 1, true);
    EXPECT_EQ (table.controls().nameWarning.getX(), cell.getRight());
    EXPECT_EQ (table.controls().nameWarning.getWidth(), 2 * cell.getWidth());

    // The condition can't come true, so this just keeps messages and timers running for 1.5
    // seconds.
    test::pumpUntil ([] { return false; }, 1500);
    EXPECT_NE (table.controls().editor.getCurrentTextEditor(), nullptr) << "closed early";
    ASSERT_TRUE (test::pumpUntil ([this] { return table.controls().editor.getCurrentTextEditor() == nullptr; }, 3000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - refusedAt, 2050.0);
    EXPECT_FALSE (table.controls().nameWarning.isVisible());
    EXPECT_TRUE (table.pendingEdits.empty());
    EXPECT_EQ (table.getCellText (PresetsMetadataTable::nameColumn, 1), "Glass");
}

TEST_F (TableWindow, ItsOwnNameAndANamePendingForAnotherPresetAreRefusedToo)
{
    table.autoloadOnClick = false;
    int changes = 0;
    table.onPendingEditsChanged = [&] { ++changes; };

    auto* ed = open (0, PresetsMetadataTable::nameColumn);   // Deep
    ASSERT_NE (ed, nullptr);
    type (*ed, "Deep");
    EXPECT_TRUE (table.controls().nameWarning.isVisible());
    type (*ed, "Abyss");   // corrected: accepted at once
    EXPECT_EQ (table.controls().editor.getCurrentTextEditor(), nullptr);
    EXPECT_FALSE (table.controls().nameWarning.isVisible());
    // One report for two attempts: the refused text didn't count as a change.
    EXPECT_EQ (changes, 1);

    ed = open (1, PresetsMetadataTable::nameColumn);   // Glass may not become Abyss as well
    ASSERT_NE (ed, nullptr);
    type (*ed, "Abyss");
    EXPECT_TRUE (table.controls().nameWarning.isVisible());
    // The text is emptied first, yet Escape must not take that for a cleared cell: the count stays
    // at 1.
    type (*ed, "", juce::KeyPress::escapeKey);   // Escape discards
    EXPECT_EQ (table.controls().editor.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (table.getCellText (PresetsMetadataTable::nameColumn, 1), "Glass");

    // Clearing a cell is a change (the stored text keeps showing) that makes "save changes" possible.
    ed = open (1, PresetsMetadataTable::authorColumn);
    ASSERT_NE (ed, nullptr);
    // Nothing but spaces is trimmed to an empty text, which counts as clearing the cell.
    type (*ed, "   ");
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (table.getCellTextAndState (PresetsMetadataTable::authorColumn, 1),
               (std::pair<juce::String, bool> { "kim", false }));
}

TEST (TableOfAnEmptyFolder, TheFallbackPresetHasNoFileToEditAndOpensNoEditor)
{
    SKIP_WITHOUT_WINDOWS();
    test::BrowserHome home {};
    DrelinAudioProcessor processor;
    auto& manager = processor.presetManager;
    // With no files to list, the manager still offers one preset. Its file is empty, and as edits
    // are held by file path, there is nothing to attach one to.
    ASSERT_EQ (manager.getVisibleCount(), 1u);
    ASSERT_EQ (manager.getPreset (0)->file, "");

    test::TestWindow window (640, 300);
    PresetsMetadataTable table (manager);
    window.root.addAndMakeVisible (table);
    table.setBounds (0, 0, 640, 300);
    table.setPresets (manager.getVisiblePresets());
    table.cellDoubleClicked (0, PresetsMetadataTable::nameColumn, test::mouseAt (table, {}));
    EXPECT_EQ (table.controls().editor.getCurrentTextEditor(), nullptr);
    window.root.removeChildComponent (&table);
}
