// The slider operations of MolvexLookAndFeel_V1: linear, bar and rotary drawing, thumb size,
// text-box layout and the increment/decrement buttons.

#include "controls/MolvexLookAndFeel_V1.h"

namespace tarvelo
{
using namespace juce;

namespace
{
    // False for the vertical, rotary and button styles alike, so getSliderThumbRadius measures the
    // width for all of them.
    bool isHorizontalStyle (Slider::SliderStyle style)
    {
        return style == Slider::LinearHorizontal || style == Slider::LinearBar || style == Slider::TwoValueHorizontal
               || style == Slider::ThreeValueHorizontal;
    }

    // Both comparisons are strict: -1..1 counts as bipolar, 0..1 does not. Only the non-bar part
    // of drawLinearSlider asks this; bars apply a test of their own.
    bool isBipolar (const Slider& slider) { return slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0; }
}

// Half the slider's size across its track, rounded down and capped at 6: a horizontal slider 9
// pixels high gives 4, one 20 high gives 6. getSliderLayout indents the track by this radius and
// drawLinearSlider sizes the thumb from it, so a change here moves both.
int MolvexLookAndFeel_V1::getSliderThumbRadius (Slider& slider)
{
    const auto across = isHorizontalStyle (slider.getSliderStyle()) ? slider.getHeight() : slider.getWidth();
    return jmin (6, (int) (0.5f * (float) across));
}

// Places the text box first, then gives the track what the box leaves over. With NoTextBox,
// textBoxBounds stays empty and nothing is cut from the track.
Slider::SliderLayout MolvexLookAndFeel_V1::getSliderLayout (Slider& slider)
{
    // The framework's layout, leaving the track less room to spare: 15 pixels beside a text
    // box on the left or right (not 30), 8 above or below (not 15).
    int minXSpace = 0, minYSpace = 0;
    const auto textBoxPos = slider.getTextBoxPosition();

    if (textBoxPos == Slider::TextBoxLeft || textBoxPos == Slider::TextBoxRight)
        minXSpace = 15;
    else
        minYSpace = 8;

    const auto localBounds = slider.getLocalBounds();
    // The box gives way before the track does: with a box at the left asking for 90 in a slider
    // 100 wide, it gets 85 and the track keeps 15. The outer jmax stops a slider narrower than the
    // reserve from producing a negative size.
    const auto textBoxWidth = jmax (0, jmin (slider.getTextBoxWidth(), localBounds.getWidth() - minXSpace));
    const auto textBoxHeight = jmax (0, jmin (slider.getTextBoxHeight(), localBounds.getHeight() - minYSpace));

    Slider::SliderLayout layout;

    if (textBoxPos != Slider::NoTextBox)
    {
        // A bar shows its value over itself, so the text box covers the whole component and the
        // requested box size is ignored.
        if (slider.isBar())
        {
            layout.textBoxBounds = localBounds;
        }
        else
        {
            layout.textBoxBounds.setWidth (textBoxWidth);
            layout.textBoxBounds.setHeight (textBoxHeight);

            // A box above or below is centred across the width: 60 wide in a slider of 100 starts
            // at x = 20. The same idea centres a side box vertically in the next chain.
            if (textBoxPos == Slider::TextBoxLeft)
                layout.textBoxBounds.setX (0);
            else if (textBoxPos == Slider::TextBoxRight)
                layout.textBoxBounds.setX (localBounds.getWidth() - textBoxWidth);
            else
                layout.textBoxBounds.setX ((localBounds.getWidth() - textBoxWidth) / 2);

            if (textBoxPos == Slider::TextBoxAbove)
                layout.textBoxBounds.setY (0);
            else if (textBoxPos == Slider::TextBoxBelow)
                layout.textBoxBounds.setY (localBounds.getHeight() - textBoxHeight);
            else
                layout.textBoxBounds.setY ((localBounds.getHeight() - textBoxHeight) / 2);
        }
    }

    layout.sliderBounds = localBounds;

    if (slider.isBar())
    {
        // Leaves a one-pixel margin around the bar inside the component.
        layout.sliderBounds.reduce (1, 1);
    }
    else
    {
        // Uses the clamped box sizes from above, not the requested ones, so the track and the box
        // meet without overlapping.
        if (textBoxPos == Slider::TextBoxLeft)
            layout.sliderBounds.removeFromLeft (textBoxWidth);
        else if (textBoxPos == Slider::TextBoxRight)
            layout.sliderBounds.removeFromRight (textBoxWidth);
        else if (textBoxPos == Slider::TextBoxAbove)
            layout.sliderBounds.removeFromTop (textBoxHeight);
        else if (textBoxPos == Slider::TextBoxBelow)
            layout.sliderBounds.removeFromBottom (textBoxHeight);

        // The thumb is centred on the value position, so the track must end one radius short at
        // both ends or the thumb would be clipped at minimum and maximum. Rotary sliders are
        // neither horizontal nor vertical and keep their full area.
        const auto thumbIndent = getSliderThumbRadius (slider);

        if (slider.isHorizontal())
            layout.sliderBounds.reduce (thumbIndent, 0);
        else if (slider.isVertical())
            layout.sliderBounds.reduce (0, thumbIndent);
    }

    return layout;
}

// Returns a new button that the caller must own and delete.
Button* MolvexLookAndFeel_V1::createSliderButton (Slider&, bool isIncrement)
{
    // The labels are UTF-8 bytes outside ASCII, so they need CharPointer_UTF8; a juce::String
    // built from a plain char pointer expects ASCII.
    auto* button = new TextButton (CharPointer_UTF8 (isIncrement ? "\xc2\xbb" : "\xc2\xab"), {});

    // A new button has no parent and so resolves to the default look-and-feel. It is tied to this
    // one only when that differs, and must then be gone or detached before this object is
    // destroyed.
    if (&button->getLookAndFeel() != this)
        button->setLookAndFeel (this);

    // Colours set on the button itself override the look-and-feel's, so a later
    // applyColourScheme() does not reach a button that already exists.
    button->setColour (TextButton::buttonColourId, currentScheme.getColour (2));
    button->setColour (TextButton::textColourOffId, currentScheme.getColour (7));
    return button;
}

Label* MolvexLookAndFeel_V1::createSliderTextBox (Slider& slider)
{
    auto* label = LookAndFeel_V2::createSliderTextBox (slider);

    if (label != nullptr && slider.isBar())
    {
        // On a bar the text lies over the fill, so its colour is forced fully opaque. It is stored
        // in the label and, like the button colours, does not follow a later scheme change.
        label->setColour (Label::textColourId, currentScheme.getColour (9).withAlpha ((uint8) 255));
        label->repaint();
    }

    return label;
}

//==============================================================================
void MolvexLookAndFeel_V1::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    const auto w = (float) width, h = (float) height;
    // The radius picks one of two drawings: above 12, which takes a shorter side of more than 28
    // pixels, the knob gets face, arc, pointer and cap; at or below it, a plain disc with a line.
    const auto r = jmin (w / 2.0f, h / 2.0f) - 2.0f;
    const auto cx = (float) x + w / 2.0f, cy = (float) y + h / 2.0f;
    // sliderPos is a proportion from 0 to 1 here, and angles are radians clockwise from twelve
    // o'clock, so 0.5 points midway between the two end angles.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto enabled = slider.isEnabled();
    const auto hover = enabled && slider.isMouseOverOrDragging();
    const auto activeAlpha = (uint8) (hover ? 255 : 230);

    // A faint dark ring under every knob; its colour stays for the face picture's opacity.
    const auto u = 0.089f * w;
    Path shadowRing;
    shadowRing.addEllipse ((float) x + u, (float) y + u, w - 2.0f * u, h - 2.0f * u);
    const auto ringShadow = Colours::black.withAlpha ((uint8) 230);
    DropShadow (ringShadow, 1, {}).drawForPath (g, shadowRing);
    // drawImage multiplies the picture by the current colour's alpha, so this call must stay ahead
    // of the face drawing; 230 of 255 gives about 90 % opacity.
    g.setColour (ringShadow);

    if (r > 12.0f)
    {
        if (themeImage.isValid())
        {
            // Confines the resampling quality to the picture; the saved state still carries the
            // colour set above.
            Graphics::ScopedSaveState state (g);
            g.setImageResamplingQuality (Graphics::highResamplingQuality);
            g.drawImage (themeImage,
                         { (float) x + u + 1.0f, (float) y + u + 1.0f, jmax (0.0f, w - 2.0f * u - 2.0f),
                           jmax (0.0f, h - 2.0f * u - 2.0f) },
                         RectanglePlacement::stretchToFit);
        }

        g.setColour (enabled ? slider.findColour (Slider::rotarySliderFillColourId).withAlpha (activeAlpha)
                             : Colour (0x80808080));
        Path valueArc;
        // The last argument is the inner radius as a proportion of the outer, which turns the pie
        // slice into a thin ring: at r = 18 the arc is 1.8 pixels thick.
        valueArc.addPieSegment (cx - r, cy - r, 2.0f * r, 2.0f * r, rotaryStartAngle, angle, 0.9f);
        g.fillPath (valueArc);

        Path pointer;
        // Built around the origin pointing to negative x, with its tip at 0.99 r. The transform
        // below adds a quarter turn (1.5708 is about half of pi), so that angle 0 points straight
        // up, and only then moves it to the knob's centre.
        pointer.addArrow ({ 0.2f * r, 0.0f, -r * 0.9f * 1.1f, 0.0f }, 0.05f * w, 0.06f * w, 0.06f * w);
        // The hub must stay larger than the cap painted over it: for a 40 pixel square knob the
        // hub radius is 10 and the cap's 8.76, leaving a rim of about 1.2 pixels.
        const auto hubRadius = 0.2f * r + 0.16f * w;
        pointer.addEllipse (-hubRadius, -hubRadius, 2.0f * hubRadius, 2.0f * hubRadius);
        pointer.applyTransform (AffineTransform::rotation (angle + 1.5708f).translated (cx, cy));

        if (enabled)
        {
            // The shadow goes down before the pointer's fill, which would otherwise be darkened by
            // it. Disabled knobs get none.
            DropShadow (Colours::black, 4, {}).drawForPath (g, pointer);
            g.setColour (slider.findColour (Slider::thumbColourId).withAlpha (activeAlpha));
        }
        else
        {
            g.setColour (Colour (0x80808080));
        }

        g.fillPath (pointer);

        // Painted last so that it hides the pointer's tail and the middle of the hub.
        const auto capRadius = 0.219f * w;
        g.setColour (slider.findColour (Slider::backgroundColourId));
        g.fillEllipse (cx - capRadius, cy - capRadius, 2.0f * capRadius, 2.0f * capRadius);
    }
    else
    {
        g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId).brighter (0.5f));
        g.fillEllipse ((float) x + 1.0f, (float) y + 1.0f, jmax (0.0f, w - 2.0f), jmax (0.0f, h - 2.0f));

        Path line;
        // Already points up from the centre, so it is turned by the bare angle, without the
        // quarter turn the large knob's pointer needs. The segment is an outline with thickness,
        // hence fillPath rather than a stroke.
        line.addLineSegment ({ cx, cy, cx, cy - r }, 0.2f * r);
        g.setColour (enabled ? slider.findColour (Slider::thumbColourId).withAlpha (activeAlpha).darker (0.9f)
                             : Colour (0xff808080));
        g.fillPath (line, AffineTransform::rotation (angle, cx, cy));
    }
}

//==============================================================================
void MolvexLookAndFeel_V1::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float minSliderPos, float maxSliderPos, Slider::SliderStyle style,
                                             Slider& slider)
{
    // Bars are finished in the first block, which returns; the rest serves the plain, two-value
    // and three-value styles. All three slider positions are pixel coordinates, not the proportion
    // drawRotarySlider receives.
    const auto fx = (float) x, fy = (float) y, w = (float) width, h = (float) height;
    const auto enabled = slider.isEnabled();

    if (slider.isBar())
    {
        // The area inside the outline, held at zero or more for tiny bars; L below divides by B
        // only when it is positive.
        const auto B = jmax (0.0f, w - 2.0f), C = jmax (0.0f, h - 2.0f);
        // The value position pulled 2 pixels in from each end, so the marker stays inside.
        const auto L = B > 0.0f ? 1.0f + sliderPos * (B - 4.0f) / B : 1.0f;

        g.setColour (slider.findColour (Slider::backgroundColourId));
        g.fillRect (fx + 1.0f, fy + 1.0f, B, C);
        g.setColour (slider.findColour (Slider::rotarySliderFillColourId));
        g.drawRoundedRectangle (fx, fy, B + 2.0f, C + 2.0f, 1.0f, 1.0f);

        const auto markerColour = enabled ? slider.findColour (Slider::thumbColourId) : Colour (0x80808080);
        // Stays current for the value fill in both branches, so the marker colour may be set only
        // after that fill.
        g.setColour (slider.findColour (Slider::trackColourId));

        // The shape decides the direction, not the style: a square bar takes the vertical branch.
        if (width > height)
        {
            // A minimum strictly between -10 and 0 makes the bar fill from its middle; a range of
            // -24..24 fills from the left edge.
            const auto bipolar = slider.getMinimum() > -10.0 && slider.getMinimum() < 0.0;
            Rectangle<float> fill;

            if (! bipolar)
            {
                fill = { fx, fy + 0.5f, L - fx, h - 1.0f };
            }
            else
            {
                // K is the value position rescaled so that the middle is 0. With w = 102, B is 100
                // and M is 49: L = 76.5 gives K = 0.5 and a fill 22.5 wide running right from the
                // middle; L = 25.5 gives K = -0.5 and a fill 23.5 wide that starts at the value
                // and ends near the middle.
                const auto K = 2.0f * L / w - 1.0f;
                const auto M = jmax (0.0f, B - w / 2.0f);

                if (K > 0.0f)
                    fill = { fx + w / 2.0f, fy + 1.0f, jmax (0.0f, M - (1.0f - K) * w / 2.0f - 1.0f), C };
                else
                    fill = { fx + (K + 1.0f) * w / 2.0f, fy + 1.0f, jmax (0.0f, M - (K + 1.0f) * w / 2.0f), C };
            }

            g.fillRect (fill);

            // Keeps the number clear of the fill by moving it to the right half for low positions
            // and the left half for high ones. The cast yields null when the first child is no
            // label or there are no children, and the step is skipped.
            if (auto* textBox = dynamic_cast<Label*> (slider.getChildComponent (0)))
                textBox->setJustificationType (sliderPos <= w / 2.0f ? Justification::centredRight
                                                                     : Justification::centredLeft);

            // The marker sits at the fill's moving end, which is its left edge when a bipolar
            // value lies below the middle and its right edge otherwise.
            const auto markerX = (bipolar && L <= w / 2.0f) ? fill.getX() : fill.getRight() - 1.0f;
            g.setColour (markerColour);
            g.fillRoundedRectangle (markerX, 1.0f, 4.0f, h, 1.2f);
        }
        else
        {
            // Vertical bar: filled from the value position down to the inner bottom edge.
            const auto bottom = fy + 1.0f + C;
            // y grows downwards, so a higher value has a smaller sliderPos and a taller fill.
            const auto top = jlimit (fy + 1.0f, bottom, sliderPos);
            g.fillRect (fx + 0.5f, top, w - 1.0f, bottom - top);

            auto t = sliderPos - 3.0f;
            auto markerHeight = 6.0f;

            // Near the bottom the marker is shortened instead of moved: with bottom at 50 and
            // sliderPos at 48 it starts at 45 and is 5 high instead of 6. At the top, the jmax
            // below shifts it down instead.
            if (t + markerHeight > bottom)
            {
                t = jmin (t, bottom);
                markerHeight = bottom - t;
            }

            t = jmax (t, fy + 1.0f);
            g.setColour (markerColour);
            g.fillRoundedRectangle (fx + 1.4f, t, w - 1.0f, markerHeight, 1.2f);
        }

        return;
    }

    const auto horizontal = slider.isHorizontal();
    // At most 2 pixels, less when the slider is under 8 across: 6 pixels give 1.5.
    const auto trackWidth = jmin (2.0f, 0.25f * (horizontal ? h : w));
    // The track runs from the minimum end, left or bottom, to the maximum end; a single-value
    // slider reuses startPoint as the start of its value line.
    const Point<float> startPoint (horizontal ? fx : fx + w * 0.5f, horizontal ? fy + h * 0.5f : fy + h);
    const Point<float> endPoint (horizontal ? fx + w : startPoint.x, horizontal ? startPoint.y : fy);

    Path track;
    track.startNewSubPath (startPoint);
    track.lineTo (endPoint);

    const auto background = slider.findColour (Slider::backgroundColourId);
    g.setColour (background.darker (0.9f));
    g.strokePath (track, { 1.5f * trackWidth, PathStrokeType::curved, PathStrokeType::square });
    g.setColour (background.brighter (0.1f));
    // A straight line's bounds have no thickness, so expanding them by 2 gives a frame 4 pixels
    // across around the track.
    g.drawRect (track.getBounds().expanded (2.0f), 0.4f);

    const auto isTwoVal = style == Slider::TwoValueVertical || style == Slider::TwoValueHorizontal;
    const auto isThreeVal = style == Slider::ThreeValueVertical || style == Slider::ThreeValueHorizontal;
    Point<float> minPoint, maxPoint, thumbPoint;

    if (isTwoVal || isThreeVal)
    {
        minPoint = { horizontal ? minSliderPos : w * 0.5f, horizontal ? h * 0.5f : minSliderPos };

        if (isThreeVal)
            thumbPoint = { horizontal ? sliderPos : w * 0.5f, horizontal ? h * 0.5f : sliderPos };

        maxPoint = { horizontal ? maxSliderPos : w * 0.5f, horizontal ? h * 0.5f : maxSliderPos };
    }
    else
    {
        // For a single value, maxPoint is the current value and also the centre of the thumb.
        minPoint = startPoint;
        maxPoint = { horizontal ? sliderPos : fx + w * 0.5f, horizontal ? fy + h * 0.5f : sliderPos };
    }

    // A bipolar horizontal slider draws its value from zero (the framework passes the
    // position of value 0 as both min and max positions of a single-value slider).
    auto lineStart = minPoint;

    if (isBipolar (slider) && width > height)
        lineStart = { (minSliderPos + maxSliderPos) / 2.0f, maxPoint.y };

    Path valueTrack;
    valueTrack.startNewSubPath (lineStart);
    // A three-value slider is coloured from its minimum to the current value only, not up to its
    // maximum.
    valueTrack.lineTo (isThreeVal ? thumbPoint : maxPoint);
    g.setColour (slider.findColour (Slider::trackColourId).withSaturation (0.5f));
    g.strokePath (valueTrack, { trackWidth, PathStrokeType::curved, PathStrokeType::square });

    const auto thumbColour = slider.findColour (Slider::thumbColourId);

    // Two-value sliders have no thumb, just the two marks drawn further down.
    if (! isTwoVal)
    {
        const auto d = (float) (2 * getSliderThumbRadius (slider));
        const auto centre = isThreeVal ? thumbPoint : maxPoint;
        // Narrower along the track than across it: radius 6 gives d = 12 and a horizontal thumb
        // 8.4 wide and 12 high.
        const auto thumb = Rectangle<float> (horizontal ? 0.7f * d : d, horizontal ? d : 0.7f * d).withCentre (centre);

        Path thumbPath;
        thumbPath.addRoundedRectangle (thumb, 0.9f);
        // Shadow, body, outline and centre line are painted in this order, each over the one
        // before.
        DropShadow (Colours::black.withAlpha ((uint8) 230), 4, { 1, 1 }).drawForPath (g, thumbPath);

        g.setColour (thumbColour.darker (0.5f));
        g.fillPath (thumbPath);
        g.setColour (Colour (0xff111111));
        g.strokePath (thumbPath, PathStrokeType (0.5f));

        g.setColour (thumbColour);

        // The bright line through the thumb's centre, across the track, shows the exact value
        // position.
        if (horizontal)
            g.drawLine (thumb.getCentreX(), thumb.getY(), thumb.getCentreX(), thumb.getBottom(), 2.0f);
        else
            g.drawLine (thumb.getX(), thumb.getCentreY(), thumb.getRight(), thumb.getCentreY(), 2.0f);
    }

    if (isTwoVal || isThreeVal)
    {
        const auto sr = jmin (trackWidth, 0.4f * (horizontal ? h : w));
        const auto size = 2.0f * trackWidth;

        if (horizontal)
        {
            // The minimum mark sits above the track pointing down and the maximum mark below it
            // pointing up; direction 4 is a full turn and so the same as 0.
            drawArrowMark (g, minSliderPos - sr, jmax (0.0f, fy + h * 0.5f - 2.0f * trackWidth), size, thumbColour, 2);
            drawArrowMark (g, maxSliderPos - trackWidth, jmin (fy + h - 2.0f * trackWidth, fy + h * 0.5f), size,
                           thumbColour, 4);
        }
        else
        {
            // Upright, the minimum mark lies left of the track pointing right and the maximum mark
            // right of it pointing left. The jmax and jmin keep the marks from leaving a narrow
            // slider sideways.
            drawArrowMark (g, jmax (0.0f, fx + w * 0.5f - 2.0f * trackWidth), minSliderPos - trackWidth, size,
                           thumbColour, 1);
            drawArrowMark (g, jmin (fx + w - 2.0f * trackWidth, fx + w * 0.5f), maxSliderPos - sr, size, thumbColour,
                           3);
        }
    }

    // Faded together with its children while disabled.
    slider.setAlpha (enabled ? 1.0f : 0.4f);
}
}
