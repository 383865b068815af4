/*
 * Pairs a slider with a line of text that this component paints itself, in the slider's own
 * text-box colour, inside topArea.
 */
#include "controls/CustomHorizontalSlider.h"

#include "controls/SliderBlend2.h"

namespace tarvelo
{
using namespace juce;

CustomHorizontalSlider::CustomHorizontalSlider (String captionText) : caption (std::move (captionText))
{
    fontHeight = 12.0f;
    // Settled once here: paint later fills caption, so an emptiness test there would hold only the
    // first time.
    showsValue = caption.isEmpty();
    slider.setSliderStyle (Slider::LinearHorizontal);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    slider.setPaintingIsUnclipped (true);
    // The text lies outside the slider, so a new value must repaint the whole component.
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);
}

CustomHorizontalSlider::~CustomHorizontalSlider() = default;

void CustomHorizontalSlider::resized() { layOutCaptionedSlider (*this, slider, topRatio, topArea, sliderArea); }

void CustomHorizontalSlider::paint (Graphics& g)
{
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    auto textArea = topArea.toNearestInt();

    if (showsValue)
    {
        caption = String (slider.getValue()) + " ms";
        textArea = textArea.reduced (2);
    }

    g.setFont (getLookAndFeel().getPopupMenuFont().withHeight (jlimit (0.1f, 10000.0f, fontHeight)));
    g.drawFittedText (caption, textArea, Justification::centred, 1);
}
}
