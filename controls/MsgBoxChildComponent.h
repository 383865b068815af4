#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** A small dialog drawn inside the editor instead of an operating-system window: title,
        message, optional named text fields in one row, "OK" and an optional "Cancel". Shown
        centred in a parent, it takes the keyboard focus; OK or Return reports 1, Cancel or
        Escape 0, through onResult, and then the box hides itself. Its owner makes it once and
        reuses it. Message thread only. */
class MsgBoxChildComponent : public juce::Component
{
public:
    MsgBoxChildComponent (juce::String title, juce::String message, bool withCancel);
    ~MsgBoxChildComponent() override;

    /** A field named name (its caption too); an empty allowedCharacters lets everything in.
            Return and Escape typed in it reach the box. */
    void addTextField (const juce::String& name, const juce::String& initialText,
                       const juce::String& allowedCharacters);
    /** The first field of that exact name, or null. */
    juce::TextEditor* findField (const juce::String& name);

    /** From now on the body is painted in exactly this colour. */
    void setBackgroundColour (juce::Colour colour);

    /** Adds the box to parent (if not there yet), 240 x 140, centred, in front and focused. */
    void showInside (juce::Component& parent);

    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (int)> onResult;   // 1 OK, 0 Cancel; called before the box hides
    juce::Label titleLabel, messageLabel;
    juce::TextButton okButton { "OK" }, cancelButton { "Cancel" };

private:
    juce::OwnedArray<juce::TextEditor> fields;
    juce::Colour customColour;
    bool hasCustomColour = false;

    juce::Colour backgroundColour() const;   // the custom colour, else one from the theme
    juce::Colour textColour() const;   // readable on it
    void close (int result);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsgBoxChildComponent)
};
}
