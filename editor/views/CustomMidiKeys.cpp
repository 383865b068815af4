#include "editor/views/CustomMidiKeys.h"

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

    const auto text = getWhiteNoteText (note);

    if (text.isNotEmpty())
    {
        g.setColour (textColour);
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
}
