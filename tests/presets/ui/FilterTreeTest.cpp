/*
 * Checks that the preset browser's filter tree remembers which headings are open and which types
 * and authors are selected. The tree writes this into the processor's ValueTree, which travels
 * through the saved plug-in state into a second processor, where a new tree applies it and reports
 * the selection through its callbacks. The first test drives a bare tree and records its reports;
 * the second goes through the whole panel and looks at the presets left visible.
 */
#include "presets/ui/FilterTree.h"

#include "tests/presets/ui/BrowserTestSupport.h"

#include <gtest/gtest.h>

using tarvelo::FilterTree;

namespace
{
/** Every selection report of a tree, in order: "+Pad" for a selected type, "-a:kim" for a deselected author. */
struct Reports
{
    // The callbacks hold this, so a Reports has to stay where it was built for as long as its tree
    // can report; a copy would leave the tree writing into the original.
    explicit Reports (FilterTree& tree)
    {
        tree.onTypeSelectionChanged = [this] (bool on, juce::String& v) { seen.add ((on ? "+" : "-") + v); };
        tree.onAuthorSelectionChanged = [this] (bool on, juce::String& v) { seen.add ((on ? "+a:" : "-a:") + v); };
    }
    juce::StringArray seen;
};

/** The filter-state tree as "type id" lines, depth-first. */
juce::StringArray describe (const juce::ValueTree& tree, int depth = 0)
{
    // The tree passed in isn't listed itself, just what lies below it. A child's line comes before
    // those of its own children, which are indented by two more spaces.
    juce::StringArray lines;
    for (const auto& child : tree)
    {
        lines.add (juce::String::repeatedString ("  ", depth) + child.getType().toString()
                   + (child.hasProperty ("id") ? " " + child["id"].toString() : juce::String()));
        lines.addArray (describe (child, depth + 1));
    }
    return lines;
}

// Looks among the direct children of the root item and compares unique names. A title that isn't
// there gives nullptr, so pass a heading that exists in a tree already loaded.
juce::TreeViewItem* heading (FilterTree& tree, const juce::String& title)
{
    auto* root = tree.getTreeView().getRootItem();
    for (int i = 0; i < root->getNumSubItems(); ++i)
        if (root->getSubItem (i)->getUniqueName() == title)
            return root->getSubItem (i);
    return nullptr;
}

// Two awkward types are among these: Bass/Lead holds the character that separates the levels of a
// stored path, and Plain has no type at all.
struct FilterState : ::testing::Test
{
    test::BrowserHome home { { "Pad - Warm.xml", "Warm", "Pad", "Factory", "", 0.1f },
                             { "Pad - Glass.xml", "Glass", "Pad", "kim", "", 0.2f },
                             { "Split.xml", "Split", "Bass/Lead", "Factory", "", 0.3f },
                             { "Plain.xml", "Plain", "", "kim", "", 0.4f } };
};
}   // namespace

TEST_F (FilterState, OpennessAndSelectionSurviveAStateRoundTrip)
{
    DrelinAudioProcessor first;
    {
        FilterTree tree (first.presetManager, first.filterTreeState);
        Reports reports (tree);
        tree.reload (false);

        // The first argument picks the branch: true for types, false for authors. The empty type
        // is found by its empty value, although a placeholder is displayed for it.
        auto* none = tree.findItem (true, "");
        ASSERT_NE (none, nullptr);
        EXPECT_EQ (none->displayText, juce::String (juce::CharPointer_UTF8 ("\xc2\xab None \xc2\xbb")));

        heading (tree, "Authors")->setOpen (false);   // not stored by itself: with the next selection
        EXPECT_EQ (first.filterTreeState.getNumChildren(), 0);
        // With false as second argument the items selected before stay selected, so the three
        // selections add up.
        tree.findItem (true, "Pad")->setSelected (true, false);
        tree.findItem (true, "Bass/Lead")->setSelected (true, false);
        none->setSelected (true, false);
        EXPECT_EQ (reports.seen, test::list ({ "+Pad", "+Bass/Lead", "+" }));
    }   // the editor closes: nothing is deselected on the way out

    // The selected entries follow the order of the tree, not that of the calls: Pad was selected
    // first and comes last. The slash in Bass/Lead is stored as a backslash, since a slash would
    // read as one more level, and the empty type leaves a path that ends after Types/.
    const auto stored = test::list ({ "FilterTree", "  OPEN root", "    CLOSED Authors", "    SELECTED /root/Types/",
                                      "    SELECTED /root/Types/Bass\\Lead", "    SELECTED /root/Types/Pad" });
    EXPECT_EQ (describe (first.filterTreeState), stored);

    // Through the host: the state of one instance restored into another.
    const auto state = test::saveState (first);
    DrelinAudioProcessor second;
    second.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (describe (second.filterTreeState), stored);

    // A value no preset has any more is skipped, and gone from the state at the next save.
    second.filterTreeState.getChild (0).getChild (0).appendChild (
        juce::ValueTree ("SELECTED", { { "id", "/root/Authors/Gone" } }), nullptr);

    FilterTree tree (second.presetManager, second.filterTreeState);
    Reports reports (tree);
    tree.reload (false);
    EXPECT_EQ (reports.seen, test::list ({ "+", "+Bass/Lead", "+Pad" }));   // restored in stored order
    EXPECT_FALSE (heading (tree, "Authors")->isOpen());
    EXPECT_TRUE (heading (tree, "Types")->isOpen());
    EXPECT_TRUE (tree.findItem (true, "Bass/Lead")->isSelected());
    EXPECT_FALSE (tree.findItem (false, "kim")->isSelected());
    // Restoring the selection has already written the state back, without the entry for Gone.
    EXPECT_EQ (describe (second.filterTreeState), stored);

    tree.reload (false);   // built already: nothing happens
    EXPECT_EQ (reports.seen.size(), 3);
    tree.reload (true);   // rebuilt, and the stored selection applied again
    EXPECT_EQ (reports.seen.size(), 6);
    EXPECT_TRUE (tree.findItem (true, "Pad")->isSelected());

    tree.findItem (true, "Pad")->setSelected (false, false);
    EXPECT_EQ (reports.seen[6], "-Pad");
    // The six stored lines less the one for Pad.
    EXPECT_EQ (describe (second.filterTreeState).size(), 5);
}

TEST_F (FilterState, ANewEditorShowsTheFilterOfTheLastOne)
{
    DrelinAudioProcessor first;
    {
        tarvelo::PresetsPanel panel (first.presetManager, first.filterTreeState);
        panel.setSize (804, 382);
        panel.toggleVisibility();
        panel.controls().filterTree.findItem (false, "Factory")->setSelected (true, false);
        panel.controls().filterTree.findItem (true, "Pad")->setSelected (true, false);
        // A preset must match both kinds: Glass is a Pad too, but by kim, so Warm alone stays.
        EXPECT_EQ (test::namesOf (first.presetManager.getVisiblePresets()), test::list ({ "Warm" }));
    }
    first.presetManager.clearFilters();   // as the toolbar does when the editor closes
    EXPECT_EQ (describe (first.filterTreeState),
               test::list ({ "FilterTree", "  OPEN root", "    SELECTED /root/Types/Pad",
                             "    SELECTED /root/Authors/Factory" }));

    const auto state = test::saveState (first);
    DrelinAudioProcessor second;
    second.setStateInformation (state.getData(), (int) state.getSize());

    tarvelo::PresetsPanel panel (second.presetManager, second.filterTreeState);
    panel.setSize (804, 382);
    panel.toggleVisibility();
    // No item is clicked here: building and showing the panel is enough to select the two stored
    // items and filter the list by them.
    EXPECT_EQ (test::namesOf (second.presetManager.getVisiblePresets()), test::list ({ "Warm" }));
    EXPECT_EQ (panel.controls().presetTable.getNumRows(), 1);
    EXPECT_EQ (panel.controls().filterTree.getTreeView().getNumSelectedItems(), 2);
    EXPECT_EQ (panel.controls().filterSelection.authors, (std::set<juce::String> { "Factory" }));
}
