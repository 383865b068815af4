#pragma once

#include "presets/PresetManager.h"
#include "presets/ui/FilterTree.h"
#include "presets/ui/PresetsHelpPanel.h"
#include "presets/ui/PresetsMetadataTable.h"
#include "presets/ui/PresetsToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/*  The preset browser: the filter tree on the left, the preset table on the right and a header
    row with "save changes", the reveal-folder button, "autoload selected", "?" and "X". It turns
    the tree's selections into the manager's filter, keeps the table's rows in step with the
    manager's visible list, writes the table's pending edits on "save changes" and shows a help
    overlay. Its owner (the preset toolbar) adds it to a parent and shows it with toggleVisibility.

    A save reports what it could not write in the unsaved-changes label and keeps those edits
    pending; nothing is shown as saved that wasn't.

    Every rebuild of the manager's list (a save, a rename, a rescan, from here or from the save
    dialog) reaches the table and the tree at once: the tree then shows every type and author
    there is, with the selection and openness it had where their items still exist. Preset files
    the scan could not read are counted below the table, each with its reason in the tooltip;
    they are left as they are.

    Message thread only; the preset manager and the filter-state tree outlive the panel.
*/
class PresetsPanel : public juce::Component,
                     public juce::KeyListener,
                     public juce::ComponentListener,
                     private PresetManager::ListListener
{
public:
    PresetsPanel (PresetManager& manager, juce::ValueTree filterTreeState);
    ~PresetsPanel() override;

    /** Shows the browser (fading in, rows refreshed, the tree built on the first showing) when
        hidden; hides it, and its help overlay first, when visible. */
    void toggleVisibility();

    /** Writes every pending edit, rescans, and rebuilds the rows and the tree. */
    void saveChanges();

    /** Drops the manager's filter and deselects every item of the tree. */
    void clearFilters();

    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void componentVisibilityChanged (juce::Component&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;

    static const juce::String unsavedText, saveFailedText;

    /** What the note below the table says of this many problems of the scan. */
    static juce::String scanProblemsText (int count);

    /** The browser's controls by name, for code that drives it as a user would (the tests); the filter selection read-only. */
    struct Controls
    {
        explicit Controls (PresetsPanel& p) noexcept
            : saveChangesButton (p.saveChangesButton), unsavedLabel (p.unsavedLabel), titleLabel (p.titleLabel),
              autoloadToggle (p.autoloadToggle), helpButton (p.helpButton), clearFiltersButton (p.clearFiltersButton),
              revealButton (p.revealButton), filterTree (p.filterTree), presetTable (p.presetTable),
              scanProblemsLabel (p.scanProblemsLabel), filterSelection (p.filterSelection), helpPanel (p.helpPanel)
        {}

        juce::TextButton& saveChangesButton;
        juce::Label& unsavedLabel;
        juce::Label& titleLabel;
        PresetsToggleButton& autoloadToggle;
        juce::TextButton& helpButton;
        juce::TextButton& clearFiltersButton;
        juce::TextButton& revealButton;
        FilterTree& filterTree;
        PresetsMetadataTable& presetTable;
        juce::Label& scanProblemsLabel;
        const FilterSelection& filterSelection;
        PresetsHelpPanel& helpPanel;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    //==============================================================================
    // Members, in declaration order.
    juce::TextButton saveChangesButton { "save changes" };
    juce::Label unsavedLabel;
    juce::Label titleLabel;
    PresetsToggleButton autoloadToggle { "autoload selected" };
    juce::TextButton helpButton { "?" };
    juce::TextButton closeButton { "X" };
    juce::TextButton clearFiltersButton { "Clear list filters" };
    const juce::String revealIcon;
    juce::TextButton revealButton;
    FilterTree filterTree;
    PresetsMetadataTable presetTable;
    juce::Label scanProblemsLabel;   // below the table while the scan met files it could not read
    FilterSelection filterSelection;
    PresetsHelpPanel helpPanel;
    int headerHeight = 18;
    int fadeMilliseconds = 120;

private:
    void selectionChanged (std::set<juce::String>& values, bool selected, const juce::String& value);
    void showPendingEdits();
    void showScanProblems();
    void presetListRebuilt() override;

    PresetManager& presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsPanel)
};
}
