#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The on-screen keyboard: the framework's keyboard on the processor's keyboard state, with
    rounded keys of its own, the keys outside 36 ... 95 shaded and one key (the key-tracking
    note) marked in red.

    Notes the audio thread sees arrive through the keyboard state, whose listener here only sets a
    flag that the framework's own timer polls. Message thread only. */
class CustomMidiKeys : public juce::MidiKeyboardComponent
{
public:
    CustomMidiKeys (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation);
    ~CustomMidiKeys() override;

    /** Marks note; ignored outside the available range or when it is marked already. */
    void setMarkedKey (int note);
    /** The marked note. */
    int getMarkedKey() const noexcept { return markedKey; }

    void paint (juce::Graphics&) override;
    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

    static constexpr int shadedBelow = 36, shadedAbove = 95;
    static constexpr juce::uint32 shadeColour = 0x55111111, markColour = 0x55aa1111;

private:
    juce::Colour pressedColour { 0xff6242df };
    juce::Colour hoverColour { 0xff44577d };
    juce::Colour pressedOutlineColour { 0xff222233 };
    juce::Colour outlineColour { 0xff111111 };
    float cornerSize = 1.0f;   // corner radius; also the inset and text-trim unit
    int markedKey = 96;

    /** Pressed keys are inset and drawn in the pressed colour (darker on black keys); others in
        the hover colour under the mouse, else in colour. */
    void paintKey (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                   juce::Colour colour);
    /** Shaded (outside shadedBelow ... shadedAbove) or marked. */
    bool isOverlaid (int note) const;
    /** The framework's name of a white key (a C), at the key's bottom. */
    void drawKeyName (juce::Graphics&, int note, juce::Rectangle<float> area, juce::Colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMidiKeys)
};
