/*
 * Sets up a row's label and slider once, then divides the row between them on every resize,
 * scaling the label's font with the height.
 */
#include "Brain/ui/TagBlendRow.h"

namespace tarvelo
{
TagBlendRow::TagBlendRow (const juce::String& tagOfRow) : tag (tagOfRow)
{
    weightSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    weightSlider.setRange (0.0, 1.0, 0.01);
    weightSlider.setValue (0.0, juce::dontSendNotification);
    weightSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 36, 16);

    label.setText (tag, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setTooltip ("Right-click to remove this tag");

    addAndMakeVisible (label);
    addAndMakeVisible (weightSlider);
}

void TagBlendRow::resized()
{
    const int w = getWidth(), h = getHeight();
    // A row narrower than 90 gives the label its whole width, leaving the slider 0 rather than a
    // negative width; a row of 300 splits into 90 and 210.
    const int labelW = juce::jmin (w, labelWidth);

    const auto fontHeight = fontShareOfHeight * (float) h;
    if (label.getFont().getHeight() != fontHeight)
        label.setFont (label.getFont().withHeight (fontHeight));

    label.setBounds (0, 0, labelW, h);
    weightSlider.setBounds (labelW, 0, w - labelW, h);
}
}
