/*
 * Tests the dialog that saves presets, mostly through the toolbar that opens it: a test picks a
 * preset, turns a knob, opens the dialog, fills in fields by their captions and presses a button,
 * then looks at the files on disk, the dialog and the toolbar. Saving as new needs a name that no
 * preset has, while updating needs a loaded file and a change. Listings of the folder taken before
 * and after show that other files were left alone. Further tests make writes fail, watch the
 * browser's filter tree through rebuilds, start without presets and check the layout.
 */
#include "presets/ui/ProgramPanel.h"

#include "support/FullDisk.h"
#include "tests/presets/ui/ToolbarTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tarvelo;
using test::ToolbarInParent;

namespace
{
/** The save dialog as the user meets it: opened with the toolbar's "save" over the main window's area. */
class SaveDialog : public test::ToolbarRig
{
protected:
    ProgramPanel& dialog() { return window->dialog(); }
    void open() { window->openDialog(); }
    void typeInto (const juce::String& caption, const juce::String& text) { window->typeInto (caption, text); }
    juce::String field (const juce::String& caption) { return window->fieldText (caption); }
    juce::String info() { return window->info(); }
    // Fields are found by their caption, so this has to match the dialog's text.
    const juce::String typeCaption { "Type [new or existing]" };

    /** The value of "ps1" and the PROGRAM and NOTES of a preset file below the preset folder. */
    struct Written
    {
        // The start value stays as the text found in the file, so the tests also pin down how the
        // number is written.
        juce::String name, type, author, notes, start;
        bool programFirst = false, notesLast = false;
    };

    Written written (const juce::String& relativePath)
    {
        Written w;
        // parseXML gives null for a file that doesn't exist or isn't valid XML. The caller then
        // gets empty strings and false flags, as it does for absent elements, so a test fails in
        // its comparison and not on a null pointer.
        auto xml = juce::parseXML (home.presets.getChildFile (relativePath));
        if (xml == nullptr)
            return w;
        if (auto* program = xml->getChildByName ("PROGRAM"))
        {
            w.name = program->getStringAttribute ("NAME");
            w.type = program->getStringAttribute ("TYPE");
            w.author = program->getStringAttribute ("AUTHOR");
        }
        if (auto* notes = xml->getChildByName ("NOTES"))
            w.notes = notes->getStringAttribute ("TEXT");
        if (auto* start = xml->getChildByAttribute ("id", "ps1"))
            w.start = start->getStringAttribute ("value");
        w.programFirst = xml->getFirstChildElement() != nullptr && xml->getFirstChildElement()->hasTagName ("PROGRAM");
        // The count is checked first, as an element without children would lead to index -1.
        w.notesLast = xml->getNumChildElements() > 0
                      && xml->getChildElement (xml->getNumChildElements() - 1)->hasTagName ("NOTES");
        return w;
    }

    /** Closes the dialog with its own button. */
    void close()
    {
        ToolbarInParent::click (dialog().controls().closeButton);
        // A fatal assertion ends only this helper; the test that called it goes on.
        ASSERT_FALSE (dialog().isVisible());
    }

    void expectClosedAfterASave()
    {
        // A save leaves the dialog hidden, with both buttons off and its text cleared, until the
        // next opening sets it up again.
        EXPECT_FALSE (dialog().isVisible());
        EXPECT_FALSE (dialog().controls().updateButton.isEnabled());
        EXPECT_FALSE (dialog().controls().saveNewButton.isEnabled());
        EXPECT_EQ (info(), "");
    }
};

TEST_F (SaveDialog, OpensOnTheLoadedPresetAndOffersUpdateOnlyAfterAChange)
{
    manager.selectPresetByName ("Warm");
    open();
    EXPECT_EQ (dialog().getBounds(), test::mainWindowArea);
    EXPECT_EQ (field ("Name"), "Warm");
    EXPECT_EQ (field (typeCaption), "Pad");
    EXPECT_EQ (field ("Author"), "kim");
    EXPECT_EQ (field ("Notes"), "soft");
    // The sound is unchanged, so there is nothing to update, and the name Warm belongs to a
    // preset, so it can't be saved as new either.
    EXPECT_FALSE (dialog().controls().updateButton.isEnabled());
    EXPECT_FALSE (dialog().controls().saveNewButton.isEnabled());
    EXPECT_EQ (info(), ProgramPanel::helpText);
    close();

    turnStart (0.9f);
    open();
    EXPECT_TRUE (dialog().controls().updateButton.isEnabled());
    // Changing the sound doesn't free the name, so "save new" stays off.
    EXPECT_FALSE (dialog().controls().saveNewButton.isEnabled());
}

TEST_F (SaveDialog, SaveNewWritesANewFileWithTheEnteredInfoAndMakesItCurrent)
{
    manager.selectPresetByName ("Warm");
    turnStart (0.9f);
    // The listing maps each file's name to its contents, so comparing two listings finds added,
    // lost and altered files alike.
    const auto before = home.files();
    open();

    typeInto ("Name", "  Bright  ");
    EXPECT_EQ (field ("Name"), "Bright");   // stored without the blanks
    // The file name is built as "Type - Name.xml", so a change in either field shows up in it.
    EXPECT_EQ (info(), "Preset file name will be: Pad - Bright.xml");
    EXPECT_TRUE (dialog().controls().saveNewButton.isEnabled());
    typeInto (typeCaption, "Lead");
    EXPECT_EQ (info(), "Preset file name will be: Lead - Bright.xml");
    typeInto ("Notes", "brighter");

    ToolbarInParent::click (dialog().controls().saveNewButton);
    expectClosedAfterASave();

    const auto w = written ("Lead - Bright.xml");
    EXPECT_EQ (w.name, "Bright");
    EXPECT_EQ (w.type, "Lead");
    // The author wasn't typed; it comes over from Warm.
    EXPECT_EQ (w.author, "kim");
    EXPECT_EQ (w.notes, "brighter");
    // The float nearest to 0.9 is 0.89999997615..., which is 0.8999999762 at ten decimals. In the
    // same way 0.7 is written as 0.6999999881.
    EXPECT_EQ (w.start, "0.8999999762");
    EXPECT_TRUE (w.programFirst);
    EXPECT_TRUE (w.notesLast);
    auto after = home.files();
    // With the new file taken out, the listing must equal the old one, which covers the contents
    // of Pad - Warm.xml too.
    EXPECT_EQ (after.erase ("Lead - Bright.xml"), 1u);
    EXPECT_EQ (after, before);   // the preset it came from is untouched

    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), "Bright");
    EXPECT_EQ (toolbar.controls().nameDisplay.getText(), "Lead");
    // The new file has to be the loaded one now, as a later update writes to whatever file is
    // loaded.
    EXPECT_EQ (manager.getLoadedPreset()->file, home.presets.getChildFile ("Lead - Bright.xml").getFullPathName());
    EXPECT_FLOAT_EQ (start(), 0.9f);
}

TEST_F (SaveDialog, UpdateWritesIntoTheLoadedFileAndRenamesItAfterANewType)
{
    manager.selectPresetByName ("Warm");
    turnStart (0.9f);
    open();
    typeInto ("Notes", "darker");
    ASSERT_TRUE (dialog().controls().updateButton.isEnabled());
    ToolbarInParent::click (dialog().controls().updateButton);
    expectClosedAfterASave();

    auto w = written ("Pad - Warm.xml");
    EXPECT_EQ (w.name, "Warm");
    EXPECT_EQ (w.notes, "darker");
    EXPECT_EQ (w.start, "0.8999999762");
    // Name and type are as they were, so the same file is written again and the count stays at
    // five.
    EXPECT_EQ (home.files().size(), 5u);

    // The update has saved the earlier change, so a new one is made before the button is used
    // again.
    turnStart (0.7f);
    open();
    typeInto (typeCaption, "Lead");
    EXPECT_EQ (info(), "Preset file name will be: Lead - Warm.xml");
    ToolbarInParent::click (dialog().controls().updateButton);
    // A new type means a new file name. The old file has to go, or there would be six files and
    // two presets called Warm.
    EXPECT_EQ (home.files().count ("Pad - Warm.xml"), 0u);
    w = written ("Lead - Warm.xml");
    EXPECT_EQ (w.type, "Lead");
    EXPECT_EQ (w.start, "0.6999999881");
    EXPECT_EQ (toolbar.controls().nameDisplay.getText(), "Lead");
    EXPECT_EQ (home.files().size(), 5u);
}

TEST_F (SaveDialog, ANameInUseIsWarnedOfAndNeverSavedAsNew)
{
    manager.selectPresetByName ("Warm");
    turnStart (0.9f);
    const auto before = home.files();
    open();

    for (const auto* taken : { "Deep", "Warm" })   // another preset's, and the loaded one's typed back
    {
        SCOPED_TRACE (taken);
        // The field opens with Warm in it, so Deep has to be typed first for Warm to be truly
        // typed back in the second round.
        typeInto ("Name", taken);
        EXPECT_EQ (info(), ProgramPanel::nameTakenText);
        EXPECT_FALSE (dialog().controls().saveNewButton.isEnabled());
        EXPECT_FALSE (dialog().controls().updateButton.isEnabled());
        typeInto (typeCaption, "Bass");   // a later change of the type leaves the warning
        EXPECT_EQ (info(), ProgramPanel::nameTakenText);
        // Both buttons are disabled; they are pressed all the same, to show that nothing is
        // written and the dialog stays open.
        ToolbarInParent::click (dialog().controls().saveNewButton);
        ToolbarInParent::click (dialog().controls().updateButton);
        EXPECT_TRUE (dialog().isVisible());
        EXPECT_EQ (home.files(), before);
    }

    typeInto ("Name", "deep");   // names compare exactly
    EXPECT_EQ (info(), "Preset file name will be: Bass - deep.xml");
    // With the warning gone both ways are open again: "save new" because the name is free, and
    // update because the loaded sound has been changed.
    EXPECT_TRUE (dialog().controls().saveNewButton.isEnabled());
    EXPECT_TRUE (dialog().controls().updateButton.isEnabled());
}

TEST_F (SaveDialog, EveryShowingStartsAfreshFromTheLoadedPreset)
{
    manager.selectPresetByName ("Warm");
    open();
    // This name is typed and then dropped by closing without a save. The next opening must forget
    // it, and with it the offer to save under it.
    typeInto ("Name", "Fresh");
    ASSERT_TRUE (dialog().controls().saveNewButton.isEnabled());
    close();

    // Shown again on the same preset: its name is in use, so "save new" waits for a new one.
    const auto before = home.files();
    open();
    EXPECT_EQ (field ("Name"), "Warm");
    EXPECT_FALSE (dialog().controls().saveNewButton.isEnabled());
    EXPECT_FALSE (dialog().controls().updateButton.isEnabled());
    EXPECT_EQ (info(), ProgramPanel::helpText);
    ToolbarInParent::click (dialog().controls().saveNewButton);
    EXPECT_EQ (home.files(), before);
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm");

    // After a warning, the next showing has none.
    typeInto ("Name", "Deep");
    close();
    // The change is what makes an update possible; a leftover warning would hold the button back,
    // as it does for a name in use.
    turnStart (0.9f);
    open();
    EXPECT_EQ (info(), ProgramPanel::helpText);
    EXPECT_TRUE (dialog().controls().updateButton.isEnabled());
}

TEST_F (SaveDialog, ARestoredStateIsSavedAsNewOnlyUnderANameNoPresetHas)
{
    manager.selectPresetByName ("Deep");
    const auto deepState = test::saveState (processor);
    // Moves off Deep's file before its state is restored, so the name and sound checked below can
    // come only from the state.
    manager.selectPresetByName ("Warm");
    processor.setStateInformation (deepState.getData(), (int) deepState.getSize());   // no file, named "Deep"
    const auto before = home.files();

    open();
    EXPECT_EQ (field ("Name"), "Deep");
    // The name is in use and there is no file to update, so neither button works. The information
    // therefore shows the warning first and the help as well.
    EXPECT_FALSE (dialog().controls().saveNewButton.isEnabled());
    EXPECT_FALSE (dialog().controls().updateButton.isEnabled());   // there is no file to update
    EXPECT_TRUE (info().startsWith (ProgramPanel::nameTakenText));
    EXPECT_TRUE (info().contains (ProgramPanel::helpText));
    ToolbarInParent::click (dialog().controls().saveNewButton);
    EXPECT_EQ (home.files(), before);

    typeInto ("Name", "Deep Copy");
    EXPECT_TRUE (dialog().controls().saveNewButton.isEnabled());
    EXPECT_FALSE (dialog().controls().updateButton.isEnabled());
    ToolbarInParent::click (dialog().controls().saveNewButton);
    expectClosedAfterASave();
    EXPECT_EQ (written ("Bass - Deep Copy.xml").name, "Deep Copy");
    EXPECT_EQ (home.files().at ("Bass - Deep.xml"), before.at ("Bass - Deep.xml"));
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), "Deep Copy");
    EXPECT_FLOAT_EQ (start(), 0.4f);   // the restored sound, not another preset's

    // A restored sound whose name no preset has may be saved as new straight away.
    auto unnamed = processor.apvts.copyState();
    // getChildWithName returns a handle to the node inside the copied state, so setting NAME
    // through it changes that state. The processor's own state is untouched until the restore.
    unnamed.getChildWithName ("PROGRAM").setProperty ("NAME", "From the host", nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*unnamed.createXml(), block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    open();
    EXPECT_EQ (field ("Name"), "From the host");
    // Unlike Deep above, this name belongs to no preset, so "save new" is on without anything
    // being typed.
    EXPECT_TRUE (dialog().controls().saveNewButton.isEnabled());
    EXPECT_EQ (info(), ProgramPanel::helpText);
}

TEST_F (SaveDialog, APresetSavedUnderTheBrowsersFilterIsCurrentAndTheNextUpdateWritesIt)
{
    ToolbarInParent::click (toolbar.controls().nameButton);
    // The preset loaded at the start is no Bass, so it has no row under this filter, and the next
    // button goes to the first row, Deep.
    window->browser().controls().filterTree.findItem (true, "Bass")->setSelected (true, false);
    ToolbarInParent::click (toolbar.controls().nameButton);   // hidden, the browser keeps its filter
    ToolbarInParent::click (toolbar.controls().nextButton);
    ASSERT_EQ (toolbar.controls().nameButton.getButtonText(), "Deep");
    // Kept to show later that the update didn't go into Deep's file, which still has a row in the
    // filtered list.
    const auto deepBytes = home.files().at ("Bass - Deep.xml");

    turnStart (0.9f);
    open();
    typeInto ("Name", "Deep Lead");
    // As a Lead, the saved preset gets no row under the filter. The manager must hold it as
    // current all the same, or the next update would go to another file.
    typeInto (typeCaption, "Lead");   // a type the filter hides
    ToolbarInParent::click (dialog().controls().saveNewButton);
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), "Deep Lead");

    turnStart (0.7f);
    open();
    ASSERT_TRUE (dialog().controls().updateButton.isEnabled());
    ToolbarInParent::click (dialog().controls().updateButton);
    EXPECT_EQ (written ("Lead - Deep Lead.xml").start, "0.6999999881");
    EXPECT_EQ (home.files().at ("Bass - Deep.xml"), deepBytes);
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), "Deep Lead");
}

TEST_F (SaveDialog, AFailedWriteKeepsTheDialogOpenSaysSoAndLeavesTheFilesAlone)
{
    manager.selectPresetByName ("Warm");
    turnStart (0.9f);
    const auto before = home.files();

    // The file can't be written: the user made its folder read-only.
    const auto folderMode = [this] (int mode) {
        return ::chmod (home.presets.getFullPathName().toRawUTF8(), (mode_t) mode);
    };
    // Mode 0555 lets the folder be read and entered but bars adding, renaming and removing files,
    // so the listing can still be taken for comparison. These bits don't hold back the root user,
    // so the test needs an ordinary account.
    const auto block = [&folderMode] { ASSERT_EQ (folderMode (0555), 0); };

    open();
    typeInto ("Notes", "darker");
    block();
    ToolbarInParent::click (dialog().controls().updateButton);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (info().startsWith (ProgramPanel::saveFailedPrefix));
    EXPECT_TRUE (info().contains ("Pad - Warm.xml"));
    // The toolbar reports the failure as well, in place of the preset's name.
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), PresetsToolbar::saveFailedText);
    EXPECT_TRUE (dialog().controls().updateButton.isEnabled());   // to try again
    EXPECT_EQ (home.files(), before);

    // This name is free, so "save new" is enabled; its write has to fail in the same way and leave
    // nothing behind.
    typeInto ("Name", "Brand New");
    block();
    ToolbarInParent::click (dialog().controls().saveNewButton);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (info().startsWith (ProgramPanel::saveFailedPrefix));
    EXPECT_EQ (home.files(), before);
    // A failed save must not count as a save: the sound is still marked as changed and still at
    // 0.9.
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    EXPECT_FLOAT_EQ (start(), 0.9f);

    // Once the way is free, the same click saves, and the toolbar names the preset again.
    ASSERT_EQ (folderMode (0755), 0);
    ToolbarInParent::click (dialog().controls().saveNewButton);
    expectClosedAfterASave();
    // The notes were typed before the first failed attempt; they have stayed in the dialog and
    // reach the file now.
    EXPECT_EQ (written ("Pad - Brand New.xml").notes, "darker");
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), "Brand New");
}

TEST_F (SaveDialog, EveryRebuildOfTheListShowsItsTypesAndAuthorsInTheTreeWithItsSelectionAndOpenness)
{
    // The browser, shown once: a type chosen, the authors' heading closed.
    auto& browser = window->browser();
    auto& tree = browser.controls().filterTree;
    ToolbarInParent::click (toolbar.controls().nameButton);
    ASSERT_TRUE (browser.isVisible());
    // The second true clears other selections, so Pad alone makes up the filter.
    tree.findItem (true, "Pad")->setSelected (true, true);
    // Under the root, item 0 is the heading of the types and item 1 that of the authors.
    auto* authors = tree.getTreeView().getRootItem()->getSubItem (1);
    ASSERT_NE (authors, nullptr);
    authors->setOpen (false);
    ToolbarInParent::click (toolbar.controls().nameButton);
    ASSERT_FALSE (browser.isVisible());

    const auto expectTree = [&] (juce::StringArray types, juce::StringArray authorNames) {
        // Each expected name must be found and the counts must agree, which leaves no room for a
        // stale or doubled entry. The items are looked up anew on each call and not kept, as a
        // rebuild may replace them.
        EXPECT_EQ (manager.getTypes(), types);
        for (const auto& t : types)
            EXPECT_NE (tree.findItem (true, t), nullptr) << t;
        for (const auto& a : authorNames)
            EXPECT_NE (tree.findItem (false, a), nullptr) << a;
        EXPECT_EQ (tree.getTreeView().getRootItem()->getSubItem (0)->getNumSubItems(), types.size());
        EXPECT_EQ (tree.getTreeView().getRootItem()->getSubItem (1)->getNumSubItems(), authorNames.size());
        // What was chosen and closed stays so, and the list stays filtered by it.
        ASSERT_NE (tree.findItem (true, "Pad"), nullptr);
        EXPECT_TRUE (tree.findItem (true, "Pad")->isSelected());
        EXPECT_EQ (tree.getTreeView().getNumSelectedItems(), 1);
        EXPECT_FALSE (tree.getTreeView().getRootItem()->getSubItem (1)->isOpen());
        EXPECT_TRUE (tree.getTreeView().getRootItem()->getSubItem (0)->isOpen());
        EXPECT_EQ (browser.controls().filterSelection.types, (std::set<juce::String> { "Pad" }));
        // The presets added below are a Drone, later a Choir, and a Bell, so none of them may turn
        // up among the Pads.
        EXPECT_EQ (test::namesOf (manager.getVisiblePresets()), test::list ({ "Glass", "Warm" }));
        EXPECT_EQ (browser.controls().presetTable.getNumRows(), 2);
    };

    // A new type and a new author from the dialog.
    const auto before = home.files();
    open();
    typeInto ("Name", "Hum");
    // The type and the author are both new, so a single save has to add an entry under each
    // heading.
    typeInto (typeCaption, "Drone");
    typeInto ("Author", "Dana");
    ToolbarInParent::click (dialog().controls().saveNewButton);
    expectClosedAfterASave();
    const auto w = written ("Drone - Hum.xml");
    EXPECT_EQ (w.type, "Drone");
    EXPECT_EQ (w.author, "Dana");
    auto after = home.files();
    EXPECT_EQ (after.size(), before.size() + 1);
    after.erase ("Drone - Hum.xml");
    EXPECT_EQ (after, before);
    expectTree ({ "Bass", "Drone", "Keys", "Lead", "Pad" }, { "Dana", "Tarvelo", "ann", "kim" });

    // An update that renames the loaded preset's type: "Drone" goes, "Choir" comes.
    turnStart (0.7f);
    open();
    typeInto (typeCaption, "Choir");
    // Hum is the only Drone, so its new type takes Drone out of the tree and brings Choir in. Dana
    // stays, as the preset keeps its author.
    ToolbarInParent::click (dialog().controls().updateButton);
    EXPECT_EQ (written ("Choir - Hum.xml").start, "0.6999999881");
    after = home.files();
    EXPECT_EQ (after.count ("Drone - Hum.xml"), 0u);
    after.erase ("Choir - Hum.xml");
    EXPECT_EQ (after, before);
    expectTree ({ "Bass", "Choir", "Keys", "Lead", "Pad" }, { "Dana", "Tarvelo", "ann", "kim" });

    // A rescan that finds a file put there from outside.
    home.write ({ "Bell - Tin.xml", "Tin", "Bell", "Eve", "", 0.1f });
    manager.rescanPresets();
    expectTree ({ "Bass", "Bell", "Choir", "Keys", "Lead", "Pad" }, { "Dana", "Eve", "Tarvelo", "ann", "kim" });
}

/** The first start: no preset on disk, the processor's initial sound "[init]" and the toolbar on it. */
struct FirstStart : ::testing::Test
{
    // Members are built in this order and destroyed in reverse: the window goes before the
    // processor whose presets and undo manager it uses, and the folder goes last.
    test::BrowserHome home {};
    DrelinAudioProcessor processor;
    PresetManager& manager = processor.presetManager;
    ToolbarInParent window { manager, &processor.undoManager, processor.filterTreeState };
    PresetsToolbar& toolbar = *window.toolbar;
};

TEST_F (FirstStart, TheSaveDialogOffersSaveNewAndAFailedSaveGivesWayToTheSavedName)
{
    ASSERT_EQ (toolbar.controls().nameButton.getButtonText(), "[init]");
    const auto before = home.files();
    ASSERT_EQ (before.size(), 1u);   // the marker file alone

    // No preset file has the name, so it isn't taken.
    window.openDialog();
    EXPECT_EQ (window.info(), ProgramPanel::helpText);
    // The initial sound can be saved at once, without typing a name, but it has no file that could
    // be updated.
    EXPECT_TRUE (window.dialog().controls().saveNewButton.isEnabled());
    EXPECT_FALSE (window.dialog().controls().updateButton.isEnabled());
    EXPECT_FALSE (manager.presetNameExists ("[init]"));

    // The file can't be written (the disk is full): the toolbar says so.
    {
        // The disk counts as full only while this object lives, so the inner scope ends the
        // shortage before the retry. If it didn't take hold, the test stops here before it presses
        // the button.
        const test::FullDisk full;
        ASSERT_TRUE (full.active);
        ToolbarInParent::click (window.dialog().controls().saveNewButton);
    }
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), PresetsToolbar::saveFailedText);
    EXPECT_TRUE (window.info().startsWith (ProgramPanel::saveFailedPrefix));
    // The failed attempt must not leave a partly written file behind.
    EXPECT_EQ (home.files(), before);

    // The same click once the way is free: saved, and named again.
    ToolbarInParent::click (window.dialog().controls().saveNewButton);
    EXPECT_FALSE (window.dialog().isVisible());
    auto after = home.files();
    ASSERT_EQ (after.size(), 2u);
    // With the marker taken out, the one entry left is the new file. Its file name is read from
    // the listing and not assumed; the preset is known by the NAME inside.
    after.erase (".user-presets");
    const auto saved = after.begin()->first;
    auto* program = home.program (saved);
    ASSERT_NE (program, nullptr) << saved;
    EXPECT_EQ (program->getStringAttribute ("NAME"), "[init]");
    EXPECT_EQ (toolbar.controls().nameButton.getButtonText(), "[init]");
    EXPECT_EQ (toolbar.controls().nameButton.getTooltip(), "");

    // Now a file has it: typed again in the dialog it is taken.
    window.openDialog();
    // A loaded preset's own name isn't warned of when the dialog opens, only when it is typed, so
    // it is typed here.
    window.typeInto ("Name", "[init]");
    EXPECT_EQ (window.info(), ProgramPanel::nameTakenText);
    EXPECT_FALSE (window.dialog().controls().saveNewButton.isEnabled());
}

//==============================================================================
struct ButtonRowCase
{
    // A dialog size and where the buttons must lie in it. Just the close button has a width of its
    // own here, as it is the one that gets cut when space runs out.
    int width, height;
    int updateX, saveNewX, closeX, closeWidth;
};

class SaveDialogLayout : public ::testing::TestWithParam<ButtonRowCase>
{};

TEST_P (SaveDialogLayout, FieldsOnTopTheInformationBelowAndTheButtonsCentredAtTheBottom)
{
    const auto c = GetParam();
    DrelinAudioProcessor processor;
    // The dialog stands alone here, without a toolbar or a parent, and is laid out from the size
    // it is given.
    ProgramPanel dialog (processor.presetManager);
    dialog.setBounds (0, 0, c.width, c.height);

    EXPECT_EQ (dialog.controls().propertyPanel.getBounds(),
               juce::Rectangle<int> (0, 0, c.width, 128));   // four rows of 32
    // The information starts where the fields end, at 4 * 32 = 128, and is just as tall. The
    // buttons take the last 20 pixels, from 280 on in a height of 300.
    EXPECT_EQ (dialog.controls().infoLabel.getBounds(), juce::Rectangle<int> (0, 128, c.width, 128));
    const int y = c.height - 20;
    EXPECT_EQ (dialog.controls().updateButton.getBounds(), juce::Rectangle<int> (c.updateX, y, 70, 20));
    EXPECT_EQ (dialog.controls().saveNewButton.getBounds(), juce::Rectangle<int> (c.saveNewX, y, 70, 20));
    EXPECT_EQ (dialog.controls().closeButton.getBounds(), juce::Rectangle<int> (c.closeX, y, c.closeWidth, 20));
}

// The first button's x fits (width - 225) / 2, rounded down and never below 0: 465 gives 120, 804
// gives 289 and 200 gives 0. Each further button starts 85 later, 70 for the button and 15 for the
// gap. At 200 the last one starts at 170, so 30 pixels are left for it.
INSTANTIATE_TEST_SUITE_P (Sizes, SaveDialogLayout,
                          ::testing::Values (ButtonRowCase { 465, 300, 120, 205, 290, 70 },   // a left margin of 120
                                             ButtonRowCase { 804, 440, 289, 374, 459, 70 },   // over the main window
                                             ButtonRowCase {
                                                 200, 300, 0, 85, 170,
                                                 30 }));   // too narrow to centre: from the left, the last cut
}   // namespace
