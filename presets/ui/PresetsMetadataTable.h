#pragma once

#include "presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace tarvelo
{
/*  The table of the preset browser: the manager's visible list in four columns (name, type,
    author, notes), the manager's selected row shown selected, a click loading the row's preset
    while autoloadOnClick is on, and every cell editable in place by double-click.

    Edits are kept pending, drawn in another colour, until the browser's "save changes" writes
    them. They are keyed by the preset's file, never by the Preset object: a rescan destroys every
    Preset, and a key that outlived it would write into whatever took its place. setPresets()
    drops the pending edits of files that the rebuilt list no longer has.

    Message thread only.
*/
class PresetsMetadataTable : public juce::Component, public juce::TableListBoxModel, public juce::ValueTree::Listener
{
public:
    explicit PresetsMetadataTable (PresetManager& manager);
    ~PresetsMetadataTable() override;

    enum ColumnIds
    {
        nameColumn = 1,
        typeColumn,
        authorColumn,
        notesColumn
    };

    /** Shows these presets (the manager's visible list, in its order), re-fits the columns and
        republishes the manager's current row so that it is selected in the new content. */
    void setPresets (std::vector<Preset*> presets);

    //==============================================================================
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
    int getColumnAutoSizeWidth (int columnId) override;
    juce::String getCellTooltip (int row, int columnId) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    void resized() override;
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

    /** Row height, fonts and header height, then the column widths again. */
    void updateLayout();

    /** The text a cell shows: its pending edit when there is a non-empty one, else the stored value. */
    juce::String getCellText (int columnId, int row) const;
    /** The same text, and whether it is an edit. */
    std::pair<juce::String, bool> getCellTextAndState (int columnId, int row) const;
    /** Puts text into the pending record of the row's preset (created when missing). */
    void setPendingEdit (int columnId, int row, const juce::String& text);
    /** Width of the widest text the column can show, pending edits included. */
    float measureWidestText (int columnId) const;

    juce::TableListBox& getListBox() noexcept { return table; }

    //==============================================================================
    /** The in-cell editor: edits on double-click only, focus loss acts like Return, and a text
        that validateText refuses keeps the editor open for 2.1 s before it closes unchanged. */
    class EditableTextComponent : public juce::Label, private juce::Timer
    {
    public:
        EditableTextComponent();
        ~EditableTextComponent() override;

        std::function<bool (const juce::String&)> validateText = [] (const juce::String&) { return true; };

        static constexpr int refusalMilliseconds = 2100;

        void textEditorReturnKeyPressed (juce::TextEditor&) override;

    private:
        void timerCallback() override;
        void editorAboutToBeHidden (juce::TextEditor*) override;
    };

    /** Column titles in the table's header font, lined up with the cell texts. */
    class FixedHeader : public juce::TableHeaderComponent
    {
    public:
        explicit FixedHeader (PresetsMetadataTable& ownerTable) : owner (&ownerTable) {}
        void paint (juce::Graphics&) override;

    private:
        PresetsMetadataTable* owner;
    };

    /** The table's in-cell editor and its name warning, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (PresetsMetadataTable& p) noexcept : editor (p.editor), nameWarning (p.nameWarning) {}

        EditableTextComponent& editor;
        juce::Label& nameWarning;
    };
    Controls controls() noexcept { return Controls (*this); }

    //==============================================================================
    std::function<void()> onPendingEditsChanged = [] {};
    bool autoloadOnClick = false;
    /** The edits not yet saved, keyed by the preset's file (full path). An empty field is not edited. */
    std::map<juce::String, PresetInfo> pendingEdits;

private:
    Preset* presetAt (int row) const;
    int rowOf (const juce::String& file) const;   // -1 when no row shows that file
    const PresetInfo* pendingFor (const Preset&) const;
    /** Whether a rename to name is refused: the manager knows the name, or another preset's pending edit has it. */
    bool nameTaken (const juce::String& name, const Preset& renamed) const;

    PresetManager& presetManager;
    std::vector<Preset*> rows;
    juce::TableListBox table;
    juce::Font cellFont { 14.0f, juce::Font::plain };
    juce::Font headerFont { 12.6f, juce::Font::plain };
    const float headerHeightFactor = 1.25f;

    EditableTextComponent editor;
    juce::Label nameWarning;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsMetadataTable)
};
}
