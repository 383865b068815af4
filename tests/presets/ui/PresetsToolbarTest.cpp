/*
 * Drives the preset toolbar and checks what the user sees of it: where its pieces and its two
 * panels lie, which name and type it shows, and what its buttons do to the sound. The layout and
 * placement tests build a toolbar of their own on a fresh processor. The behaviour tests press the
 * buttons of a toolbar that a fixture already holds, then read the parameters and the preset
 * manager. The last tests put the generator panel on the same processor, since both follow its
 * presets and share its undo history. Where an update may still be queued, a test lets pending
 * messages run before it reads the result.
 */
#include "presets/ui/PresetsToolbar.h"

#include "support/ProcessorFixture.h"
#include "tests/Brain/ui/GeneratorPanelRig.h"
#include "tests/presets/ui/ToolbarTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelo;
using test::ToolbarInParent;

namespace
{
using Toolbar = test::ToolbarRig;

//==============================================================================
struct LayoutCase
{
    // The label comes before the pieces and takes the first 80 pixels, or the whole width if that
    // is less. Label, pieces and the empty rest add up to the toolbar's width: 80 + 207 + 13 =
    // 300.
    int width;
    std::vector<int> pieceWidths;   // name, previous, next, save, undo, redo, before the 1-pixel inset
    int emptyAtTheRight;
};

class ToolbarLayout : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P (ToolbarLayout, CutsItsPiecesFromTheLeft)
{
    const auto c = GetParam();
    DrelinAudioProcessor processor;
    // A null undo manager will do here, as nothing in this test touches the history.
    PresetsToolbar toolbar (processor.presetManager, nullptr, processor.filterTreeState);
    toolbar.setBounds (0, 0, c.width, 24);

    // The label is inset by 1 at the sides and by 4 above and below: a piece of 80 by 24 gives 78
    // by 16.
    EXPECT_EQ (toolbar.controls().nameDisplay.getBounds(),
               juce::Rectangle<int> (1, 4, juce::jmin (80, c.width) - 2, 16));

    // x runs along the edges before the inset, so each expected position rests on the sum of the
    // widths before it.
    int x = juce::jmin (80, c.width);
    // This order must match the one in pieceWidths, as one index serves both.
    const juce::Component* pieces[] { &toolbar.controls().nameButton, &toolbar.controls().previousButton,
                                      &toolbar.controls().nextButton, &toolbar.controls().saveButton,
                                      &toolbar.controls().undoButton, &toolbar.controls().redoButton };
    for (size_t i = 0; i < std::size (pieces); ++i)
    {
        SCOPED_TRACE (i);
        // From index 4 on the pieces are the undo and redo arrows, which take the top 12 pixels
        // and leave the bottom half free.
        const bool arrow = i >= 4;
        // reduced() stops at zero: at a width of 200, the name's piece of 0 and the last piece of
        // 2 both come out 0 wide, not negative.
        const auto expected = juce::Rectangle<int> (x, 0, c.pieceWidths[i], arrow ? 12 : 24).reduced (1);   // the inset
        EXPECT_EQ (pieces[i]->getBounds(), expected);
        EXPECT_GE (pieces[i]->getWidth(), 0);
        x += c.pieceWidths[i];
    }
    EXPECT_EQ (c.width - x, c.emptyAtTheRight);

    // "original" spans both arrows in the bottom half.
    EXPECT_EQ (toolbar.controls().originalButton.getY(), 12);
    EXPECT_EQ (toolbar.controls().originalButton.getHeight(), 12);
    EXPECT_EQ (toolbar.controls().originalButton.getX(), toolbar.controls().undoButton.getX());
    EXPECT_EQ (toolbar.controls().originalButton.getRight(), toolbar.controls().redoButton.getRight());
}

// The name gets what the others leave. The five fixed pieces (144) and the empty 13 make 157, so
// 300 - 80 - 157 = 63 and 482 - 80 - 157 = 245. At 200 the sum is negative: the name gets 0, the
// empty part goes, and 200 - 80 - 118 = 2 pixels remain for redo.
INSTANTIATE_TEST_SUITE_P (
    Widths, ToolbarLayout,
    ::testing::Values (
        LayoutCase { 300, { 63, 28, 28, 36, 26, 26 }, 13 },   // label 80, then these; 13 pixels stay empty
        LayoutCase { 482, { 245, 28, 28, 36, 26, 26 }, 13 },   // in the main window
        LayoutCase { 200, { 0, 28, 28, 36, 26, 2 }, 0 }));   // too narrow: the name goes, the last piece is cut

TEST (ToolbarLayoutFigures, TheOriginalButtonIsFiftyPixelsWideUnderFullArrows)
{
    DrelinAudioProcessor processor;
    PresetsToolbar toolbar (processor.presetManager, nullptr, processor.filterTreeState);
    toolbar.setBounds (0, 0, 300, 24);
    // The arrows' pieces start at 80 + 63 + 28 + 28 + 36 = 235 and are 52 wide together; an inset
    // of 1 at each end gives 236 and 50.
    EXPECT_EQ (toolbar.controls().originalButton.getBounds(), juce::Rectangle<int> (236, 12, 50, 12));
}

//==============================================================================
struct PlacementCase
{
    // Both rectangles are in the parent's coordinates, as the browser is a child of the parent and
    // not of the toolbar.
    juce::Rectangle<int> toolbar;
    juce::Rectangle<int> browser;
};

class PanelPlacement : public ::testing::TestWithParam<PlacementCase>
{};

TEST_P (PanelPlacement, TheBrowserLiesAboveOrBelowTheToolbarAndTheDialogOverAll)
{
    const auto c = GetParam();
    DrelinAudioProcessor processor;
    juce::Component parent;
    parent.setBounds (test::mainWindowArea);
    juce::Component sibling;   // something of the window's own, made before the toolbar
    parent.addAndMakeVisible (sibling);
    {
        // The inner scope ends the toolbar's life while the parent still stands, so the count
        // after it can show whether the panels left as well.
        PresetsToolbar toolbar (processor.presetManager, nullptr, processor.filterTreeState);
        parent.addAndMakeVisible (toolbar);
        toolbar.setBounds (c.toolbar);

        EXPECT_EQ (toolbar.controls().presetsPanel.getParentComponent(), &parent);
        EXPECT_EQ (toolbar.controls().programPanel.getParentComponent(), &parent);
        EXPECT_FALSE (toolbar.controls().presetsPanel.isVisible());
        EXPECT_FALSE (toolbar.controls().programPanel.isVisible());
        // Children are drawn in index order, so the higher index puts the browser over the
        // sibling.
        EXPECT_GT (parent.getIndexOfChildComponent (&toolbar.controls().presetsPanel),
                   parent.getIndexOfChildComponent (&sibling));
        EXPECT_EQ (toolbar.controls().presetsPanel.getBounds(), c.browser);
        EXPECT_EQ (toolbar.controls().programPanel.getBounds(), test::mainWindowArea);
    }
    EXPECT_EQ (parent.getNumChildComponents(), 1);   // the panels went with the toolbar
}

// In this parent, 440 high, 121 pixels above the toolbar are enough for the browser to go there,
// and 120 are not. Below, it gets what is left, up to nine tenths of the parent: from 144 that is
// 440 - 144 = 296, but from 24 it is 396 and not 416.
INSTANTIATE_TEST_SUITE_P (
    Positions, PanelPlacement,
    ::testing::Values (PlacementCase { { 322, 382, 482, 24 }, { 0, 0, 804, 382 } },   // the main window's: above it
                       PlacementCase { { 0, 200, 300, 24 }, { 0, 0, 804, 200 } },
                       PlacementCase { { 0, 0, 482, 24 }, { 0, 24, 804, 396 } },   // near the top: below, at most 90 %
                       PlacementCase { { 100, 120, 482, 24 }, { 0, 144, 804, 296 } },
                       PlacementCase { { 100, 121, 482, 24 }, { 0, 0, 804, 121 } }));

TEST (PanelPlacementInAnyParent, ThePanelsFollowTheToolbarAndTheParentsSize)
{
    DrelinAudioProcessor processor;
    // Declared before the toolbar, both parents outlive it, whichever of them holds it at the end.
    juce::Component first, second;
    first.setBounds (test::mainWindowArea);
    second.setBounds (0, 0, 600, 300);

    PresetsToolbar toolbar (processor.presetManager, nullptr, processor.filterTreeState);
    toolbar.setBounds (test::mainWindowToolbarBounds);
    // The toolbar isn't moved after this, so joining a parent must be enough to place the panels.
    first.addAndMakeVisible (toolbar);   // placed before it has a parent
    EXPECT_EQ (toolbar.controls().presetsPanel.getBounds(), juce::Rectangle<int> (0, 0, 804, 382));

    first.setSize (804, 500);   // the parent grows: the dialog with it, the browser stays above the toolbar
    EXPECT_EQ (toolbar.controls().programPanel.getBounds(), juce::Rectangle<int> (0, 0, 804, 500));
    EXPECT_EQ (toolbar.controls().presetsPanel.getBounds(), juce::Rectangle<int> (0, 0, 804, 382));

    // Adding a component to a new parent takes it out of the old one. The panels have to change
    // over with the toolbar, which leaves the first parent without a child.
    second.addAndMakeVisible (toolbar);
    toolbar.setBounds (0, 10, 300, 24);
    EXPECT_EQ (toolbar.controls().presetsPanel.getParentComponent(), &second);
    EXPECT_EQ (toolbar.controls().programPanel.getParentComponent(), &second);
    EXPECT_EQ (first.getNumChildComponents(), 0);
    // The toolbar ends at 10 + 24 = 34, which leaves 300 - 34 = 266. That is under nine tenths of
    // 300 (270), so the limit doesn't apply.
    EXPECT_EQ (toolbar.controls().presetsPanel.getBounds(), juce::Rectangle<int> (0, 34, 600, 266));
    EXPECT_EQ (toolbar.controls().programPanel.getBounds(), juce::Rectangle<int> (0, 0, 600, 300));
}

//==============================================================================
TEST_F (Toolbar, ShowsTheLoadedPresetAndStepsThroughTheBrowsersFilter)
{
    EXPECT_EQ (shownName(), "Brivane Space");
    EXPECT_EQ (shownType(), "Keys");

    // The browser opens from the name; "save" waits while it is up.
    ToolbarInParent::click (toolbar.controls().nameButton);
    ASSERT_TRUE (window->browser().isVisible());
    EXPECT_FALSE (toolbar.controls().saveButton.isEnabled());
    auto* pad = window->browser().controls().filterTree.findItem (true, "Pad");
    ASSERT_NE (pad, nullptr);
    // The selection is the filter: from here the visible presets are the two Pads, Glass and Warm,
    // and hiding the browser leaves that in force.
    pad->setSelected (true, false);
    ToolbarInParent::click (toolbar.controls().nameButton);
    EXPECT_FALSE (window->browser().isVisible());
    EXPECT_TRUE (toolbar.controls().saveButton.isEnabled());

    // The playing preset isn't among the filtered rows: next starts at the first, both wrap around.
    struct Step
    {
        // The button to press, then the name and the start value of the preset it must lead to.
        // The start value proves that the sound was loaded too, not just the name shown.
        juce::Button* button;
        const char* name;
        float start;
    };
    // The filtered order is Glass, Warm. From outside it, next gives Glass, then Warm, then wraps
    // to Glass; previous wraps from Glass to Warm, then goes back to Glass.
    const Step steps[] { { &toolbar.controls().nextButton, "Glass", 0.3f },
                         { &toolbar.controls().nextButton, "Warm", 0.2f },
                         { &toolbar.controls().nextButton, "Glass", 0.3f },
                         { &toolbar.controls().previousButton, "Warm", 0.2f },
                         { &toolbar.controls().previousButton, "Glass", 0.3f } };
    for (const auto& step : steps)
    {
        ToolbarInParent::click (*step.button);
        EXPECT_EQ (shownName(), step.name);
        EXPECT_EQ (shownType(), "Pad");
        EXPECT_FLOAT_EQ (start(), step.start);
    }

    // The filter doesn't outlive the toolbar.
    window.reset();
    // The toolbar and its controls are gone by now, so only the manager can be asked; all five
    // presets are visible again.
    EXPECT_EQ (manager.getVisiblePresets().size(), 5u);
}

TEST_F (Toolbar, UndoRedoAndCompareWorkOnTheKnobsSteps)
{
    // Nothing has changed since the load, so there is nothing to undo and nothing to compare with.
    EXPECT_FALSE (toolbar.controls().undoButton.isEnabled());
    EXPECT_FALSE (toolbar.controls().originalButton.isEnabled());
    EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "original");
    EXPECT_EQ (toolbar.controls().originalButton.getTooltip(), PresetsToolbar::compareTooltip);

    for (const float v : { 0.7f, 0.8f, 0.9f })
        turnStart (v);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    // Each turn of the knob is a step of its own, and the tooltip gives their number.
    EXPECT_EQ (toolbar.controls().undoButton.getTooltip(), "3");
    EXPECT_TRUE (toolbar.controls().undoButton.isEnabled());
    EXPECT_FALSE (toolbar.controls().redoButton.isEnabled());
    EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "undo all");
    EXPECT_TRUE (toolbar.controls().originalButton.isEnabled());
    EXPECT_TRUE (toolbar.controls().originalButton.getToggleState());

    // One step back and forth with the arrows.
    ToolbarInParent::click (toolbar.controls().undoButton);
    EXPECT_FLOAT_EQ (start(), 0.8f);
    EXPECT_EQ (toolbar.controls().redoButton.getTooltip(), "1");
    ToolbarInParent::click (toolbar.controls().redoButton);
    EXPECT_FLOAT_EQ (start(), 0.9f);

    // Compare: the loaded sound, then the edited one again, as often as the user likes.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        // The first click undoes all three steps at once, from 0.9 to the loaded 0.6. They move to
        // the redo side, which is what lets the second click bring them back; a second round shows
        // that no step was lost on the way.
        ToolbarInParent::click (toolbar.controls().originalButton);
        EXPECT_FLOAT_EQ (start(), 0.6f);
        EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "redo all");
        EXPECT_EQ (toolbar.controls().redoButton.getTooltip(), "3");
        EXPECT_FALSE (toolbar.controls().undoButton.isEnabled());

        ToolbarInParent::click (toolbar.controls().originalButton);
        EXPECT_FLOAT_EQ (start(), 0.9f);
        EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "undo all");
        EXPECT_EQ (toolbar.controls().undoButton.getTooltip(), "3");
    }

    // A load clears the history.
    ToolbarInParent::click (toolbar.controls().nextButton);
    // Pending messages run first, so the buttons are read after any update that the load has
    // queued.
    test::afterPendingMessages();
    EXPECT_EQ (shownName(), "Deep");
    EXPECT_FALSE (toolbar.controls().undoButton.isEnabled());
    EXPECT_FALSE (toolbar.controls().redoButton.isEnabled());
    // With no steps to count, the tooltips go back to plain words.
    EXPECT_EQ (toolbar.controls().undoButton.getTooltip(), "Undo");
    EXPECT_EQ (toolbar.controls().redoButton.getTooltip(), "Redo");
    EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "original");
    EXPECT_FALSE (toolbar.controls().originalButton.isEnabled());
    EXPECT_FALSE (toolbar.controls().originalButton.getToggleState());
}

TEST_F (Toolbar, WithoutAnUndoManagerTheArrowsAndCompareDoNothing)
{
    // The new toolbar is complete before the assignment destroys the old one, so for a moment both
    // exist on one manager.
    window = std::make_unique<ToolbarInParent> (manager, nullptr, processor.filterTreeState);
    auto& bare = *window->toolbar;
    turnStart (0.9f);   // recorded in the processor's undo manager, which this toolbar doesn't know

    EXPECT_FALSE (bare.controls().undoButton.isEnabled());
    EXPECT_FALSE (bare.controls().redoButton.isEnabled());
    EXPECT_FALSE (bare.controls().originalButton.isEnabled());
    // Calling onClick goes past the disabled state, so the handlers themselves must cope without
    // an undo manager. An empty std::function would throw here, so all three handlers must also be
    // set.
    bare.controls().undoButton.onClick();   // even called directly, they touch nothing
    bare.controls().redoButton.onClick();
    bare.controls().originalButton.onClick();
    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_EQ (bare.controls().undoButton.getTooltip(), "Undo");
    EXPECT_EQ (bare.controls().redoButton.getTooltip(), "Redo");
    EXPECT_EQ (bare.controls().originalButton.getButtonText(), "original");
}

TEST_F (Toolbar, AHostRestoringItsStateShowsTheRestoredPresetsNameAndType)
{
    manager.selectPresetByName ("Deep");
    // Deep's state is later restored over an edited Glass. Name, type and sound all differ between
    // the two, so none of them can be right just by being left over.
    const auto deepState = test::saveState (processor);
    ToolbarInParent::click (toolbar.controls().nextButton);
    turnStart (0.9f);
    ASSERT_EQ (shownName(), "Glass");
    ASSERT_EQ (shownType(), "Pad");

    processor.setStateInformation (deepState.getData(), (int) deepState.getSize());
    test::afterPendingMessages();
    EXPECT_EQ (shownName(), "Deep");
    EXPECT_EQ (shownType(), "Bass");
    EXPECT_FLOAT_EQ (start(), 0.4f);
    EXPECT_FALSE (toolbar.controls().originalButton.isEnabled());   // the restore cleared the history

    // A state that no preset named: the initial name, no type.
    auto tree = processor.apvts.copyState();
    for (const auto* type : { "PROGRAM", "NOTES" })
        tree.removeChild (tree.getChildWithName (type), nullptr);
    // copyState gives a copy, so the removal leaves the processor's own state alone. Without
    // PROGRAM and NOTES the state still has its parameters, but nothing to name the sound.
    juce::MemoryBlock unnamed;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), unnamed);
    processor.setStateInformation (unnamed.getData(), (int) unnamed.getSize());
    EXPECT_EQ (shownName(), "[init]");
    EXPECT_EQ (shownType(), "");
}

TEST_F (Toolbar, ARenameOfThePlayingChangedPresetInTheBrowserShowsTheNewName)
{
    manager.selectPresetByName ("Warm");
    turnStart (0.9f);   // changed: the browser's rescan keeps the sound and loads nothing

    auto& browser = window->browser();
    ToolbarInParent::click (toolbar.controls().nameButton);
    const auto rows = browser.controls().presetTable.getNumRows();
    // The row is searched by its name, so the test doesn't lean on the table's order. If no row
    // matches, -1 stays and the test stops before it edits anything.
    int warmRow = -1;
    for (int row = 0; row < rows; ++row)
        if (browser.controls().presetTable.getCellTextAndState (PresetsMetadataTable::nameColumn, row).first == "Warm")
            warmRow = row;
    ASSERT_GE (warmRow, 0);
    // Edits wait in the table until saveChanges, so the name and the type change together.
    browser.controls().presetTable.setPendingEdit (PresetsMetadataTable::nameColumn, warmRow, "Hot");
    browser.controls().presetTable.setPendingEdit (PresetsMetadataTable::typeColumn, warmRow, "Lead");
    browser.saveChanges();

    // A reload of the renamed preset would show here: it would bring back Warm's stored 0.2.
    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_EQ (shownName(), "Hot");
    EXPECT_EQ (shownType(), "Lead");
}

//==============================================================================
/** The toolbar and the generator panel on one processor, as the main window holds them. */
class ToolbarAndGenerator : public test::GeneratorPanelRig
{
protected:
    std::unique_ptr<ToolbarInParent> makeToolbar()
    {
        // This must be the processor's own undo manager, as a generation is recorded there; with
        // null, compare would stay disabled.
        return std::make_unique<ToolbarInParent> (processor.presetManager, &processor.undoManager,
                                                  processor.filterTreeState);
    }
};

TEST_F (ToolbarAndGenerator, CompareBringsBackTheSoundFromBeforeAGenerationAndTheGenerationAgain)
{
    auto window = makeToolbar();
    auto& toolbar = *window->toolbar;
    trainBothPresetsAs ("pad");
    selectPreset ("Brivane Space");
    // The attachment opens a new undo transaction for a complete gesture, so this change is a step
    // of its own, like a user's turn of a knob. Its own callback has nothing to do.
    juce::ParameterAttachment knob (
        *processor.apvts.getParameter ("qafilter1"), [] (float) {}, &processor.undoManager);
    knob.setValueAsCompleteGesture (0.9f);   // a change before the generation: part of the sound it starts from
    // Called for its side effect: copyState flushes the parameter values into the state tree,
    // which otherwise waits for a timer. The knob's change is thus in the tree before the
    // generation starts.
    processor.apvts.copyState();
    const auto before = test::plainValues (processor);

    setWeight (0, 1.0);
    // The notification is synchronous, so the slider's listeners have run before the click on the
    // generate button.
    panel->controls().randomnessSlider.setValue (1.0, juce::sendNotificationSync);
    click (panel->controls().generateButton);
    test::afterPendingMessages();
    const auto generated = test::plainValues (processor);
    // If the generation changed nothing, the comparisons below would hold without proving
    // anything.
    ASSERT_NE (generated, before);
    EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "undo all");
    // The count is 1 although the knob was turned through the same undo manager. Steps from before
    // the generation no longer count, so "undo all" stops at the sound that has the knob at 0.9.
    EXPECT_EQ (toolbar.controls().undoButton.getTooltip(), "1");   // the generation is one step

    ToolbarInParent::click (toolbar.controls().originalButton);
    EXPECT_EQ (test::plainValues (processor), before);
    EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "redo all");

    ToolbarInParent::click (toolbar.controls().originalButton);
    EXPECT_EQ (test::plainValues (processor), generated);
    EXPECT_EQ (toolbar.controls().originalButton.getButtonText(), "undo all");
}

TEST_F (ToolbarAndGenerator, BothHearEveryLoadWhileTheyLiveWhicheverIsMadeOrGoesFirst)
{
    // The fixture's own panel goes first, so the one made in the loop is the only panel on the
    // processor.
    panel.reset();
    for (const bool toolbarMadeFirst : { true, false })
        for (const bool toolbarGoesFirst : { true, false })
        {
            // Four runs combine each order of making with each order of going, so the first to
            // arrive is the first to leave in some runs and the last in others.
            SCOPED_TRACE (juce::String (toolbarMadeFirst ? "toolbar made first, " : "panel made first, ")
                          + (toolbarGoesFirst ? "toolbar goes first" : "panel goes first"));
            std::unique_ptr<ToolbarInParent> window;
            std::unique_ptr<BrainComponent> generator;
            if (toolbarMadeFirst)
            {
                window = makeToolbar();
                generator = makePanel();
            }
            else
            {
                generator = makePanel();
                window = makeToolbar();
            }
            generator->toggleVisibility();   // it follows loads only while it is shown

            selectPreset ("Deep Bass");
            EXPECT_EQ (window->toolbar->controls().nameButton.getButtonText(), "Deep Bass");
            EXPECT_EQ (generator->controls().tagEditor.getText(), "Bass");

            // The one that stays still hears every load; the one gone is never called (the
            // sanitiser's run would report a call into it).
            if (toolbarGoesFirst)
                window.reset();
            else
                generator.reset();
            selectPreset ("Brivane Space");
            if (toolbarGoesFirst)
                EXPECT_EQ (generator->controls().tagEditor.getText(), "Pad");
            else
                EXPECT_EQ (window->toolbar->controls().nameButton.getButtonText(), "Brivane Space");

            window.reset();
            generator.reset();
            // With both gone, one more load shows that neither is still being called.
            selectPreset ("Deep Bass");
        }
}
}   // namespace
