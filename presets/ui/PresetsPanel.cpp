#include "presets/ui/PresetsPanel.h"

#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/ThemeColours.h"
#include "presets/ui/PresetPanelHelpers.h"
#include "controls/PresetPanelLook.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    // Layout, in the panel's own coordinates (the toolbar lays the panel over the main window's area).
    constexpr float headerShareOfHeight = 0.04f;
    constexpr int clearButtonHeight = 14;
    constexpr int filterWidthDivisor = 5;   // the filter column takes at most a fifth of the width
    constexpr float titleFontHeight = 14.4f;
    constexpr float unsavedFontShare = 0.6f;   // of headerHeight, before the first layout
    constexpr float titleFontShare = 0.8f;
    constexpr int buttonGap = 4;
    constexpr int toggleBoxRoom = 18;
    constexpr float bottomStripFactor = 0.71428573f;
    constexpr int bottomStripHeight = 3;
    constexpr float scanNoteFontHeight = 12.0f;   // in the strip of the clear button's height below the table

    const juce::Colour saveButtonColour { 0xff006400 };
    const juce::Colour outsideColour { 0xffaaaaaa };
    const juce::String unsavedMeasure { " <<< Unsaved changes will be lost " };

    bool hasNoEdit (const PresetInfo& e)
    {
        return e.name.isEmpty() && e.type.isEmpty() && e.author.isEmpty() && e.notes.isEmpty();
    }
}   // namespace

const juce::String PresetsPanel::unsavedText { "<<< Unsaved changes will be lost" };
// Doubles as a state flag: showPendingEdits compares the label's text with it, so it has to differ
// from unsavedText.
const juce::String PresetsPanel::saveFailedText { "<<< Some changes could not be saved" };

juce::String PresetsPanel::scanProblemsText (int count)
{
    return juce::String (count) + (count == 1 ? " preset file" : " preset files") + " could not be read";
}

//==============================================================================
PresetsPanel::PresetsPanel (PresetManager& manager, juce::ValueTree filterTreeState)
    : revealIcon (juce::CharPointer_UTF8 ("\xc9\x8a")),   // U+024A
      revealButton (revealIcon + " Reveal folder"), filterTree (manager, filterTreeState), presetTable (manager),
      presetManager (manager)
{
    addKeyListener (this);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (filterTree);

    saveChangesButton.setColour (juce::TextButton::buttonColourId, saveButtonColour);
    saveChangesButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    tarvelo::LookAndFeel_SimplyCenteredTextButtons::keepFace (saveChangesButton);   // white reads on the green only
    addAndMakeVisible (saveChangesButton);
    saveChangesButton.setEnabled (false);
    saveChangesButton.onClick = [this] { saveChanges(); };

    addAndMakeVisible (clearFiltersButton);
    clearFiltersButton.onClick = [this] { clearFilters(); };

    unsavedLabel.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    unsavedLabel.setText (unsavedText, juce::dontSendNotification);
    unsavedLabel.setFont (juce::Font ((float) headerHeight * unsavedFontShare));
    unsavedLabel.setEditable (false, false, false);
    unsavedLabel.setWantsKeyboardFocus (false);
    addChildComponent (unsavedLabel);

    titleLabel.setText ("Bulk Edit Preset Info", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::horizontallyCentred);
    titleLabel.setFont (juce::Font ((float) headerHeight * titleFontShare));
    addAndMakeVisible (titleLabel);

    addAndMakeVisible (revealButton);
    revealButton.onClick = [this] { presetManager.revealCurrentPresetFile(); };

    addAndMakeVisible (autoloadToggle);
    autoloadToggle.onClick = [this] { presetTable.autoloadOnClick = autoloadToggle.getToggleState(); };
    presetTable.autoloadOnClick = true;
    autoloadToggle.setToggleState (true, juce::dontSendNotification);

    addAndMakeVisible (helpButton);
    helpButton.onClick = [this] { helpPanel.toggleVisibility(); };

    presetTable.onPendingEditsChanged = [this] {
        unsavedLabel.setText (unsavedText, juce::dontSendNotification);
        unsavedLabel.setTooltip ({});
        showPendingEdits();
    };
    addAndMakeVisible (presetTable);

    scanProblemsLabel.setEditable (false, false, false);
    scanProblemsLabel.setWantsKeyboardFocus (false);
    scanProblemsLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (scanProblemsLabel);

    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { toggleVisibility(); };

    addAndMakeVisible (helpPanel);
    helpPanel.toggleVisibility();   // not showing yet: it simply becomes hidden
    helpPanel.addComponentListener (this);

    filterTree.onTypeSelectionChanged = [this] (bool selected, juce::String& value) {
        selectionChanged (filterSelection.types, selected, value);
    };
    filterTree.onAuthorSelectionChanged = [this] (bool selected, juce::String& value) {
        selectionChanged (filterSelection.authors, selected, value);
    };

    presetManager.addListListener (this);
}

PresetsPanel::~PresetsPanel()
{
    presetManager.removeListListener (this);
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    helpPanel.removeComponentListener (this);
    removeKeyListener (this);
    filterTree.onTypeSelectionChanged = [] (bool, juce::String&) {};
    filterTree.onAuthorSelectionChanged = [] (bool, juce::String&) {};
}

// Runs once per item that changes, with values being either the types or the authors of
// filterSelection. Selecting a value twice or removing an absent one leaves the set as it was. The
// filter is applied before the visible list is fetched, or the table would show the rows of the
// previous selection.
void PresetsPanel::selectionChanged (std::set<juce::String>& values, bool selected, const juce::String& value)
{
    if (selected)
        values.insert (value);
    else
        values.erase (value);
    presetManager.applyFilter (filterSelection);
    presetTable.setPresets (presetManager.getVisiblePresets());
    presetTable.repaint();
}

void PresetsPanel::showPendingEdits()
{
    saveChangesButton.setEnabled (! presetTable.pendingEdits.empty());
    // The second condition matters when nothing is pending but the save still failed: if the one
    // edited file is gone, its edit is dropped, yet the message must stay readable.
    unsavedLabel.setVisible (! presetTable.pendingEdits.empty() || unsavedLabel.getText() == saveFailedText);
}

void PresetsPanel::showScanProblems()
{
    const auto& problems = presetManager.getScanProblems();
    // Each line names its file by its path below the preset folder, which is where the user looks.
    const auto folder = presetManager.getProductFolder().getFullPathName();
    juce::StringArray lines;
    for (const auto& problem : problems)
        lines.add (folder.isNotEmpty() ? problem.replace (folder + juce::File::getSeparatorString(), {}) : problem);

    scanProblemsLabel.setText (problems.isEmpty() ? juce::String() : scanProblemsText (problems.size()),
                               juce::dontSendNotification);
    scanProblemsLabel.setTooltip (lines.joinIntoString ("\n"));
    if (scanProblemsLabel.isVisible() != ! problems.isEmpty())
    {
        scanProblemsLabel.setVisible (! problems.isEmpty());
        resized();   // the note takes a strip from the table's bottom
    }
}

void PresetsPanel::presetListRebuilt()
{
    // Every preset the rows showed is gone, and types and authors may have come or gone. The tree
    // is rebuilt only once it has been shown; its first showing builds it from what there is then.
    const bool treeBuilt = filterTree.isBuilt();
    if (treeBuilt)
    {
        filterTree.saveState();   // the headings' openness too, which only a selection change stores
        presetManager.clearFilters();
        filterSelection = {};
    }
    presetTable.setPresets (presetManager.getVisiblePresets());

    // The stored selection comes back where its items still exist, each one through the tree's
    // callbacks, which filter the list again; a value without an item is gone for good.
    if (treeBuilt)
        filterTree.reload (true);

    showScanProblems();
    resized();
    filterTree.repaint();
}

//==============================================================================
void PresetsPanel::clearFilters()
{
    presetManager.clearFilters();
    presetTable.setPresets (presetManager.getVisiblePresets());
    // Values that no item stands for any more (after a save changed the types) go too: only the
    // deselections below would remove a value, and those can only remove what the tree shows.
    filterSelection = {};
    // Callbacks caused by this find empty sets, so they apply an empty filter again and can't
    // bring an old one back.
    filterTree.getTreeView().clearSelectedItems();
    filterTree.repaint();
}

void PresetsPanel::saveChanges()
{
    juce::StringArray failures;
    auto& pending = presetTable.pendingEdits;
    for (auto it = pending.begin(); it != pending.end();)
    {
        auto* preset = presetManager.findPresetByFile (it->first);
        if (preset == nullptr)
        {
            failures.add ("Not saved, the preset file is gone: " + it->first);
            it = pending.erase (it);
            continue;
        }
        if (hasNoEdit (it->second))   // only cleared cells: nothing to write
        {
            it = pending.erase (it);
            continue;
        }
        const auto written = presetManager.updatePresetInfo (preset, it->second);
        if (written.failed())
        {
            failures.add (written.getErrorMessage());   // kept, so that the user can try again
            ++it;
        }
        else
            it = pending.erase (it);
    }

    // The rebuilt list reaches the table and the tree through presetListRebuilt.
    presetManager.rescanPresets();

    unsavedLabel.setText (failures.isEmpty() ? unsavedText : saveFailedText, juce::dontSendNotification);
    unsavedLabel.setTooltip (failures.joinIntoString ("\n"));
    showPendingEdits();
}

void PresetsPanel::toggleVisibility()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (isVisible())
    {
        if (helpPanel.isVisible())
            helpPanel.toggleVisibility();
        animator.fadeOut (this, fadeMilliseconds);
        setAlwaysOnTop (false);
        return;
    }

    filterTree.reload (false);
    presetTable.setPresets (presetManager.getVisiblePresets());
    showScanProblems();
    resized();
    animator.fadeIn (this, fadeMilliseconds);
    grabKeyboardFocus();
    repaint();
    setAlwaysOnTop (isShowing());
}

//==============================================================================
bool PresetsPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning false lets other keys travel on to further handlers.
    if (! isPlainEscape (key))
        return false;
    toggleVisibility();
    return true;
}

void PresetsPanel::mouseUp (const juce::MouseEvent& e)
{
    // A click on bare panel surface, such as a gap in the header row, closes the browser; clicks
    // on children don't count.
    if (e.eventComponent == this)
        toggleVisibility();
}

void PresetsPanel::componentVisibilityChanged (juce::Component& component)
{
    if (&component == &helpPanel)
        titleLabel.setAlpha (helpPanel.isVisible() ? 0.1f : 1.0f);
}

void PresetsPanel::lookAndFeelChanged() { resized(); }

void PresetsPanel::colourChanged()
{
    auto& lf = getLookAndFeel();
    applyPresetPanelColours (&lf);
    unsavedLabel.setColour (juce::Label::textColourId, lf.findColour (presetEditedTextColourId));
    scanProblemsLabel.setColour (juce::Label::textColourId, lf.findColour (presetEditedTextColourId));
}

void PresetsPanel::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.fillAll (outsideColour);

    auto& lf = getLookAndFeel();
    applyPresetPanelColours (&lf);   // every paint, so the colours follow the window background
    const auto c = lf.findColour (presetPanelBackgroundColourId);
    g.setColour (c);
    g.fillRect (0, 0, W, H);

    g.setColour (scaledRgb (c, bottomStripFactor));
    g.fillRect (0, H - bottomStripHeight, W, bottomStripHeight);

    g.setColour (lf.findColour (presetPanelHeaderColourId));
    g.fillRect (0, 0, W, headerHeight);
}

void PresetsPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    auto& lf = getLookAndFeel();

    headerHeight = juce::roundToInt ((float) H * headerShareOfHeight);
    const int top = juce::jmin (headerHeight, H);
    const int B = H - top;

    // The left column: wide enough for the tree, at least for its button, at most a fifth.
    const int t = filterTree.getIdealWidth (B - clearButtonHeight) + buttonGap;
    const int c = lf.getTextButtonWidthToFitText (clearFiltersButton, clearButtonHeight) + buttonGap;
    const int f = W / filterWidthDivisor;
    int left = c > f ? t : juce::jlimit (c, f, t);
    left = juce::jmin (left, W);

    const int clearH = juce::jmin (clearButtonHeight, B);
    clearFiltersButton.setBounds (2, top + B - clearH, nonNegative (left - 4), nonNegative (clearH));
    filterTree.setBounds (2, top, nonNegative (left - 4), nonNegative (B - clearH));
    const int noteH = scanProblemsLabel.isVisible() ? clearH : 0;
    presetTable.setBounds (left, top, nonNegative (W - left), nonNegative (B - noteH));
    scanProblemsLabel.setBounds (left, top + B - noteH, nonNegative (W - left), nonNegative (noteH));
    scanProblemsLabel.setFont (makePanelFont (*this, scanNoteFontHeight, 0.0f));

    titleLabel.setBounds ((W - W / 3) / 2, -1, W / 3, nonNegative (top + 2));
    titleLabel.setFont (makePanelFont (*this, titleFontHeight, 0.0f));

    // The header row from the left: "save changes" and the unsaved label.
    saveChangesButton.setBounds (0, 0, W, top);
    saveChangesButton.changeWidthToFitText();
    const int s = juce::jmin (saveChangesButton.getWidth(), W);
    saveChangesButton.setBounds (2, 0, nonNegative (s - 4), top);

    const auto unsavedFont = makePanelFont (*this, (float) headerHeight, 0.0f);
    unsavedLabel.setFont (unsavedFont);
    const int u = juce::jmin ((int) (unsavedFont.getStringWidthFloat (unsavedMeasure) + 0.5f), nonNegative (W - s));
    unsavedLabel.setBounds (s + 2, 0, nonNegative (u - 4), top);

    // ... and from the right end of the rest: "X", "?", the toggle and the reveal button.
    const int x0 = s + u;
    int r = nonNegative (W - x0);
    const auto placeFromRight = [&] (juce::TextButton& button) {
        button.setBounds (x0, 0, r, top);
        button.changeWidthToFitText();
        const int fitted = button.getWidth() + buttonGap;
        const int w = juce::jmin (fitted, r);
        r -= w;
        button.setBounds (x0 + r + 2, 0, nonNegative (w - 4), top);
        return fitted;
    };
    placeFromRight (closeButton);
    const int helpWidth = placeFromRight (helpButton);

    const float fs = PresetsToggleButton::fontHeightFor (top);
    const int toggleWidth = juce::roundToInt (PresetsToggleButton::tickSizeFor (fs)) + toggleBoxRoom
                            + (int) std::ceil (makePanelFont (autoloadToggle, fs, 0.0f)
                                                   .getStringWidthFloat (autoloadToggle.getButtonText()));
    const int w = juce::jmin (toggleWidth, r);
    r -= w;
    autoloadToggle.setBounds (x0 + r + 2, 0, nonNegative (w - 4), top);

    revealButton.setBounds (x0, 0, r, top);
    revealButton.changeWidthToFitText();
    const int rw = juce::jmin (revealButton.getWidth(), r);
    revealButton.setBounds (x0 + r - rw - buttonGap, 0, nonNegative (rw), top);

    helpPanel.setArrowOffset (helpWidth + toggleWidth);
    helpPanel.setBounds (0, 0, W, H);
    helpPanel.resized();   // its layout depends on arrowOffset, which may change when its size does not
}
}
