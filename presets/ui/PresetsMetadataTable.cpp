/*
 * Shows the preset list as a table and collects in-cell edits in pendingEdits without touching the
 * presets themselves. A double-click lays the one shared editor over the cell; an accepted text
 * goes through validateText and onTextChange into the pending record of the preset's file, and
 * painting, tooltips and column widths then prefer that record to the stored value. Selection runs
 * the other way round: a click asks the manager to select, and the highlight follows when the
 * manager's property change comes back. The rows are borrowed pointers, so setPresets has to be
 * called after each rebuild of the manager's list.
 */
#include "presets/ui/PresetsMetadataTable.h"

#include "controls/ThemeColours.h"
#include "engine/params/SharedConstants.h"
#include "controls/PresetPanelLook.h"

#include <cmath>
#include <iterator>

namespace tarvelo
{
namespace
{
    constexpr int rowHeight = 18;
    constexpr float cellFontFactor = 0.7777778f;   // 18 -> 14
    constexpr float headerFontFactor = 0.9f;   // 14 -> 12.6
    constexpr float cellInsetFactor = 0.9f;   // left inset of a cell's text, room for the type icon
    constexpr float tagIconFactor = 0.8f;
    constexpr float nameColumnShare = 0.4f;   // of the visible width, at most
    constexpr float editingBackgroundFactor = 0.71428573f;

    struct Column
    {
        int id;
        const char* title;
        int initialWidth, minimumWidth;
    };

    // The order here is the order of the columns from left to right, and getColumnAutoSizeWidth
    // needs "notes" to stay last.
    constexpr Column columns[] = {
        { PresetsMetadataTable::nameColumn, "name", 180, 60 },
        { PresetsMetadataTable::typeColumn, "type", 59, 30 },
        { PresetsMetadataTable::authorColumn, "author", 59, 30 },
        { PresetsMetadataTable::notesColumn, "notes", 290, 60 },
    };

    /** The field of a PresetInfo that a column shows; null for another column id. */
    juce::String* fieldOf (PresetInfo& info, int columnId)
    {
        switch (columnId)
        {
            case PresetsMetadataTable::nameColumn: return &info.name;
            case PresetsMetadataTable::typeColumn: return &info.type;
            case PresetsMetadataTable::authorColumn: return &info.author;
            case PresetsMetadataTable::notesColumn: return &info.notes;
            default: return nullptr;
        }
    }

    const juce::String* fieldOf (const PresetInfo& info, int columnId)
    {
        // The cast lets the switch be written once: the other overload only takes an address, and
        // the result is const again on return.
        return fieldOf (const_cast<PresetInfo&> (info), columnId);
    }
}   // namespace

//==============================================================================
PresetsMetadataTable::EditableTextComponent::EditableTextComponent() : juce::Label ({}, {})
{
    // Double-click opens the editor, a single click does not, and losing the focus keeps the text
    // instead of discarding it. That path also ends in textEditorReturnKeyPressed, so it is
    // validated as well.
    setEditable (false, true, false);
    // Made before it has a parent, so this is the default look-and-feel's colour.
    setColour (juce::Label::backgroundWhenEditingColourId,
               scaledRgb (getLookAndFeel().findColour (juce::TextEditor::backgroundColourId), editingBackgroundFactor));
}

PresetsMetadataTable::EditableTextComponent::~EditableTextComponent() { stopTimer(); }

void PresetsMetadataTable::EditableTextComponent::textEditorReturnKeyPressed (juce::TextEditor& ed)
{
    const auto text = ed.getText().trim();
    if (! validateText (text))
    {
        // The base class is not called, so the editor stays open with the refused text. Another
        // Return before the time is up validates again, and a new refusal restarts the wait.
        startTimer (refusalMilliseconds);
        return;
    }
    // The base class reads the text back from the editor, so the trimmed form has to be put there
    // first: " Lead " is stored as "Lead".
    ed.setText (text, true);
    juce::Label::textEditorReturnKeyPressed (ed);
}

void PresetsMetadataTable::EditableTextComponent::timerCallback()
{
    // JUCE timers repeat until stopped, and this one is meant to fire once. Passing true below
    // discards the refused text.
    stopTimer();
    hideEditor (true);
}

void PresetsMetadataTable::EditableTextComponent::editorAboutToBeHidden (juce::TextEditor* ed)
{
    // A refusal's timer belongs to the edit it refused, never to the next one.
    stopTimer();
    // The base call fires onEditorHide, which takes the editor and the name warning off the
    // screen.
    juce::Label::editorAboutToBeHidden (ed);
}

//==============================================================================
void PresetsMetadataTable::FixedHeader::paint (juce::Graphics& g)
{
    getLookAndFeel().drawTableHeaderBackground (g, *this);
    g.setColour (findColour (juce::TableHeaderComponent::textColourId));
    g.setFont (owner->headerFont);

    // The same inset as in paintCell, 18 * 0.9 cut to 16, so that titles and texts start at the
    // same x. A column 59 wide leaves 59 - 16 - 4 = 39 for its title; the nested jmax keep a
    // narrow one from going negative.
    const int inset = (int) ((float) owner->table.getRowHeight() * cellInsetFactor);
    int x = 0;
    for (int i = 0; i < getNumColumns (true); ++i)
    {
        const int id = getColumnIdOfIndex (i, true);
        const int width = getColumnWidth (id);
        g.drawText (getColumnName (id), inset + x, 0, juce::jmax (juce::jmax (width - inset, 0) - 4, 0), getHeight(),
                    juce::Justification::centredLeft, true);
        x += width;
    }
}

//==============================================================================
PresetsMetadataTable::PresetsMetadataTable (PresetManager& manager) : presetManager (manager)
{
    addAndMakeVisible (table);
    table.setModel (this);
    // Installed before the columns are added, because they belong to the header object and would
    // be lost with the one replaced here.
    table.setHeader (std::make_unique<FixedHeader> (*this));
    auto& header = table.getHeader();
    for (const auto& c : columns)
        header.addColumn (c.title, c.id, c.initialWidth, c.minimumWidth, -1, juce::TableHeaderComponent::visible);
    // Stretching is off because the notes column already takes up the spare width in
    // getColumnAutoSizeWidth.
    header.setStretchToFitActive (false);
    header.setPopupMenuActive (false);
    table.setAutoSizeMenuOptionShown (false);
    table.setMultipleSelectionEnabled (false);
    updateLayout();

    // Runs however an edit ends: accepted, given up with Escape or closed by the refusal timer.
    editor.onEditorHide = [this] {
        editor.setVisible (false);
        nameWarning.setVisible (false);
    };
    addAndMakeVisible (editor);
    nameWarning.setText ("Another preset already has this name", juce::dontSendNotification);
    addChildComponent (nameWarning);

    presetManager.addSelectionListener (this);
}

PresetsMetadataTable::~PresetsMetadataTable()
{
    // Cleared first, since hideEditor on the next line would otherwise call it during destruction.
    editor.onEditorHide = nullptr;
    editor.hideEditor (true);   // leaves the modal state an open edit holds
    presetManager.removeSelectionListener (this);
    // The table member is destroyed only after this body, when this object can no longer answer as
    // its model.
    table.setModel (nullptr);
}

void PresetsMetadataTable::setPresets (std::vector<Preset*> presets)
{
    rows = std::move (presets);

    // The list may have been rebuilt: an edit of a file that it no longer has can't be saved.
    for (auto it = pendingEdits.begin(); it != pendingEdits.end();)
        it = presetManager.findPresetByFile (it->first) != nullptr ? std::next (it) : pendingEdits.erase (it);

    table.updateContent();
    table.autoSizeAllColumns();
    // The list box repaints only rows whose number or selection changed; any row may show another
    // preset now, or the same one without its pending edit.
    table.repaint();
    // Has to follow updateContent: the list box ignores a selection beyond the row count it last
    // read.
    if (presetManager.getCurrentIndex())
        presetManager.updateSelectionIndex();
}

Preset* PresetsMetadataTable::presetAt (int row) const
{
    // A row of -1 gives null too, so the result of rowOf can be passed in unchecked.
    return juce::isPositiveAndBelow (row, (int) rows.size()) ? rows[(size_t) row] : nullptr;
}

int PresetsMetadataTable::rowOf (const juce::String& file) const
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r] != nullptr && rows[r]->file == file)
            return (int) r;
    return -1;
}

const PresetInfo* PresetsMetadataTable::pendingFor (const Preset& preset) const
{
    // The pointer leads into the map, so it is good only until that file's entry is erased.
    const auto found = pendingEdits.find (preset.file);
    return found != pendingEdits.end() ? &found->second : nullptr;
}

//==============================================================================
int PresetsMetadataTable::getNumRows() { return (int) rows.size(); }

void PresetsMetadataTable::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (findColour (presetSelectionColourId));
    else if ((row & 1) != 0)
        g.fillAll (findColour (presetRowStripeColourId));
}

void PresetsMetadataTable::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    const auto [text, edited] = getCellTextAndState (columnId, row);
    const auto colour = findColour (edited ? presetEditedTextColourId : presetCellTextColourId);
    g.setColour (colour);
    g.setFont (cellFont);

    const int inset = (int) ((float) height * cellInsetFactor);
    g.drawText (text, inset, 0, width - inset - 4, height, juce::Justification::centredLeft, true);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 0.2f);

    // The text is the one just drawn, so the icon follows a pending type before it is saved.
    if (columnId == typeColumn)
        drawTagIcon (g, text, juce::Colour (0xff000000), (int) ((float) height * tagIconFactor));
}

void PresetsMetadataTable::cellClicked (int row, int, const juce::MouseEvent&)
{
    if (! autoloadOnClick || row < 0)
        return;
    // A click on the row that is playing, with its sound changed since the load, would put the
    // file back over the change: the first click of a double-click that edits its cell does that.
    const auto* loaded = presetManager.getLoadedPreset();
    // The row is wrapped in an optional so that an empty current index simply compares unequal.
    // The cast is sound only because negative rows have returned above.
    if (presetManager.getCurrentIndex() == std::optional<size_t> ((size_t) row) && loaded != nullptr
        && loaded->modified)
        return;
    // A row number serves as the manager's index only because setPresets is given the visible list
    // in the manager's own order.
    presetManager.selectPreset ((size_t) row);
}

void PresetsMetadataTable::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (rows.empty() || property != index)
        return;
    const auto& value = tree.getProperty (index);
    // An int is a row to select, scrolled into view and replacing the old selection; a value of
    // another type means that nothing is selected.
    if (value.isInt())
        table.selectRow ((int) value, false, true);
    else
        table.deselectAllRows();
}

//==============================================================================
void PresetsMetadataTable::resized()
{
    table.setBounds (getLocalBounds());
    updateLayout();
}

void PresetsMetadataTable::parentHierarchyChanged() { updateLayout(); }
void PresetsMetadataTable::lookAndFeelChanged() { updateLayout(); }

void PresetsMetadataTable::updateLayout()
{
    // The fonts come first because the column widths below are measured with them: 18 * 0.7777778
    // gives 14 for cells, and 0.9 of that gives 12.6 for titles.
    cellFont = makePanelFont (*this, (float) rowHeight * cellFontFactor, 0.0f);
    headerFont = makePanelFont (*this, (float) rowHeight * cellFontFactor * headerFontFactor, 0.0f);
    table.setRowHeight (rowHeight);
    table.updateContent();
    table.setHeaderHeight (juce::jmax (rowHeight, juce::roundToInt ((float) rowHeight * headerHeightFactor)));
    table.resized();
    table.autoSizeAllColumns();
    repaint();
}

int PresetsMetadataTable::getColumnAutoSizeWidth (int columnId)
{
    const int rowH = table.getRowHeight();
    // The viewport may have no width before the first layout; the component's own width stands in
    // then, and 1 is the least used.
    int available = table.getViewport() != nullptr ? table.getViewport()->getViewWidth() : 0;
    if (available <= 0)
        available = getWidth();
    available = juce::jmax (available, 1);

    // At a row height of 18 this is 16 + 10 = 26, so a text 100.3 wide asks for 101 + 26 = 127.
    const int pad = (int) (cellInsetFactor * (float) rowH) + 10;
    int width = (int) std::ceil (measureWidestText (columnId)) + pad;

    auto& header = table.getHeader();
    const auto currentWidth = [&header] (int id) {
        return header.getIndexOfColumnId (id, false) >= 0 ? header.getColumnWidth (id) : 0;
    };
    // The name is capped at 40 % of the view, 400 of 1000. Notes fills what the others leave:
    // beside 400, 80 and 70 it gets at least 450, and more if its text is wider. That works
    // because autoSizeAllColumns goes from left to right, so the other three already have their
    // new widths.
    if (columnId == nameColumn)
        width = juce::jmin (width, juce::roundToInt ((float) available * nameColumnShare));
    else if (columnId == notesColumn)
        width = juce::jmax (width, available - currentWidth (nameColumn) - currentWidth (typeColumn)
                                       - currentWidth (authorColumn));

    // Applied last, so the title stays readable even where the name column's cap would cut it.
    const int titleWidth = (int) std::ceil (headerFont.getStringWidthFloat (header.getColumnName (columnId))) + pad;
    return juce::jmax (width, titleWidth);
}

float PresetsMetadataTable::measureWidestText (int columnId) const
{
    juce::StringArray texts;
    // Names and notes are taken from all presets, not just the rows shown, so filtering the list
    // does not change the measured width.
    if (columnId == nameColumn || columnId == notesColumn)
        for (const auto* p : presetManager.getAllPresets())
            texts.add (columnId == nameColumn ? p->info.name : p->info.notes);
    else if (columnId == typeColumn)
        texts = presetManager.getTypes();
    else if (columnId == authorColumn)
        texts = presetManager.getAuthors();

    for (const auto& [file, record] : pendingEdits)
        if (const auto* field = fieldOf (record, columnId))
            texts.add (*field);

    float widest = 0.0f;
    for (const auto& t : texts)
        widest = juce::jmax (widest, cellFont.getStringWidthFloat (t));
    return widest;
}

juce::String PresetsMetadataTable::getCellTooltip (int row, int columnId)
{
    if (columnId != nameColumn && columnId != notesColumn)
        return {};
    const auto text = getCellText (columnId, row);
    const int room = table.getHeader().getColumnWidth (columnId)
                     - (int) (cellInsetFactor * (float) table.getRowHeight()) - 4;
    // The text is offered only when paintCell has to shorten it: a column of 400 has room for 400
    // - 16 - 4 = 380.
    return cellFont.getStringWidthFloat (text) > (float) room ? text : juce::String();
}

//==============================================================================
juce::String PresetsMetadataTable::getCellText (int columnId, int row) const
{
    return getCellTextAndState (columnId, row).first;
}

std::pair<juce::String, bool> PresetsMetadataTable::getCellTextAndState (int columnId, int row) const
{
    const auto* preset = presetAt (row);
    if (preset == nullptr)
        return { {}, false };
    const auto* stored = fieldOf (preset->info, columnId);
    if (stored == nullptr)
        return { {}, false };
    // edit needs no null check, since stored has already shown that the column id is known. An
    // empty field falls through to the stored value, so a cleared cell shows its old text again.
    if (const auto* record = pendingFor (*preset))
        if (const auto* edit = fieldOf (*record, columnId); edit->isNotEmpty())
            return { *edit, true };
    return { *stored, false };
}

void PresetsMetadataTable::setPendingEdit (int columnId, int row, const juce::String& text)
{
    const auto* preset = presetAt (row);
    if (preset == nullptr)
        return;
    // A first edit starts from an empty record. Later ones start from the existing record, so
    // changing the author keeps a name changed before.
    auto record = pendingEdits[preset->file];
    if (auto* field = fieldOf (record, columnId))
        *field = text;
    pendingEdits[preset->file] = record;
}

bool PresetsMetadataTable::nameTaken (const juce::String& name, const Preset& renamed) const
{
    if (presetManager.presetNameExists (name))
        return true;
    // Two presets renamed to one new name in one save would have the scan rename one of them again.
    for (const auto& [file, record] : pendingEdits)
        if (file != renamed.file && record.name.isNotEmpty() && record.name == name)
            return true;
    return false;
}

void PresetsMetadataTable::cellDoubleClicked (int row, int columnId, const juce::MouseEvent&)
{
    const auto* preset = presetAt (row);
    // The fallback shown for an empty folder has no file that an edit could be written to.
    if (preset == nullptr || preset->file.isEmpty() || fieldOf (preset->info, columnId) == nullptr)
        return;

    // Sets the text that the edit is compared with when it ends: onTextChange fires only if the
    // result differs, so closing the editor unchanged leaves no pending edit.
    editor.setText (getCellText (columnId, row), juce::dontSendNotification);

    // The edit belongs to the file: the row it was opened on is looked up again when it ends.
    const auto file = preset->file;
    // One editor serves all cells, so both callbacks are replaced at each opening. They capture
    // the file by value because the Preset may be destroyed while the editor is open.
    if (columnId == nameColumn)
        editor.validateText = [this, file] (const juce::String& text) {
            const auto* edited = presetAt (rowOf (file));
            const bool taken = edited != nullptr && nameTaken (text, *edited);
            nameWarning.setVisible (taken);
            return ! taken;
        };
    else
        editor.validateText = [] (const juce::String&) { return true; };

    editor.onTextChange = [this, columnId, file] {
        // If a filter or rescan has taken the file out of the rows meanwhile, the edit is dropped.
        const int editedRow = rowOf (file);
        if (editedRow < 0)
            return;
        setPendingEdit (columnId, editedRow, editor.getText());
        table.repaintRow (editedRow);   // now drawn as an edit
        onPendingEditsChanged();
    };

    auto& header = table.getHeader();
    // The header moves with horizontal scrolling, so its x already carries that offset. The table
    // fills this component from its origin, so its coordinates hold for the editor too.
    int x = header.getX();
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        if (id == columnId)
            break;
        x += header.getColumnWidth (id);
    }
    const int w = juce::jmax (header.getColumnWidth (columnId), 0);
    const int h = table.getRowHeight();
    auto* viewport = table.getViewport();
    // Row 10 at height 18, scrolled down by 90 in a viewport starting at 22, lies at 180 - 90 + 22
    // = 112.
    const int y = row * h - viewport->getViewPositionY() + viewport->getY();

    editor.setBounds (x - 2, y - 1, w + 4, h + 4);
    editor.setVisible (true);
    editor.toFront (false);
    // Comes after setVisible, because a hidden component can't take the keyboard focus that the
    // text editor asks for.
    editor.showEditor();

    // Only placed here, to the right of the cell and twice its width; validateText decides whether
    // it shows.
    nameWarning.setBounds (x + w, y, 2 * w, h);
    nameWarning.setColour (juce::Label::backgroundColourId, findColour (presetWarningColourId));
    nameWarning.toFront (false);
}
}
