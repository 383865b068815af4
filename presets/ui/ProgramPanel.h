#pragma once

#include "presets/PresetManager.h"
#include "presets/ui/customTextPropCmpnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvelo
{
/*  The save dialog: names, types, authors and describes the current sound and saves it, back into
    the loaded preset's file ("update") or as a new preset file ("save new"). Its information line
    explains the dialog, previews the file name or warns of a name already in use. The preset
    toolbar owns it, lays it over its parent's whole area and shows it with toggleVisibility().

    Every showing starts afresh from the loaded preset: whether its name is in use is worked out
    then, and again on every change of the name, and "save new" is offered only for a name that
    no preset has. A save that fails keeps the dialog open and says so; the files stay as they were.

    Message thread only; the preset manager outlives the dialog.
*/
class ProgramPanel : public juce::Component, public juce::TextPropertyComponent::Listener
{
public:
    explicit ProgramPanel (PresetManager& presetManager);
    ~ProgramPanel() override;

    /** Fades the dialog out when it is visible; otherwise fades it in, refilled from the loaded preset. */
    void toggleVisibility();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void textPropertyComponentChanged (juce::TextPropertyComponent*) override;

    /** The field of this caption ("Name", "Type [new or existing]", "Author", "Notes"); null for another. */
    customTextPropCmpnt* getField (const juce::String& caption) const;

    static const juce::String helpText, nameTakenText, previewPrefix, saveFailedPrefix;

    /** Called when a save failed, with what went wrong; the dialog stays open. */
    std::function<void (const juce::Result&)> onSaveFailed = [] (const juce::Result&) {};

    /** The dialog's controls by name, for code that drives it as a user would (the tests); the fields through getField. */
    struct Controls
    {
        explicit Controls (ProgramPanel& p) noexcept
            : propertyPanel (p.propertyPanel), infoLabel (p.infoLabel), updateButton (p.updateButton),
              saveNewButton (p.saveNewButton), closeButton (p.closeButton), typeField (p.typeField)
        {}

        const juce::PropertyPanel& propertyPanel;
        juce::Label& infoLabel;
        juce::TextButton& updateButton;
        juce::TextButton& saveNewButton;
        juce::TextButton& closeButton;
        customTextPropCmpnt* const& typeField;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    //==============================================================================
    // Members, in declaration order.
    juce::PropertyPanel propertyPanel;
    juce::Label infoLabel;
    juce::TextButton updateButton { "update" };
    juce::TextButton saveNewButton { "save new" };
    juce::TextButton closeButton { "close" };
    juce::Value nameValue, typeValue, authorValue, notesValue;
    customTextPropCmpnt* typeField = nullptr;   // owned by the property panel
    const juce::String typeFieldName { "Type [new or existing]" };
    bool hasFile = true;   // the loaded preset has a file
    bool updateAllowed = false;   // last computed enabled state of "update"
    bool nameIsNew = false;   // the name in the field is used by no preset
    bool nameTaken = false;   // the name in the field is used by another preset
    int fadeMilliseconds = 120;

private:
    void updateFileNamePreview (const juce::String& name, const juce::String& type);
    PresetInfo getEnteredInfo() const;
    void save (bool asNew);
    void afterSave();
    void showInfo (const juce::String& text);

    PresetManager& presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramPanel)
};
}
