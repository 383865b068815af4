#include "editor/widgets/SwitchOnOff.h"

namespace tarvelo
{
SwitchOnOff::SwitchOnOff (const juce::String& name) : juce::TextButton (name)
{
    setClickingTogglesState (true);
    setPaintingIsUnclipped (true);
}

SwitchOnOff::~SwitchOnOff() = default;

void SwitchOnOff::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();
    auto c = findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    if (down)
        c = c.brighter (0.9f);
    if (highlighted)
        c = c.brighter (0.5f);

    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path triangle;
    triangle.addTriangle (0.0f, 0.0f, w, 0.0f, 0.0f, h);
    g.setColour (c);
    g.fillPath (triangle);

    g.setFont (getLookAndFeel().getPopupMenuFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.6f * h)).boldened());
    const juce::Rectangle<int> textArea (1, 0, getWidth(), getHeight());
    g.setColour (juce::Colour (0xff000000));
    g.drawText (getButtonText(), textArea, juce::Justification::topLeft, false);
    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.drawText (getButtonText(), textArea, juce::Justification::topLeft, false);
}
}
