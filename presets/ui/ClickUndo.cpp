#include "presets/ui/ClickUndo.h"

#include "controls/PresetPanelLook.h"

namespace tarvelo
{
namespace
{
    constexpr float gridSize = 24.0f;
    const juce::Colour hoverTint { 0xffff0000 };
    constexpr float hoverAmount = 0.2f;

    /** One command of the undo arrow's outline: move, line, cubic curve (two control points and an
    end point) or close. */
    struct PathStep
    {
        char command;
        float points[6];
    };

    // A left-pointing chevron head at the upper left, a 1.5-unit shaft to x = 15 that turns down
    // through a half circle around (15, 12) and runs back left to a rounded end at x = 8.
    constexpr PathStep undoArrowSteps[] {
        { 'M', { 7.5303f, 3.4697f } },
        { 'C', { 7.8232f, 3.7626f, 7.8232f, 4.2374f, 7.5303f, 4.5303f } },
        { 'L', { 5.8107f, 6.25f } },
        { 'L', { 15.0f, 6.25f } },
        { 'C', { 18.176f, 6.25f, 20.75f, 8.8244f, 20.75f, 12.0f } },
        { 'C', { 20.75f, 15.176f, 18.176f, 17.75f, 15.0f, 17.75f } },
        { 'L', { 8.0f, 17.75f } },
        { 'C', { 7.5858f, 17.75f, 7.25f, 17.414f, 7.25f, 17.0f } },
        { 'C', { 7.25f, 16.586f, 7.5858f, 16.25f, 8.0f, 16.25f } },
        { 'L', { 15.0f, 16.25f } },
        { 'C', { 17.347f, 16.25f, 19.25f, 14.347f, 19.25f, 12.0f } },
        { 'C', { 19.25f, 9.6528f, 17.347f, 7.75f, 15.0f, 7.75f } },
        { 'L', { 5.8107f, 7.75f } },
        { 'L', { 7.5303f, 9.4697f } },
        { 'C', { 7.8232f, 9.7626f, 7.8232f, 10.237f, 7.5303f, 10.53f } },
        { 'C', { 7.2374f, 10.823f, 6.7626f, 10.823f, 6.4697f, 10.53f } },
        { 'L', { 3.4697f, 7.5303f } },
        { 'C', { 3.1768f, 7.2374f, 3.1768f, 6.7626f, 3.4697f, 6.4697f } },
        { 'L', { 6.4697f, 3.4697f } },
        { 'C', { 6.7626f, 3.1768f, 7.2374f, 3.1768f, 7.5303f, 3.4697f } },
        { 'Z', {} },
    };
}   // namespace

juce::Path ClickUndo::makeArrow (bool undo)
{
    // The redo arrow is the undo arrow's mirror image about x = 12.
    const auto x = [undo] (float v) { return undo ? v : gridSize - v; };
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    for (const auto& step : undoArrowSteps)
    {
        const auto* p = step.points;
        switch (step.command)
        {
            case 'M': path.startNewSubPath (x (p[0]), p[1]); break;
            case 'L': path.lineTo (x (p[0]), p[1]); break;
            case 'C': path.cubicTo (x (p[0]), p[1], x (p[2]), p[3], x (p[4]), p[5]); break;
            case 'Z': path.closeSubPath(); break;
            default: jassertfalse; break;
        }
    }
    return path;
}

ClickUndo::ClickUndo (const juce::String& name, bool undo)
    : juce::DrawableButton (name, juce::DrawableButton::ImageOnButtonBackground), isUndo (undo),
      arrowPath (makeArrow (undo))
{
    setPaintingIsUnclipped (true);
    arrowDrawable.setPath (arrowPath);
    applyArrowColour();
}

void ClickUndo::applyArrowColour()
{
    auto& lf = getLookAndFeel();
    const auto colour = lf.isColourSpecified (juce::TextButton::textColourOffId)
                            ? lf.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) 0xff)
                            : juce::Colours::black;
    arrowDrawable.setFill (colour);
    setImages (&arrowDrawable);
}

void ClickUndo::colourChanged()
{
    applyPresetPanelColours (&getLookAndFeel());
    applyArrowColour();
    repaint();
}

void ClickUndo::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    auto& lf = getLookAndFeel();
    auto face = lf.isColourSpecified (juce::TextButton::buttonColourId)
                    ? lf.findColour (juce::TextButton::buttonColourId)
                    : juce::Colours::black;
    if (shouldDrawButtonAsHighlighted)
        face = face.interpolatedWith (hoverTint, hoverAmount);
    g.setColour (face);
    g.fillRect (getLocalBounds());   // not fillAll: unclipped, that would cover the whole toolbar
    // The arrow is the button's image, a child drawn over this.
}

juce::Rectangle<float> ClickUndo::getImageBounds() const
{
    return { 0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1), (float) juce::jmax (0, getHeight() - 1) };
}
}
