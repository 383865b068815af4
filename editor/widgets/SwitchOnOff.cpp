#include "editor/widgets/SwitchOnOff.h"

#include "controls/TextFit.h"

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

    // The caption keeps clear of the triangle's tip, where a panel puts the caption of its first
    // knob: a longer one ("AMP") is squeezed a little, or made smaller, rather than run into it.
    constexpr float minimumScale = 0.85f;
    const juce::Rectangle<int> textArea (1, 0, juce::jmax (0, getWidth() - 1 - juce::roundToInt (0.2f * w)),
                                         getHeight());
    const auto font =
        getLookAndFeel().getPopupMenuFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.6f * h)).boldened();
    g.setFont (fontFittingWidth (font, getButtonText(), (float) textArea.getWidth(), minimumScale));
    g.setColour (juce::Colour (0xff000000));
    g.drawFittedText (getButtonText(), textArea, juce::Justification::topLeft, 1, minimumScale);
    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.drawFittedText (getButtonText(), textArea, juce::Justification::topLeft, 1, minimumScale);
}
}
