#include "editor/views/CustomMidiKeys.h"

#include "controls/ThemeColours.h"

CustomMidiKeys::CustomMidiKeys (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyboardOrientation)
{}

CustomMidiKeys::~CustomMidiKeys() = default;

void CustomMidiKeys::setMarkedKey (int note)
{
    if (note < getRangeStart() || note > getRangeEnd() || note == markedKey)
        return;

    markedKey = note;
    repaint();
}

void CustomMidiKeys::paintKey (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                               juce::Colour colour)
{
    auto key = area;

    if (isDown)
    {
        key = area.reduced (0.4f * cornerSize);   // never below zero size
        g.setColour (juce::MidiMessage::isMidiNoteBlack (note) ? pressedColour.darker (0.4f) : pressedColour);
    }
    else
    {
        g.setColour (isOver ? hoverColour : colour);
    }

    g.fillRoundedRectangle (key, cornerSize);
    g.setColour (isDown ? pressedOutlineColour : outlineColour);
    g.drawRoundedRectangle (key, cornerSize, cornerSize * 0.5f);
}

void CustomMidiKeys::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                    juce::Colour lineColour, juce::Colour textColour)
{
    paintKey (note, g, area, isDown, isOver, lineColour);

    // A shaded or marked key gets its name after its overlay, in a colour that reads on it.
    if (! isOverlaid (note))
        drawKeyName (g, note, area, textColour);
}

bool CustomMidiKeys::isOverlaid (int note) const
{
    return note < shadedBelow || note > shadedAbove || note == markedKey;
}

void CustomMidiKeys::drawKeyName (juce::Graphics& g, int note, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto text = getWhiteNoteText (note);

    if (text.isNotEmpty())
    {
        g.setColour (colour);
        g.setFont (juce::Font (getKeyWidth() * 0.6f * cornerSize).withHorizontalScale (0.8f));
        g.drawText (text, area.withTrimmedLeft (cornerSize).withTrimmedBottom (cornerSize),
                    juce::Justification::centredBottom, false);
    }
}

void CustomMidiKeys::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                    juce::Colour noteFillColour)
{
    paintKey (note, g, area, isDown, isOver, noteFillColour);
}

void CustomMidiKeys::paint (juce::Graphics& g)
{
    // The framework keeps its background painter private: its paint draws that and the keys
    // (through the two overrides above); the overlays go on top.
    juce::MidiKeyboardComponent::paint (g);

    g.setColour (juce::Colour (shadeColour));
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
        if (note < shadedBelow || note > shadedAbove)
            g.fillRect (getRectangleForKey (note));

    g.setColour (juce::Colour (markColour));
    g.fillRect (getRectangleForKey (markedKey));

    // The names of the overlaid white keys, as they would have been drawn, but readable on the
    // key's colour under its overlay (a key at rest: the separator colour over the white).
    const auto restingKey = findColour (whiteNoteColourId).overlaidWith (findColour (keySeparatorLineColourId));
    const auto nameColour = findColour (textLabelColourId);
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        if (juce::MidiMessage::isMidiNoteBlack (note) || ! isOverlaid (note))
            continue;
        auto key = restingKey;
        if (note < shadedBelow || note > shadedAbove)
            key = key.overlaidWith (juce::Colour (shadeColour));
        if (note == markedKey)
            key = key.overlaidWith (juce::Colour (markColour));
        drawKeyName (g, note, getRectangleForKey (note), readableOn (nameColour, key, textContrastFloor + 0.3));
    }
}
