/*
 * Turns one 0..1 slider position into three crossfading weights and paints them as level bars over
 * a diagram of the weight curves. A value change only asks for a repaint; paint() then reads the
 * slider and works the weights out anew, so the stored weights trail the slider until the next
 * paint. resized() has to come before paint(), since it sets the top area and bar width that the
 * drawing is measured from.
 */
#include "controls/SliderBlend2.h"

#include "controls/MolvexLookAndFeel_V2.h"

namespace tarvelo
{
using namespace juce;

// With an owner 100 high and a topRatio of 0.59, the top area covers 0 to 59 and the slider runs
// from 55 to 96: it is shifted up by 4 pixels, not made taller.
void layOutCaptionedSlider (Component& owner, Slider& slider, float topRatio, Rectangle<float>& topArea,
                            Rectangle<float>& sliderArea)
{
    const auto w = (float) owner.getWidth(), h = (float) owner.getHeight();
    topArea = { 0.0f, 0.0f, w, topRatio * h };
    sliderArea = { 0.0f, topRatio * h, w, h - topRatio * h };
    slider.setBounds (0, roundToInt (topRatio * h) - 4, roundToInt (w), roundToInt (h - topRatio * h));
}

SliderBlend2::SliderBlend2 (String captionText) : caption (std::move (captionText))
{
    slider.setSliderStyle (Slider::LinearHorizontal);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setPaintingIsUnclipped (true);
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);
}

SliderBlend2::~SliderBlend2() = default;

void SliderBlend2::resized()
{
    barWidth = 0.02f * (float) getWidth();
    layOutCaptionedSlider (*this, slider, topRatio, topArea, sliderArea);
}

void SliderBlend2::paint (Graphics& g)
{
    const auto w = topArea.getWidth(), h = topArea.getHeight();
    const auto W = (float) getWidth(), H = (float) getHeight();

    Path curves;
    curves.startNewSubPath (0.0f, 0.0f);
    curves.lineTo (w / 2.0f, h);
    curves.startNewSubPath (0.0f, h);
    curves.lineTo (w / 2.0f, 0.0f);
    curves.lineTo (w, h);
    curves.startNewSubPath (w / 2.0f, h);
    curves.lineTo (w, 0.0f);

    const auto bounds = curves.getBounds();

    // A control without width or height gives a flat path, and the scales below would divide by
    // zero.
    if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        const auto xScale = (W - 8.0f) / bounds.getWidth();
        const auto yScale = topRatio * H / bounds.getHeight();
        curves.applyTransform (AffineTransform::scale (xScale, yScale)
                                   .translated (4.0f - bounds.getX() * xScale, -bounds.getY() * yScale));
    }

    const auto dark = isDarkTheme (*this);
    g.setColour (Colour (dark ? 0xAAAAAAAAu : 0xAA111111u));
    g.strokePath (curves, PathStrokeType (0.5f, PathStrokeType::mitered, PathStrokeType::butt));

    const auto drawn = curves.getBounds();
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    g.setFont (getLookAndFeel().getPopupMenuFont());
    g.drawFittedText (caption, drawn.toNearestInt().reduced (2), Justification::centred, 1);   // reduced() stops at 0

    // Doubling the value makes each half of the travel one crossfade, with weights that add up to
    // 1: a value of 0.25 gives x = 0.5 and weights 0.5, 0.5, 0, while 0.75 gives 0, 0.5, 0.5.
    const auto x = 2.0f * (float) slider.getValue();

    if (x <= 1.0f)
    {
        leftWeight = 1.0f - x;
        middleWeight = x;
        rightWeight = 0.0f;
    }
    else
    {
        leftWeight = 0.0f;
        middleWeight = 2.0f - x;
        rightWeight = x - 1.0f;
    }

    g.setColour (slider.findColour (Slider::trackColourId, true).withAlpha (1.0f));
    const auto L = drawn.getX(), P = drawn.getWidth(), T = topArea.getHeight();
    // Bars grow upwards from T: a weight of 0.25 with T = 80 fills from 60 to 80.
    const auto bar = [&] (float left, float weight) { g.fillRect (left, (1.0f - weight) * T, barWidth, T * weight); };
    bar (L, leftWeight);
    bar (L + P / 2.0f - barWidth / 2.0f, middleWeight);
    bar (L + P - barWidth, rightWeight);
}
}
