#include "editor/views/CustomMidiKeys.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The keyboard as the editor sets it up, painted into an image. */
struct Keyboard
{
    Keyboard()
    {
        keys.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0x00000000));
        keys.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff242424));
        keys.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xfff2f2f2));
        keys.setScrollButtonsVisible (false);
        keys.setAvailableRange (24, 110);
        keys.setKeyWidth (15.22f);
        keys.setBounds (0, 0, 776, 28);
    }

    juce::Image paint()
    {
        test::Canvas canvas (keys.getWidth(), keys.getHeight());
        keys.paintEntireComponent (canvas.g, false);
        return canvas.image;
    }

    /** A point inside key note's own area: near the bottom of a white key, below the black keys. */
    juce::Point<int> inside (int note) const
    {
        const auto r = keys.getRectangleForKey (note);
        const bool black = juce::MidiMessage::isMidiNoteBlack (note);
        return { juce::roundToInt (r.getCentreX()), juce::roundToInt (black ? r.getCentreY() : r.getBottom() - 3.0f) };
    }

    juce::MidiKeyboardState state;
    CustomMidiKeys keys { state, juce::MidiKeyboardComponent::horizontalKeyboard };
};

const juce::Colour background (0xfff2f2f2);
const juce::Colour whiteKey = background.overlaidWith (juce::Colour (0x66000000));   // the separator colour fills it
const juce::Colour blackKey (0xff242424);
const juce::Colour shade (CustomMidiKeys::shadeColour), mark (CustomMidiKeys::markColour);
}   // namespace

TEST (CustomMidiKeys, MarkedKeyChangesOnlyForANewNoteInsideTheRange)
{
    Keyboard k;
    EXPECT_EQ (k.keys.getMarkedKey(), 96);
    for (auto [note, expected] : { std::pair { 96, 96 }, std::pair { 23, 96 }, std::pair { 111, 96 },
                                   std::pair { 24, 24 }, std::pair { 110, 110 }, std::pair { 60, 60 } })
    {
        k.keys.setMarkedKey (note);
        EXPECT_EQ (k.keys.getMarkedKey(), expected) << note;
    }
}

TEST (CustomMidiKeys, ShadesTheOuterKeysMarksOneAndFillsPressedKeys)
{
    Keyboard k;
    k.state.noteOn (1, 60, 1.0f);   // white
    k.state.noteOn (1, 61, 1.0f);   // black
    const auto image = k.paint();

    struct Case
    {
        int note;
        juce::Colour expected;
    };
    const Case cases[] = {
        { 24, whiteKey.overlaidWith (shade) },
        { 35, whiteKey.overlaidWith (shade) },
        { 37, blackKey },   // inside the range, not shaded
        { 64, whiteKey },
        { 60, juce::Colour (0xff6242df) },   // pressed white: the pressed colour itself
        { 61, juce::Colour (0xff6242df).darker (0.4f) },   // pressed black: darker
        { 95, whiteKey },
        { 96, whiteKey.overlaidWith (shade).overlaidWith (mark) },
        { 99, blackKey.overlaidWith (shade).overlaidWith (shade) },   // its own and a white neighbour's
        { 110, whiteKey.overlaidWith (shade) },
    };
    for (const auto& c : cases)
    {
        const auto p = k.inside (c.note);
        const auto actual = image.getPixelAt (p.x, p.y);
        EXPECT_TRUE (test::Canvas::near (actual, c.expected, 3))
            << c.note << ": " << actual.toString() << " not " << c.expected.toString();
    }

    // A pressed key is inset: its outline sits inside the key's edge.
    const auto pressed = k.keys.getRectangleForKey (60);
    EXPECT_FALSE (test::Canvas::near (image.getPixelAt ((int) pressed.getX() + 1, (int) pressed.getBottom() - 2),
                                      juce::Colour (0xff6242df), 3));
}
