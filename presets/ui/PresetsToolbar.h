#pragma once

#include "controls/NameDisplay.h"
#include "presets/PresetManager.h"
#include "presets/ui/ClickUndo.h"
#include "presets/ui/PresetsPanel.h"
#include "presets/ui/ProgramPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/*  The preset strip: the loaded preset's type as an icon badge and its name on a wide button that
    opens the browser; previous and next step through the visible list; "save" opens the save
    dialog; undo, redo and "undo all" / "redo all" (a one-click compare with the sound before the
    edits) work on the processor's undo manager.

    It owns the browser and the save dialog but adds them, hidden, to its own parent as soon as it
    has one, and lays them over the parent's area: the dialog over all of it, the browser below the
    toolbar when the toolbar sits near the parent's top, above it otherwise.

    The name and badge follow every load, and every change of the current preset without one (a
    host restoring its state, an edit of the loaded preset's name or type). A save that failed
    shows "failed!" on the name button until the next change of the current preset.

    Message thread only; the preset manager, the undo manager and the filter-state tree outlive it.
*/
class PresetsToolbar : public juce::Component, public juce::ChangeListener, public juce::ComponentListener
{
public:
    /** undoManager may be null: then undo, redo and compare do nothing. */
    PresetsToolbar (PresetManager& presetManager, juce::UndoManager* undoManager, juce::ValueTree filterTreeState);
    ~PresetsToolbar() override;

    /** The look-and-feel of the toolbar, the browser and the dialog; null is ignored. */
    void setPanelsLookAndFeel (juce::LookAndFeel* newLookAndFeel);

    void parentHierarchyChanged() override;
    void colourChanged() override;
    void parentSizeChanged() override;
    void moved() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentVisibilityChanged (juce::Component&) override;

    /** The type badge: the type's icon in a square at the left, the type's text to its right. */
    class NameDisplay : public tarvelo::NameDisplay
    {
    public:
        NameDisplay() : tarvelo::NameDisplay ({}) {}
        void paint (juce::Graphics&) override;
    };

    static const juce::String compareTooltip, saveFailedText;

    /** The toolbar's controls and the panels it opens, by name, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (PresetsToolbar& p) noexcept
            : nameDisplay (p.nameDisplay), nameButton (p.nameButton), nextButton (p.nextButton),
              previousButton (p.previousButton), saveButton (p.saveButton), programPanel (p.programPanel),
              presetsPanel (p.presetsPanel), undoButton (p.undoButton), redoButton (p.redoButton),
              originalButton (p.originalButton)
        {}

        NameDisplay& nameDisplay;
        juce::TextButton& nameButton;
        juce::TextButton& nextButton;
        juce::TextButton& previousButton;
        juce::TextButton& saveButton;
        ProgramPanel& programPanel;
        PresetsPanel& presetsPanel;
        ClickUndo& undoButton;
        ClickUndo& redoButton;
        juce::TextButton& originalButton;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    //==============================================================================
    // Members, in declaration order.
    NameDisplay nameDisplay;
    juce::LookAndFeel* panelsLookAndFeel = nullptr;   // not owned
    juce::TextButton nameButton;
    juce::TextButton nextButton { juce::CharPointer_UTF8 ("\xc2\xbb") };   // U+00BB
    juce::TextButton previousButton { juce::CharPointer_UTF8 ("\xc2\xab") };   // U+00AB
    juce::TextButton saveButton { "save" };
    ProgramPanel programPanel;
    PresetsPanel presetsPanel;

    PresetManager& presetManager;

    ClickUndo undoButton { {}, true };
    ClickUndo redoButton { {}, false };
    juce::TextButton originalButton { "original" };

private:
    juce::UndoManager* undoManager;   // not owned, may be null

    void updateUndoRedoButtons (int undoCount, int redoCount);
    void resetUndoRedoButtons();
    void compare();
    void showCurrentPreset();
    void layOutPanelsOverParent();

    PresetLoadedHook presetLoadedHook;   // last: it goes first, before anything its handlers touch

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsToolbar)
};
}
