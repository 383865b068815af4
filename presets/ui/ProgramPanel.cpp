/*
 * Builds four text fields bound to juce::Value members, so what the user enters is already in
 * nameValue and its siblings when a save reads them. Becoming visible refills those values from
 * the manager's loaded preset and works out the name flags, which together with hasFile decide the
 * button states. A field change then revises the buttons and, for a name or type, the information
 * line. A save hands the values to the manager: success rescans the presets and fades the panel
 * out, failure leaves it open.
 */
#include "presets/ui/ProgramPanel.h"

#include "controls/ThemeColours.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    // Layout, in the dialog's own coordinates (the toolbar lays it over its parent's whole area).
    constexpr int fieldRowHeight = 32;
    constexpr int buttonRowHeight = 20;
    constexpr int buttonWidth = 70;
    constexpr int buttonGap = 15;
    constexpr int centredRowWidth = 225;   // the row is centred as if it were this wide
    constexpr int centringThreshold = 226;   // narrower dialogs start the row at the left edge

    constexpr float backgroundFactor = 0.9090909f;
    constexpr float hueTurn = 0.9f;   // a turn of -0.1

    /** The field of this component ID below root: the property panel keeps its fields a few levels
    down (viewport, content, section). */
    customTextPropCmpnt* findField (const juce::Component& root, const juce::String& id)
    {
        // Depth first: a child is tested before its own children, and the first match ends the
        // search. Root itself isn't tested; a component with this ID but another type is passed
        // over.
        for (auto* child : root.getChildren())
        {
            if (auto* field = dynamic_cast<customTextPropCmpnt*> (child);
                field != nullptr && field->getComponentID() == id)
                return field;
            if (auto* deeper = findField (*child, id))
                return deeper;
        }
        return nullptr;
    }

    struct FieldSpec
    {
        const char* caption;
        juce::Value ProgramPanel::*value;
        int maxCharacters;
    };
}   // namespace

const juce::String ProgramPanel::helpText {
    "To save a new preset copy, edit the name.\n\nTo enter a Type name you can either create a new one or Right-Click on the field\n"
    "to choose an existing Type from the PopUp menu.\n\nTip: You can still modify Name, Author, Type and Note later, in the preset table."
};
const juce::String ProgramPanel::nameTakenText { "Another preset already has this name" };
const juce::String ProgramPanel::previewPrefix { "Preset file name will be: " };
const juce::String ProgramPanel::saveFailedPrefix { "The save did not complete:\n" };

//==============================================================================
ProgramPanel::ProgramPanel (PresetManager& manager) : presetManager (manager)
{
    const FieldSpec specs[] { { "Name", &ProgramPanel::nameValue, 40 },
                              { "Type [new or existing]", &ProgramPanel::typeValue, 24 },
                              { "Author", &ProgramPanel::authorValue, 24 },
                              { "Notes", &ProgramPanel::notesValue, 200 } };
    juce::Array<juce::PropertyComponent*> fields;
    for (const auto& spec : specs)
    {
        auto* field = new customTextPropCmpnt (this->*spec.value, spec.caption, spec.maxCharacters);
        field->setPreferredHeight (fieldRowHeight);
        // The caption doubles as the component ID. The destructor and textPropertyComponentChanged
        // look for these exact strings, so a caption changed here must change there too.
        field->setComponentID (spec.caption);
        field->addListener (this);
        if (typeFieldName == spec.caption)
        {
            typeField = field;
            typeField->populateMenu (presetManager.getTypes());
        }
        fields.add (field);
    }
    propertyPanel.addProperties (fields);   // one section without a title; the panel owns them

    for (auto* c : std::initializer_list<juce::Component*> { &propertyPanel, &infoLabel, &updateButton, &saveNewButton,
                                                             &closeButton })
        addAndMakeVisible (c);

    updateButton.onClick = [this] { save (false); };
    saveNewButton.onClick = [this] { save (true); };
    closeButton.onClick = [this] { toggleVisibility(); };
}

ProgramPanel::~ProgramPanel()
{
    // The animator belongs to the desktop and outlives this panel, so a running fade is stopped
    // here; false means without jumping to its end state.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    for (const auto* caption : { "Name", "Type [new or existing]", "Author", "Notes" })
        if (auto* field = getField (caption))
            field->removeListener (this);
}

customTextPropCmpnt* ProgramPanel::getField (const juce::String& caption) const
{
    return findField (propertyPanel, caption);
}

//==============================================================================
void ProgramPanel::toggleVisibility()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (isVisible())
    {
        // fadeOut hides the panel at once and animates a snapshot, so a second toggle during the
        // fade shows the panel again.
        animator.fadeOut (this, fadeMilliseconds);
        setAlwaysOnTop (false);
        return;
    }

    // fadeIn makes the panel visible before animating, which runs visibilityChanged()
    // synchronously: the values are refilled before the focus is taken.
    animator.fadeIn (this, fadeMilliseconds);
    grabKeyboardFocus();
    setAlwaysOnTop (isShowing());   // above its siblings while it is up
    repaint();
}

void ProgramPanel::visibilityChanged()
{
    if (! isVisible())
        return;

    const auto& loaded = *presetManager.getLoadedPreset();
    // Assigning these values updates the fields but doesn't call textPropertyComponentChanged, so
    // the flags and buttons are set explicitly below.
    nameValue = loaded.info.name;
    typeValue = loaded.info.type;
    authorValue = loaded.info.author;
    notesValue = loaded.info.notes;
    hasFile = loaded.file.isNotEmpty();

    // Every showing starts afresh. The loaded preset's own name is no other preset's, so with a
    // file it is neither new nor taken; a sound without a file has a name that may be in use.
    nameTaken = ! hasFile && presetManager.presetNameExists (loaded.info.name);
    // With a file both flags are false, so "save new" stays off until the name changes. Without
    // one, exactly one flag is true and "update" is off.
    nameIsNew = ! hasFile && ! nameTaken;
    updateAllowed = loaded.modified && hasFile;
    updateButton.setEnabled (updateAllowed);
    saveNewButton.setEnabled (nameIsNew);

    infoLabel.setInterceptsMouseClicks (false, false);
    showInfo (nameTaken ? nameTakenText + "\n\n" + helpText : helpText);

    if (typeField != nullptr)
        typeField->populateMenu (presetManager.getTypes());   // the types may have changed since
    propertyPanel.refreshAll();
}

void ProgramPanel::textPropertyComponentChanged (juce::TextPropertyComponent* field)
{
    if (field == nullptr)
        return;

    const auto text = field->getText().trim();
    // This also puts the trimmed text into the bound value, so " Pad " is saved as "Pad". setText
    // doesn't notify this listener, so there is no recursion.
    if (text != field->getText())
        field->setText (text);

    if (field->getComponentID() == "Name")
    {
        nameTaken = presetManager.presetNameExists (text);
        nameIsNew = ! nameTaken;
        if (nameIsNew)
            updateFileNamePreview (text, typeValue.toString());
        else
            showInfo (nameTakenText);
    }
    else if (field->getComponentID() == typeFieldName)
    {
        if (! nameTaken)
            updateFileNamePreview (nameValue.toString(), text);
    }

    // Reached for every field. Unlike at showing, loaded.modified isn't asked for, since the edit
    // itself is something to save. With a file and only the note edited, both name flags are still
    // false: "update" goes on, "save new" stays off.
    updateAllowed = hasFile && ! nameTaken;
    saveNewButton.setEnabled (nameIsNew);
    updateButton.setEnabled (updateAllowed);
}

void ProgramPanel::updateFileNamePreview (const juce::String& name, const juce::String& type)
{
    // Saving may add a numbered suffix to keep the file name unique; the preview doesn't show it.
    showInfo (previewPrefix + makePresetFileName (name, type) + ".xml");
}

void ProgramPanel::showInfo (const juce::String& text)
{
    infoLabel.setText (text, juce::dontSendNotification);
    infoLabel.setJustificationType (juce::Justification::topLeft);
}

PresetInfo ProgramPanel::getEnteredInfo() const
{
    // Author comes before type here, unlike in the fields on screen. All four are strings, so a
    // swapped pair would still compile.
    return { nameValue.toString(), authorValue.toString(), typeValue.toString(), notesValue.toString() };
}

//==============================================================================
void ProgramPanel::save (bool asNew)
{
    const auto info = getEnteredInfo();
    const auto result = asNew ? presetManager.savePresetAs (info) : presetManager.saveCurrentPreset (info);
    if (result.failed())
    {
        // Open, with the buttons as they were, so the user can try again once the cause is gone.
        showInfo (saveFailedPrefix + result.getErrorMessage());
        onSaveFailed (result);
        return;
    }
    afterSave();
}

void ProgramPanel::afterSave()
{
    // Rescanned first, so that getTypes() can include a type first used by this save.
    presetManager.rescanPresets();
    if (typeField != nullptr)
        typeField->populateMenu (presetManager.getTypes());
    updateButton.setEnabled (false);
    saveNewButton.setEnabled (false);
    infoLabel.setText ({}, juce::dontSendNotification);
    // Relies on the panel being visible, as it is after a button click; called while hidden, this
    // would open it.
    toggleVisibility();
}

//==============================================================================
void ProgramPanel::paint (juce::Graphics& g)
{
    const auto scaled = scaledRgb (findColour (juce::ResizableWindow::backgroundColourId), backgroundFactor);
    // Adding 0.9 and dropping whole turns equals subtracting 0.1 without going below zero, where
    // fmod would keep the minus sign: 0.05 becomes 0.95, 0.6 becomes 0.5.
    const float hue = std::fmod (scaled.getHue() + hueTurn, 1.0f);
    g.fillAll (juce::Colour::fromHSV (hue, scaled.getSaturation(), scaled.getBrightness(), scaled.getFloatAlpha()));
}

void ProgramPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int S = juce::jmin (H, buttonRowHeight);

    const int panelHeight = juce::jmax (0, juce::jmin (H - S, propertyPanel.getTotalContentHeight()));
    propertyPanel.setBounds (0, 0, W, panelHeight);
    infoLabel.setBounds (0, panelHeight, W, panelHeight);

    // W 400 gives a margin of 87; W 226 gives 0, as below the threshold, so the row doesn't jump
    // there.
    const int margin = W >= centringThreshold ? juce::jmin (W, (W - centredRowWidth) / 2) : 0;
    auto row = juce::Rectangle<int> (0, H - S, W, S).withTrimmedLeft (margin);
    // Each call cuts its width off the left, so call order is screen order. A narrow row squeezes
    // the last button: at W 200, "close" gets only 170 to 200.
    const auto take = [&row] (int width) { return row.removeFromLeft (juce::jmin (width, row.getWidth())); };
    updateButton.setBounds (take (buttonWidth));
    take (buttonGap);
    saveNewButton.setBounds (take (buttonWidth));
    take (buttonGap);
    closeButton.setBounds (take (buttonWidth));
}
}
