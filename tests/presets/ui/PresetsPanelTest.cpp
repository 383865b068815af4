#include "presets/ui/PresetsPanel.h"

#include "tests/presets/ui/BrowserTestSupport.h"

#include "controls/PresetPanelLook.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ParameterRow;
using tarvelo::PresetsMetadataTable;

namespace
{
/** Four presets by two authors in three types, one in a subfolder, and a processor that scanned them. */
struct Browser : ::testing::Test
{
    test::BrowserHome home { { "Pad - Warm.xml", "Warm", "Pad", "Factory", "soft", 0.2f },
                             { "Pad - Glass.xml", "Glass", "Pad", "kim", "", 0.4f },
                             { "sub/Bass - Deep.xml", "Deep", "Bass", "Factory", "", 0.6f },
                             { "Lead - Lead.xml", "Lead", "Lead", "kim", "", 0.8f } };
    DrelinAudioProcessor processor;
    tarvelo::PresetManager& manager = processor.presetManager;

    void SetUp() override { SKIP_WITHOUT_WINDOWS(); }

    float start() const { return processor.getParameterValue (ps1); }
    int loads() const { return manager.getLoadCounter(); }
    juce::StringArray shown (test::ShownBrowser& b) const
    {
        juce::StringArray names;
        for (int r = 0; r < b.panel.controls().presetTable.getNumRows(); ++r)
            names.add (b.panel.controls().presetTable.getCellText (PresetsMetadataTable::nameColumn, r));
        return names;
    }
};
}   // namespace

TEST_F (Browser, AClickLoadsTheRowOnlyWhileAutoloadIsOn)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    auto& table = b.panel.controls().presetTable.getListBox();
    ASSERT_EQ (shown (b), test::list ({ "Deep", "Glass", "Lead", "Warm" }));
    EXPECT_TRUE (b.panel.controls().autoloadToggle.getToggleState());

    b.clickCell (1, PresetsMetadataTable::notesColumn);
    EXPECT_EQ (loads(), 1);
    EXPECT_EQ (manager.getCurrentPresetName(), "Glass");
    EXPECT_FLOAT_EQ (start(), 0.4f);
    EXPECT_EQ (table.getSelectedRow(), 1);

    b.click (b.panel.controls().autoloadToggle);
    EXPECT_FALSE (b.panel.controls().autoloadToggle.getToggleState());
    b.clickCell (3, PresetsMetadataTable::nameColumn);
    EXPECT_EQ (table.getSelectedRow(), 3);   // selected, not loaded
    EXPECT_EQ (loads(), 1);
    EXPECT_FLOAT_EQ (start(), 0.4f);

    // Switching it on again loads nothing by itself; a step of the manager moves the selection.
    b.click (b.panel.controls().autoloadToggle);
    EXPECT_EQ (loads(), 1);
    manager.selectNextPreset();
    EXPECT_EQ (manager.getCurrentPresetName(), "Lead");
    EXPECT_EQ (table.getSelectedRow(), 2);
}

TEST_F (Browser, TheTreeFiltersByTypesAndAuthors)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    b.click (b.treeItem (true, "Pad"));
    EXPECT_EQ (shown (b), test::list ({ "Glass", "Warm" }));
    b.click (b.treeItem (true, "Bass"), ctrl);   // a second type: either one
    EXPECT_EQ (shown (b), test::list ({ "Deep", "Glass", "Warm" }));
    b.click (b.treeItem (false, "Factory"), ctrl);   // and an author: both kinds must match
    EXPECT_EQ (shown (b), test::list ({ "Deep", "Warm" }));
    EXPECT_EQ (b.panel.controls().filterSelection.types, (std::set<juce::String> { "Bass", "Pad" }));

    // Rows are the manager's rows: a click on a filtered row loads that preset.
    b.clickCell (1, PresetsMetadataTable::nameColumn);
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm");

    b.click (b.panel.controls().clearFiltersButton);
    EXPECT_EQ (shown (b), test::list ({ "Deep", "Glass", "Lead", "Warm" }));
    EXPECT_TRUE (b.panel.controls().filterSelection.types.empty()
                 && b.panel.controls().filterSelection.authors.empty());
    EXPECT_EQ (b.panel.controls().filterTree.getTreeView().getNumSelectedItems(), 0);
    EXPECT_EQ (b.panel.controls().presetTable.getListBox().getSelectedRow(), 3);   // still the current preset
}

TEST_F (Browser, SaveChangesWritesExactlyTheEditedFilesEvenAfterARescan)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    const auto before = home.files();

    b.editCell (0, PresetsMetadataTable::notesColumn, "rumbling");   // Deep
    b.editCell (0, PresetsMetadataTable::authorColumn, "  ann ");   // Deep again, trimmed
    b.editCell (2, PresetsMetadataTable::nameColumn, "Lead Two");   // Lead: renamed
    EXPECT_TRUE (b.panel.controls().saveChangesButton.isEnabled());
    EXPECT_TRUE (b.panel.controls().unsavedLabel.isVisible());
    EXPECT_EQ (b.panel.controls().presetTable.getCellTextAndState (PresetsMetadataTable::authorColumn, 0),
               (std::pair<juce::String, bool> { "ann", true }));

    // Meanwhile the list is rebuilt (the save dialog saves while the browser is hidden): every
    // Preset the table knew is destroyed, and the new ones may lie at the old addresses.
    b.panel.toggleVisibility();
    manager.rescanPresets();
    b.show();

    b.click (b.panel.controls().saveChangesButton);
    EXPECT_FALSE (b.panel.controls().saveChangesButton.isEnabled());
    EXPECT_FALSE (b.panel.controls().unsavedLabel.isVisible());
    EXPECT_TRUE (b.panel.controls().presetTable.pendingEdits.empty());

    const auto after = home.files();
    for (const auto& [path, bytes] : before)
    {
        if (path != "sub/Bass - Deep.xml" && path != "Lead - Lead.xml")
        {
            EXPECT_EQ (after.at (path), bytes) << path.toStdString();
        }
    }
    EXPECT_EQ (after.count ("Lead - Lead.xml"), 0u);
    ASSERT_EQ (after.count ("Lead - Lead Two.xml"), 1u);
    EXPECT_EQ (after.size(), before.size());

    auto* deep = home.program ("sub/Bass - Deep.xml");
    ASSERT_NE (deep, nullptr);
    EXPECT_EQ (deep->getStringAttribute ("AUTHOR"), "ann");
    EXPECT_EQ (deep->getStringAttribute ("NAME"), "Deep");
    EXPECT_EQ (home.parsed->getChildByName ("NOTES")->getStringAttribute ("TEXT"), "rumbling");
    EXPECT_EQ (home.program ("Lead - Lead Two.xml")->getStringAttribute ("NAME"), "Lead Two");

    // The table shows the rescanned list, unfiltered.
    EXPECT_EQ (shown (b), test::list ({ "Deep", "Glass", "Lead Two", "Warm" }));
    EXPECT_EQ (b.panel.controls().presetTable.getCellTextAndState (PresetsMetadataTable::authorColumn, 0),
               (std::pair<juce::String, bool> { "ann", false }));
}

TEST_F (Browser, AnEditOfAnotherPresetKeepsTheUnsavedSound)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    b.clickCell (3, PresetsMetadataTable::nameColumn);   // Warm
    ASSERT_EQ (manager.getCurrentPresetName(), "Warm");
    test::setPlain (processor, ps1, 0.9f);   // the user turns a knob
    b.click (b.panel.controls().autoloadToggle);   // and edits without loading what is clicked
    const int loaded = loads();

    b.editCell (0, PresetsMetadataTable::notesColumn, "one cell");
    b.click (b.panel.controls().saveChangesButton);
    b.editCell (1, PresetsMetadataTable::typeColumn, "Keys");
    b.editCell (2, PresetsMetadataTable::authorColumn, "bo");
    b.click (b.panel.controls().saveChangesButton);

    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_EQ (loads(), loaded);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm");
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getCurrentPreset()->info.name, "Warm");
    EXPECT_EQ (b.panel.controls().presetTable.getListBox().getSelectedRow(), 3);
}

TEST_F (Browser, EditingTheCellOfTheChangedCurrentPresetKeepsItsSound)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    b.clickCell (1, PresetsMetadataTable::nameColumn);   // Glass
    test::setPlain (processor, ps1, 0.9f);
    processor.apvts.copyState();

    // The double-click's first click lands on the row that plays: no reload of the file over the change.
    b.editCell (1, PresetsMetadataTable::nameColumn, "Glass Harp");
    b.click (b.panel.controls().saveChangesButton);
    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_EQ (manager.getCurrentPresetName(), "Glass Harp");

    // Saving over the renamed preset writes its new file; the old name doesn't come back.
    ASSERT_TRUE (manager.saveCurrentPreset (manager.getLoadedPreset()->info).wasOk());
    const auto files = home.files();
    EXPECT_EQ (files.count ("Pad - Glass.xml"), 0u);
    ASSERT_EQ (files.count ("Pad - Glass Harp.xml"), 1u);
    auto* program = home.program ("Pad - Glass Harp.xml");
    ASSERT_NE (program, nullptr);
    EXPECT_EQ (home.parsed->getChildByAttribute ("id", "ps1")->getStringAttribute ("value"), "0.8999999762");
}

TEST_F (Browser, AFailedWriteIsReportedAndStaysPending)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    b.editCell (2, PresetsMetadataTable::notesColumn, "bright");
    const auto before = home.files();

    // The file can't be written: the user made its folder read-only.
    const auto folderMode = [this] (int mode) {
        return ::chmod (home.presets.getFullPathName().toRawUTF8(), (mode_t) mode);
    };
    ASSERT_EQ (folderMode (0555), 0);
    b.click (b.panel.controls().saveChangesButton);

    EXPECT_EQ (home.files(), before);
    EXPECT_TRUE (b.panel.controls().saveChangesButton.isEnabled());
    EXPECT_TRUE (b.panel.controls().unsavedLabel.isVisible());
    EXPECT_EQ (b.panel.controls().unsavedLabel.getText(), tarvelo::PresetsPanel::saveFailedText);
    EXPECT_TRUE (b.panel.controls().unsavedLabel.getTooltip().contains ("Lead - Lead.xml"));
    EXPECT_EQ (b.panel.controls().presetTable.getCellTextAndState (PresetsMetadataTable::notesColumn, 2),
               (std::pair<juce::String, bool> { "bright", true }));

    // Once the way is free, the kept edit is saved.
    ASSERT_EQ (folderMode (0755), 0);
    b.click (b.panel.controls().saveChangesButton);
    EXPECT_FALSE (b.panel.controls().saveChangesButton.isEnabled());
    EXPECT_FALSE (b.panel.controls().unsavedLabel.isVisible());
    home.program ("Lead - Lead.xml");
    EXPECT_EQ (home.parsed->getChildByName ("NOTES")->getStringAttribute ("TEXT"), "bright");
}

/** Tells whether the window's repaints reached an area: a transparent component over the whole
    window, in front of everything, which the window paints whenever it repaints anything below
    it, clipped to the region being repainted. */
struct RepaintProbe : juce::Component
{
    explicit RepaintProbe (juce::Component& window)
    {
        setInterceptsMouseClicks (false, false);
        setAlwaysOnTop (true);
        setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*this);
        test::pumpUntil ([this] { return paints > 0; }, 2000);   // its own first showing
    }
    ~RepaintProbe() override
    {
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }

    /** From now on, notes whether a repaint reaches area (in the window's coordinates). */
    void watch (juce::Rectangle<int> area)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);   // what is still due goes first
        watched = area;
        reached = false;
    }

    /** Whether a repaint reached the watched area, once the window's timed repaints have run. */
    bool wasReached()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        return reached;
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        reached = reached || g.clipRegionIntersects (watched);
    }

    int paints = 0;
    juce::Rectangle<int> watched;
    bool reached = false;
};

TEST_F (Browser, ARowWhoseEditWasSavedIsRepaintedWithoutItsEditedColour)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    auto& table = b.panel.controls().presetTable.getListBox();
    const auto rowInWindow = [&] (int row) {
        return b.window.root.getLocalArea (&table, table.getRowPosition (row, true));
    };

    b.editCell (0, PresetsMetadataTable::authorColumn, "kim");   // Deep, by Factory
    b.clickCell (1, PresetsMetadataTable::nameColumn);   // Glass is loaded and selected
    ASSERT_EQ (manager.getCurrentPresetName(), "Glass");
    RepaintProbe probe (b.window.root);
    ASSERT_GT (probe.paints, 0);
    probe.watch (rowInWindow (0));

    b.click (b.panel.controls().saveChangesButton);
    ASSERT_EQ (home.program ("sub/Bass - Deep.xml")->getStringAttribute ("AUTHOR"), "kim");
    EXPECT_TRUE (probe.wasReached());

    // And what it paints there is the stored value in the plain colour.
    EXPECT_EQ (b.panel.controls().presetTable.getCellTextAndState (PresetsMetadataTable::authorColumn, 0),
               (std::pair<juce::String, bool> { "kim", false }));
    const auto edited = b.panel.getLookAndFeel().findColour (tarvelo::presetEditedTextColourId);
    const auto shot = table.createComponentSnapshot (table.getRowPosition (0, true));
    int editedPixels = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            editedPixels += shot.getPixelAt (x, y) == edited ? 1 : 0;
    EXPECT_EQ (editedPixels, 0);
}

TEST_F (Browser, NoFilterValueOutlivesTheItemsThatShowIt)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    b.click (b.treeItem (true, "Bass"));
    ASSERT_EQ (shown (b), test::list ({ "Deep" }));

    // The only Bass preset becomes a Keys preset: the rebuilt tree has no Bass item to select.
    b.editCell (0, PresetsMetadataTable::typeColumn, "Keys");
    b.click (b.panel.controls().saveChangesButton);
    EXPECT_EQ (b.panel.controls().filterTree.findItem (true, "Bass"), nullptr);
    EXPECT_EQ (b.panel.controls().filterTree.getTreeView().getNumSelectedItems(), 0);
    EXPECT_TRUE (b.panel.controls().filterSelection.types.empty());
    EXPECT_EQ (shown (b).size(), 4);

    // A later change of the tree filters on what it shows, never on the vanished type.
    b.click (b.treeItem (false, "kim"));
    EXPECT_EQ (shown (b), test::list ({ "Glass", "Lead" }));
    b.click (b.treeItem (false, "kim"), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (shown (b).size(), 4);

    // A type that still exists is selected again after a save.
    b.click (b.treeItem (true, "Pad"));
    b.editCell (0, PresetsMetadataTable::notesColumn, "glassy");
    b.click (b.panel.controls().saveChangesButton);
    EXPECT_EQ (b.panel.controls().filterSelection.types, (std::set<juce::String> { "Pad" }));
    EXPECT_EQ (shown (b), test::list ({ "Glass", "Warm" }));
}

TEST_F (Browser, EscapeAndTheHelpOverlay)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    auto& panel = b.panel;

    // Escape in the in-cell editor cancels the edit only; the next one hides the browser.
    auto* editor = b.openCell (1, PresetsMetadataTable::notesColumn);
    ASSERT_NE (editor, nullptr);
    editor->setText ("typed", true);
    b.key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (panel.controls().presetTable.controls().editor.getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (panel.controls().presetTable.pendingEdits.empty());
    EXPECT_TRUE (panel.isVisible());
    test::pumpUntil ([&] { return panel.hasKeyboardFocus (true); });
    b.key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel.isVisible());

    // The overlay: opened by "?", it dims the title and hides on a click on any of its texts.
    b.show();
    b.click (panel.controls().helpButton);
    test::finishFades();
    ASSERT_TRUE (panel.controls().helpPanel.isVisible());
    EXPECT_NEAR (panel.controls().titleLabel.getAlpha(), 0.1f, 0.005f);
    b.click (panel.controls().helpPanel.controls().cellHelp);
    EXPECT_FALSE (panel.controls().helpPanel.isVisible());
    EXPECT_FLOAT_EQ (panel.controls().titleLabel.getAlpha(), 1.0f);
    EXPECT_TRUE (panel.isVisible());

    // Hiding the browser hides the overlay first.
    b.click (panel.controls().helpButton);
    test::finishFades();
    ASSERT_TRUE (panel.controls().helpPanel.isVisible());
    panel.toggleVisibility();
    EXPECT_FALSE (panel.controls().helpPanel.isVisible());
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (Browser, RevealShowsTheFolderOfTheLoadedPreset)
{
    test::RecordingOpener opener;
    test::ShownBrowser b (manager, processor.filterTreeState);
    b.click (b.panel.controls().revealButton);
    ASSERT_EQ (opener.opened.size(), 1);
    EXPECT_EQ (opener.opened[0], home.presets.getFullPathName());   // nothing loaded: the data folder

    b.clickCell (0, PresetsMetadataTable::nameColumn);   // Deep, in a subfolder
    b.click (b.panel.controls().revealButton);
    ASSERT_EQ (opener.opened.size(), 2);
    EXPECT_EQ (opener.opened[1], home.presets.getChildFile ("sub").getFullPathName());
    EXPECT_TRUE (b.panel.controls().revealButton.getButtonText().startsWith (
        juce::String (juce::CharPointer_UTF8 ("\xc9\x8a"))));
}

//==============================================================================
namespace
{
/** A preset folder holding, beside one good preset, files the scan can't read, and a processor
    that scanned it. */
struct UnreadablePresets : ::testing::Test
{
    test::BrowserHome home { { "Pad - Warm.xml", "Warm", "Pad", "Factory", "", 0.2f } };
    const std::map<juce::String, std::string> unreadable {
        { "Broken.xml", "<Brivane_Synth><PARAM id=" },
        { "sub/Entities.xml", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><Brivane_Synth>&a;</Brivane_Synth>" }
    };
    const bool written = [this] {
        for (const auto& [path, bytes] : unreadable)
        {
            const auto file = home.presets.getChildFile (path);
            if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.data(), bytes.size()))
                return false;
        }
        return true;
    }();
    DrelinAudioProcessor processor;
    tarvelo::PresetManager& manager = processor.presetManager;

    void SetUp() override
    {
        SKIP_WITHOUT_WINDOWS();
        ASSERT_TRUE (written);
    }

    /** The files the scan can't read, with their bytes as they are on disk now. */
    std::map<juce::String, std::string> unreadableOnDisk() const
    {
        auto all = home.files();
        std::map<juce::String, std::string> found;
        for (const auto& [path, bytes] : unreadable)
            if (all.count (path) > 0)
                found[path] = all[path];
        return found;
    }
};
}   // namespace

TEST_F (UnreadablePresets, TheBrowserCountsThemNamesEachWithItsReasonAndLeavesThemAlone)
{
    test::ShownBrowser b (manager, processor.filterTreeState);
    auto& note = b.panel.controls().scanProblemsLabel;
    const auto folder = home.presets.getFullPathName() + "/";

    const auto expectNote = [&] (int count) {
        const auto& problems = manager.getScanProblems();
        ASSERT_EQ (problems.size(), count);
        EXPECT_EQ (note.isVisible(), count > 0);
        EXPECT_EQ (note.getText(), count > 0 ? tarvelo::PresetsPanel::scanProblemsText (count) : juce::String());
        // One line for each: the manager's, naming the file by its path in the preset folder.
        juce::StringArray lines;
        for (const auto& problem : problems)
            lines.add (problem.replace (folder, {}));
        EXPECT_EQ (note.getTooltip(), lines.joinIntoString ("\n"));
        EXPECT_FALSE (note.getTooltip().contains (folder));
        // The note takes the strip below the table, beside "Clear list filters".
        const auto table = b.panel.controls().presetTable.getBounds();
        const auto clear = b.panel.controls().clearFiltersButton.getBounds();
        if (count > 0)
        {
            EXPECT_EQ (note.getBounds(),
                       juce::Rectangle<int> (table.getX(), clear.getY(), table.getWidth(), clear.getHeight()));
            EXPECT_EQ (table.getBottom(), clear.getY());
        }
        else
            EXPECT_EQ (table.getBottom(), clear.getBottom());
    };

    expectNote (2);
    EXPECT_EQ (b.panel.scanProblemsText (2), "2 preset files could not be read");
    EXPECT_EQ (b.panel.scanProblemsText (1), "1 preset file could not be read");
    EXPECT_TRUE (note.getTooltip().contains ("Broken.xml"));
    EXPECT_TRUE (note.getTooltip().contains ("sub/Entities.xml"));
    ASSERT_EQ (b.panel.controls().presetTable.getNumRows(), 1);
    EXPECT_EQ (unreadableOnDisk(), unreadable);

    // A save in the browser rescans: the same two, untouched.
    b.editCell (0, PresetsMetadataTable::notesColumn, "soft");
    b.click (b.panel.controls().saveChangesButton);
    expectNote (2);
    EXPECT_EQ (unreadableOnDisk(), unreadable);

    // Mended on disk, one by one, each rescan tells what is left.
    home.write ({ "Broken.xml", "Mended", "Keys", "kim", "", 0.5f });
    manager.rescanPresets();
    expectNote (1);
    EXPECT_EQ (b.panel.controls().presetTable.getNumRows(), 2);
    EXPECT_TRUE (note.getTooltip().startsWith ("Skipped sub/Entities.xml")) << note.getTooltip();

    ASSERT_TRUE (home.presets.getChildFile ("sub/Entities.xml").deleteFile());
    manager.rescanPresets();
    expectNote (0);
}
