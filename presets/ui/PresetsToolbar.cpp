/*
 * Connects a row of buttons to the preset manager and the undo manager, and places two panels that
 * live beside the toolbar rather than inside it. Clicks go straight to a manager or toggle a
 * panel; the display is refreshed by callbacks, through the preset hook for name and badge and
 * through the undo manager's change message for the undo controls. Geometry runs one way: a change
 * of the toolbar's or the parent's bounds ends in layOutPanelsOverParent, which does nothing until
 * parentHierarchyChanged has added the panels.
 */
#include "presets/ui/PresetsToolbar.h"

#include "controls/ThemeColours.h"
#include "controls/PresetPanelLook.h"

namespace tarvelo
{
namespace
{
    // Layout, in the toolbar's own coordinates; pieces are cut from the left, then inset by 1.
    constexpr int badgeWidth = 80;
    constexpr int badgeTop = 4;
    // The badge and the five small pieces take 80 + 28 + 28 + 36 + 26 + 26 = 224, so 13 pixels
    // stay free at the right end. A change to any of those widths has to be carried into this sum
    // by hand.
    constexpr int fixedPiecesWidth = 237;   // the name button takes the width less this
    constexpr int stepButtonWidth = 28;
    constexpr int saveButtonWidth = 36;
    constexpr int arrowButtonWidth = 26;
    constexpr int buttonInset = 1;

    // The browser: below a toolbar this near the parent's top, above it otherwise.
    constexpr int nearTheTop = 120;
    constexpr float browserShareBelow = 0.9f;

    constexpr float outlineFactor = 0.5263158f;
    constexpr float badgeFontShare = 0.64f;
    constexpr float buttonContrast = 0.9f;
    constexpr juce::uint8 buttonAlpha = 0xe6;
}   // namespace

const juce::String PresetsToolbar::compareTooltip {
    "Quick compare to original by clicking on undo all then click redo all to reapply all changes."
};
const juce::String PresetsToolbar::saveFailedText { "failed!" };

//==============================================================================
void PresetsToolbar::NameDisplay::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const auto textFont = makePanelFont (*this, (float) H * badgeFontShare, 0.0f);

    auto& lf = getLookAndFeel();
    applyPresetPanelColours (&lf);
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (textFont);

    // The text takes the right part and leaves a square of side H at the left for the icon.
    const auto borders = lf.getLabelBorderSize (*this);
    const int innerWidth = W - borders.getLeftAndRight();
    const int innerHeight = H - borders.getTopAndBottom();
    const int lines = juce::jmax (1, (int) ((float) innerHeight / textFont.getHeight()));
    // The box is pushed to the right edge of the inner area, so its left edge moves as the height
    // changes: a badge 78 wide and 32 high leaves at most 46 for the text.
    const int boxWidth = juce::jmin (W - H, innerWidth);
    g.drawFittedText (getText(), innerWidth - boxWidth + borders.getLeft(), borders.getTop(), boxWidth, innerHeight,
                      getJustificationType(), lines, getMinimumHorizontalScale());

    drawTagIcon (g, getText(), findColour (juce::Label::backgroundColourId), H);
}

//==============================================================================
PresetsToolbar::PresetsToolbar (PresetManager& manager, juce::UndoManager* undo, juce::ValueTree filterTreeState)
    : programPanel (manager), presetsPanel (manager, filterTreeState), presetManager (manager), undoManager (undo),
      presetLoadedHook (
          manager,
          [this] (const Preset* preset) {
              // The loaded snapshot holds this preset's info by now.
              if (preset != nullptr)
                  showCurrentPreset();
          },
          [this] { showCurrentPreset(); })
{
    for (auto* c : std::initializer_list<juce::Component*> { &nameDisplay, &nameButton, &previousButton, &nextButton,
                                                             &saveButton, &undoButton, &redoButton, &originalButton })
        addAndMakeVisible (c);

    resetUndoRedoButtons();

    undoButton.onClick = [this] {
        if (undoManager != nullptr && undoManager->canUndo())
            undoManager->undo();
    };
    redoButton.onClick = [this] {
        if (undoManager != nullptr && undoManager->canRedo())
            undoManager->redo();
    };
    originalButton.onClick = [this] { compare(); };
    originalButton.setTooltip (compareTooltip);
    nameButton.onClick = [this] { presetsPanel.toggleVisibility(); };
    nextButton.onClick = [this] { presetManager.selectNextPreset(); };
    previousButton.onClick = [this] { presetManager.selectPreviousPreset(); };
    saveButton.onClick = [this] { programPanel.toggleVisibility(); };
    // The message and its tooltip stay until showCurrentPreset next runs, which overwrites both.
    programPanel.onSaveFailed = [this] (const juce::Result& result) {
        nameButton.setButtonText (saveFailedText);
        nameButton.setTooltip (result.getErrorMessage());
    };

    showCurrentPreset();

    presetsPanel.addComponentListener (this);
    if (undoManager != nullptr)
        undoManager->addChangeListener (this);

    // Holds as long as paint stays inside the toolbar's bounds, since JUCE then skips clipping to
    // them.
    setPaintingIsUnclipped (true);
}

PresetsToolbar::~PresetsToolbar()
{
    presetManager.clearFilters();   // a filter doesn't outlive the editor
    if (undoManager != nullptr)
        undoManager->removeChangeListener (this);
    presetsPanel.removeComponentListener (this);
}

void PresetsToolbar::showCurrentPreset()
{
    nameButton.setButtonText (presetManager.getCurrentPresetName());
    // Clears the error text that a failed save may have left here.
    nameButton.setTooltip ({});
    const auto* loaded = presetManager.getLoadedPreset();
    nameDisplay.setText (loaded != nullptr ? loaded->info.type : juce::String(), juce::dontSendNotification);
}

//==============================================================================
void PresetsToolbar::setPanelsLookAndFeel (juce::LookAndFeel* newLookAndFeel)
{
    if (newLookAndFeel == nullptr)
        return;
    // Stored before the loop because setLookAndFeel calls colourChanged synchronously, which reads
    // this pointer. The panels are set one by one because they are the toolbar's siblings and so
    // inherit nothing from it.
    panelsLookAndFeel = newLookAndFeel;
    for (auto* c : std::initializer_list<juce::Component*> { this, &presetsPanel, &programPanel })
        if (&c->getLookAndFeel() != newLookAndFeel)
            c->setLookAndFeel (newLookAndFeel);
    sendLookAndFeelChange();   // reruns colourChanged
}

void PresetsToolbar::colourChanged()
{
    if (panelsLookAndFeel == nullptr)
        return;
    applyPresetPanelColours (panelsLookAndFeel);
    // The button face is derived from the text colour, so it has to be worked out after the panel
    // colours have been applied. Setting a colour on a child notifies that child only, so this
    // doesn't call itself again.
    const auto face =
        panelsLookAndFeel->findColour (juce::Label::textColourId).contrasting (buttonContrast).withAlpha (buttonAlpha);
    for (auto* button : { &nameButton, &nextButton, &previousButton, &saveButton, &originalButton })
        button->setColour (juce::TextButton::buttonColourId, face);
    nameDisplay.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
}

void PresetsToolbar::paint (juce::Graphics& g)
{
    applyPresetPanelColours (&getLookAndFeel());
    g.setColour (scaledRgb (findColour (presetPanelBackgroundColourId), outlineFactor));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}

void PresetsToolbar::resized()
{
    const int W = getWidth(), H = getHeight();
    const int L = juce::jmin (badgeWidth, W);
    nameDisplay.setBounds (1, badgeTop, juce::jmax (0, L - 2), juce::jmax (0, H - 2 * badgeTop));

    auto area = getLocalBounds().withTrimmedLeft (L);
    // The clamp makes a narrow toolbar run out of room gracefully: below a width of 237 the name
    // button's request is negative and becomes 0, and the later pieces share what is left.
    const auto cut = [&area] (int width) { return area.removeFromLeft (juce::jlimit (0, area.getWidth(), width)); };
    // With a width of 600 the name piece spans 80 to 443, the step pieces end at 471 and 499, save
    // at 535, undo at 561 and redo at 587, each before its inset.
    nameButton.setBounds (cut (W - fixedPiecesWidth).reduced (buttonInset));
    previousButton.setBounds (cut (stepButtonWidth).reduced (buttonInset));
    nextButton.setBounds (cut (stepButtonWidth).reduced (buttonInset));
    saveButton.setBounds (cut (saveButtonWidth).reduced (buttonInset));
    undoButton.setBounds (cut (arrowButtonWidth).withHeight (H / 2).reduced (buttonInset));
    redoButton.setBounds (cut (arrowButtonWidth).withHeight (H / 2).reduced (buttonInset));
    // Under both arrows, across their full span.
    originalButton.setBounds (undoButton.getX(), H / 2, juce::jmax (0, redoButton.getRight() - undoButton.getX()),
                              H / 2);

    layOutPanelsOverParent();   // the browser's edge follows the toolbar's
}

//==============================================================================
void PresetsToolbar::parentHierarchyChanged()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // This callback also comes when an ancestor further up changes. Testing for the parent first
    // keeps such a change from closing an open panel; only a panel new to this parent is added and
    // hidden. Without a parent the panels stay where they are.
    for (auto* panel : std::initializer_list<juce::Component*> { &presetsPanel, &programPanel })
        if (! parent->isParentOf (panel))
        {
            parent->addChildComponent (panel);
            panel->setVisible (false);
        }
    layOutPanelsOverParent();
}

void PresetsToolbar::parentSizeChanged() { layOutPanelsOverParent(); }

void PresetsToolbar::moved() { layOutPanelsOverParent(); }

void PresetsToolbar::layOutPanelsOverParent()
{
    auto* parent = getParentComponent();
    // The toolbar can be resized or moved before the panels are added. The dialog is added last,
    // so finding it under the parent means the browser is there too.
    if (parent == nullptr || ! parent->isParentOf (&programPanel))
        return;

    const int W = parent->getWidth(), H = parent->getHeight();
    programPanel.setBounds (0, 0, W, H);

    const auto bounds = getBoundsInParent();   // after any transform of the toolbar
    int top = 0, height = 0;
    // In a parent 600 high, a toolbar from 0 to 40 gives a browser from 40 with height 540, the
    // smaller of the 560 left and 90% of 600. A toolbar at 500 gives one from 0 to 500.
    if (bounds.getY() <= nearTheTop)
    {
        top = juce::jmin (H, bounds.getBottom());
        height = juce::jmin (H - top, (int) ((float) H * browserShareBelow));
    }
    else
        height = juce::jmin (H, bounds.getY());
    presetsPanel.setBounds (0, top, W, juce::jmax (0, height));
}

//==============================================================================
void PresetsToolbar::componentVisibilityChanged (juce::Component& component)
{
    // The dialog can't be opened from the save button while the browser is showing; hiding the
    // browser enables it again.
    if (&component == &presetsPanel)
        saveButton.setEnabled (! presetsPanel.isVisible());
}

void PresetsToolbar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (undoManager == nullptr || source != undoManager)
        return;

    // Change messages are asynchronous and may merge several edits into one, so the counts are
    // read afresh instead of being tracked. They count transactions, not single actions.
    const int undoCount = undoManager->getUndoDescriptions().size();
    const int redoCount = undoManager->getRedoDescriptions().size();
    if (undoCount != 0 || redoCount != 0)
        updateUndoRedoButtons (undoCount, redoCount);
    else
        resetUndoRedoButtons();

    // The first recorded change since the load marks the loaded preset modified, as the manager's
    // own watch on the state does.
    if (undoManager->getNumActionsInCurrentTransaction() > 0)
        presetManager.noteLiveStateChange();
}

void PresetsToolbar::updateUndoRedoButtons (int undoCount, int redoCount)
{
    // The label names what compare will do next, and undo takes precedence: counts of 3 and 0 or
    // of 2 and 1 give "undo all", while 0 and 3 give "redo all". The caller makes sure that at
    // least one count is above zero.
    if (undoCount > 0)
        originalButton.setButtonText ("undo all");
    undoButton.setTooltip (juce::String (undoCount));
    undoButton.setEnabled (undoCount > 0);

    if (redoCount > 0 && undoCount == 0)
        originalButton.setButtonText ("redo all");
    redoButton.setTooltip (juce::String (redoCount));
    redoButton.setEnabled (redoCount > 0);

    originalButton.setEnabled (true);
    originalButton.setToggleState (true, juce::dontSendNotification);
}

void PresetsToolbar::resetUndoRedoButtons()
{
    // The state for an empty history in both directions, used at construction and whenever the
    // history is emptied; the tooltips go back from counts to plain names.
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);
    undoButton.setTooltip ("Undo");
    redoButton.setTooltip ("Redo");
    originalButton.setEnabled (false);
    originalButton.setButtonText ("original");
    originalButton.setToggleState (false, juce::dontSendNotification);
}

void PresetsToolbar::compare()
{
    // Undoing or redoing can trigger callbacks, so a call arriving in the middle of one is ignored
    // instead of starting a nested run.
    if (undoManager == nullptr || undoManager->isPerformingUndoRedo())
        return;

    // A step that fails stays where it is: stop rather than ask again forever.
    if (undoManager->canUndo())
    {
        // Undoes to the very start, so the next click finds nothing to undo and takes the other
        // branch. That branch redoes everything, including steps undone by hand earlier: from 2
        // undoable and 1 redoable, two clicks end at 3 and 0.
        while (undoManager->canUndo())
            if (! undoManager->undo())
                break;
    }
    else
    {
        while (undoManager->canRedo())
            if (! undoManager->redo())
                break;
    }
}
}
