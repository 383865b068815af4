/*
 * Combines a slider from 0 to 1 with a picture of what its value means: a rising ramp below the
 * middle, a falling one above it and a flat line at the middle. A value change repaints the
 * picture and shows or hides the reset button. The layout computed in resized supplies the
 * measures for paint. The text box needs its font set again whenever the slider replaces it, which
 * a component listener takes care of.
 */
#include "controls/SliderAHD.h"

#include "controls/MolvexLookAndFeel_V1.h"

#include <cmath>

namespace tarvelo
{
using namespace juce;

SliderAHD::SliderAHD (String captionText, Font& captionFont) : caption (std::move (captionText)), font (captionFont)
{
    setPaintingIsUnclipped (true);
    slider.setSliderStyle (Slider::LinearHorizontal);
    slider.setRange (0.0, 1.0, 0.005);
    slider.setPaintingIsUnclipped (true);
    addAndMakeVisible (slider);
    addAndMakeVisible (resetButton);
    // Paired with the removal in the destructor.
    slider.addComponentListener (this);

    resetButton.onClick = [this] { slider.setValue (0.5, sendNotificationAsync); };
    slider.onValueChange = [this] {
        resetButton.setVisible (slider.getValue() != 0.5);
        repaint();
    };
}

SliderAHD::~SliderAHD() { slider.removeComponentListener (this); }

void SliderAHD::componentChildrenChanged (Component&) { applyTextBoxFont(); }

void SliderAHD::applyTextBoxFont()
{
    const auto boxFont = font.withHeight (9.0f);

    // The text box is found by type among the slider's children. A replacement arrives with the
    // look-and-feel's font, and the comparison leaves labels that already match alone.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<Label*> (child))
            if (label->getFont() != boxFont)
                label->setFont (boxFont);
}

void SliderAHD::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    margin = 0.02f * w;
    sliderArea = { 0.0f, topRatio * h - 4.0f, w, (1.0f - topRatio) * h * 0.9f };
    slider.setBounds (sliderArea.toNearestInt());

    // The style and the outline colour before the font: changing either re-creates the text box.
    const auto boxWidth = (int) sliderArea.getWidth();

    // Sets the style only when something differs, so an unchanged layout does not rebuild the text
    // box here.
    if (slider.getTextBoxPosition() != Slider::TextBoxAbove || slider.isTextBoxEditable() != true
        || slider.getTextBoxWidth() != boxWidth || slider.getTextBoxHeight() != 12)
        slider.setTextBoxStyle (Slider::TextBoxAbove, false, boxWidth, 12);

    slider.updateText();
    slider.setColour (Slider::textBoxOutlineColourId, Colour (0x00000000));
    applyTextBoxFont();

    resetButton.setBounds (getWidth() - 8, 10, 8, 8);
    resetButton.setColour (TextButton::buttonColourId, Colour (0xaaff0000));
}

void SliderAHD::paint (Graphics& g)
{
    const auto m = margin, x0 = 2.0f * m;
    const auto w = jmax (sliderArea.getWidth() - 2.0f * m, 0.0f);
    const auto h = jmax ((float) getHeight() * topRatio * 0.92f, 0.0f);
    const auto v = (float) slider.getValue();
    // Matches the slider's step, leaving the neutral branch to values around 0.5.
    constexpr float d = 0.005f;
    const Rectangle<float> area (x0, 0.0f, w, h);

    // Texts on the bare background take a grey that reads on the theme's; the word inside a ramp
    // stays dark on its light fill.
    const auto bareText = Colour (isDarkTheme (*this) ? 0xffaaaaaa : 0xff4a4a4a);
    g.setColour (bareText);
    g.setFont (font);
    g.drawText (caption, area, Justification::centredTop, true);

    String word;

    if (v <= 0.5f - d)
    {
        // The ramp reaches the top later as v grows: 0.25 gives k = 1000 and t = 0.51, so the top
        // starts at 0.515 of the width.
        const auto k = std::floor (4000.0f * v);
        const auto t = (k + 20.0f) / 2000.0f;
        Path ramp;
        ramp.startNewSubPath (x0, h);
        ramp.lineTo (x0 + t * w + d * w, 0.0f);
        ramp.lineTo (x0 + w, 0.0f);
        ramp.lineTo (x0 + w, h);
        ramp.closeSubPath();
        g.setColour (Colour (0xbbaaaaff));
        g.fillPath (ramp);
        word = "attack";
    }
    else if (v >= 0.5f + d)
    {
        // The foot of the triangle moves right with v: u is about 0.01 at 0.505, about 0.5 at 0.75
        // and about 1 at the far end.
        const auto k = std::floor (4000.0f * (v - (0.5f - d)));
        const auto u = (k - 20.0f) / 2000.0f;
        Path ramp;
        ramp.addTriangle (x0, h, x0, 0.0f, x0 + u * w, h);
        g.setColour (Colour (0xbbffaaaa));
        g.fillPath (ramp);
        word = "decay";
    }
    else
    {
        Path line;
        line.startNewSubPath (x0 + w, 0.0f);
        line.lineTo (x0, 0.0f);
        g.setColour (Colour (0xffaaffaa));
        g.strokePath (line, PathStrokeType (0.9f));
        word = "no env";
    }

    // Compares with the word set in the last branch, so the two strings must be changed together.
    g.setColour (word == "no env" ? bareText : Colour (0xff111111));
    g.drawText (word, area, Justification::centredBottom, true);

    g.setColour (Colour (0xaa111111));
    // The jmin keeps this base line within the picture when it is less than a pixel high.
    g.fillRect (x0, h - jmin (h, 1.0f), w, jmin (h, 1.0f));
}
}
