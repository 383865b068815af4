/*
 * Draws the rotary knobs, popup-menu rows and button captions, and styles the text boxes that
 * sliders ask for. The constructor settles on one typeface, which becomes both the default
 * sans-serif face and the text boxes' font. The drawing methods here store nothing: they work from
 * the geometry and component state handed to them. A large knob is painted in layers from back to
 * front, while a small one takes a separate, simpler route.
 */
#include "controls/MolvexLookAndFeel_V2.h"

#include "controls/EmbeddedTypefaces.h"
#include "controls/TextFit.h"

namespace tarvelo
{
using namespace juce;

MolvexLookAndFeel_V2::MolvexLookAndFeel_V2()
{
    ownTypeface = EmbeddedTypefaces::createDisplay();

    if (ownTypeface == nullptr)
        ownTypeface = getTypeface();   // the base has already fallen back to the system face

    setDefaultSansSerifTypeface (ownTypeface);
}

MolvexLookAndFeel_V2::~MolvexLookAndFeel_V2() { ownTypeface = nullptr; }

//==============================================================================
void MolvexLookAndFeel_V2::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    const auto w = (float) width, h = (float) height;
    // The largest circle that fits, less 2 pixels on each side: a 44 x 44 area gives a radius of
    // 20.
    const auto r = jmin (0.5f * w, 0.5f * h) - 2.0f;
    const auto cx = (float) x + 0.5f * w, cy = (float) y + 0.5f * h;
    // Linear between the two ends. JUCE counts these angles clockwise from twelve o'clock, which
    // both pointer shapes below rely on.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto enabled = slider.isEnabled();
    const auto hot = enabled && slider.isMouseOverOrDragging();
    const auto thumbColour = slider.findColour (Slider::thumbColourId).withLightness (hot ? 0.81f : 0.62f);

    // A 20 x 20 area gives exactly 8 and still takes this route.
    if (r <= 8.0f)
    {
        // Small knob: a ring with a pointer line, no picture.
        Path ring;
        // Built around the origin with the pointer straight up, so that one transform places ring
        // and pointer together. Stroking turns the circle at 0.8 r into a band from 0.7 r to 0.9
        // r, and shadow and fill can then treat the knob as one path.
        ring.addEllipse (-0.8f * r, -0.8f * r, 1.6f * r, 1.6f * r);
        Path knob;
        PathStrokeType (0.2f * r, PathStrokeType::mitered, PathStrokeType::butt).createStrokedPath (knob, ring);
        knob.addLineSegment ({ 0.0f, 0.0f, 0.0f, -r }, 0.2f * r);
        knob.applyTransform (AffineTransform::rotation (angle).translated (cx, cy));

        if (enabled)
        {
            DropShadow (Colours::black.withAlpha ((uint8) 230), 1, {}).drawForPath (g, knob);
            g.setColour (thumbColour);
        }
        else
        {
            g.setColour (Colour (0xff808080));
        }

        g.fillPath (knob);
        return;
    }

    const Rectangle<float> square (cx - r, cy - r, 2.0f * r, 2.0f * r);

    Path track;
    // 0.9 is the inner radius as a share of the outer one, so this is a thin band and not a full
    // pie. The value ring uses the same square and share and so lies exactly on the track.
    track.addPieSegment (square, rotaryStartAngle, rotaryEndAngle, 0.9f);
    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    g.fillPath (track);

    // Knobs of the two pitch-like parameters and of every range reaching below zero grow
    // their value ring from the top, to either side.
    const auto& id = slider.getComponentID();
    const auto fromTop = id.contains ("ps1") || id.contains ("pe1") || slider.getMinimum() < 0.0;
    // Two pi is the top again, one full turn on. With a sweep from 1.2 pi to 2.8 pi, a sliderPos
    // of 0.25 gives an angle of 1.6 pi, and the ring runs back from the top to the left; 0.75
    // gives 2.4 pi, to the right.
    const auto origin = fromTop ? MathConstants<float>::twoPi : rotaryStartAngle;

    Path value;
    value.addPieSegment (square, origin, angle, 0.9f);
    g.setColour (enabled ? slider.findColour (Slider::rotarySliderFillColourId).withAlpha ((uint8) (hot ? 255 : 230))
                         : Colour (0x80808080));
    g.fillPath (value);

    // The arrow is laid out pointing left. At 44 x 44, inner is at x = 4 and tip at -19.8; the
    // shaft starts 14.08 along that line, at -10.08. The line is 1.19 r long, so the jmin keeps
    // the start from passing the tip when the area is much wider than high.
    const Point<float> inner (0.2f * r, 0.0f), tip (-r * 0.9f * 1.1f, 0.0f);
    const auto shaftStart = Line<float> (inner, tip).getPointAlongLine (jmin (1.19f * r, 0.32f * w));

    Path pointer;
    pointer.addArrow ({ shaftStart, tip }, 0.05f * w, 0.06f * w, 0.06f * w);
    // In the same 44 x 44 example the hub's radius is 11.04, enough to cover the start of the
    // shaft.
    const auto hubRadius = 0.2f * r + 0.16f * w;
    pointer.addEllipse (-hubRadius, -hubRadius, 2.0f * hubRadius, 2.0f * hubRadius);
    // The extra quarter turn brings the left-pointing arrow to twelve o'clock at angle 0.
    pointer.applyTransform (AffineTransform::rotation (angle + 1.5708f).translated (cx, cy));

    g.setColour (Colour (enabled ? 0xff111111 : 0x88111111));
    // Stroked before the fill, which then lies over the inner half of the line.
    g.strokePath (pointer, PathStrokeType (1.1f, PathStrokeType::mitered, PathStrokeType::butt));

    if (enabled)
    {
        DropShadow (Colour (0xff000000), 14, {}).drawForPath (g, pointer);
        g.setColour (thumbColour);
    }
    else
    {
        g.setColour (Colour (0x80808080));
    }

    g.fillPath (pointer);

    // The cap goes on last and hides the middle of the hub: at 44 x 44 its radius is 10.12 against
    // 11.04, leaving a narrow rim of the hub in view.
    const auto capRadius = 0.23f * w;
    const Rectangle<float> cap (cx - capRadius, cy - capRadius, 2.0f * capRadius, 2.0f * capRadius);
    g.setColour (slider.findColour (Slider::backgroundColourId));
    g.fillEllipse (cap);
    g.setColour (Colour (0x88111111));
    g.drawEllipse (cap, 0.1f);
}

Label* MolvexLookAndFeel_V2::createSliderTextBox (Slider& slider)
{
    // The framework's own text box, not the base's bar-coloured one.
    auto* label = LookAndFeel_V2::createSliderTextBox (slider);

    if (label != nullptr)
    {
        const auto font = Font (ownTypeface).withHeight (14.0f);

        if (label->getFont() != font)
            label->setFont (font);

        // Muted on the dark theme's plain backgrounds; full strength over a bar's fill and on
        // the light theme, where the muted colour no longer reads.
        const auto bar = slider.getSliderStyle() == Slider::LinearBar
                         || slider.getSliderStyle() == Slider::LinearBarVertical;
        // Read from this look-and-feel and not from the slider, so a text colour set on a single
        // slider does not show here.
        const auto text = findColour (Slider::textBoxTextColourId);
        label->setColour (Label::textColourId, darkTheme && ! bar ? text.withAlpha ((uint8) 176) : text);
        label->repaint();
    }

    return label;
}

//==============================================================================
void MolvexLookAndFeel_V2::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator, bool isActive,
                                              bool isHighlighted, bool isTicked, bool hasSubMenu, const String& text,
                                              const String&, const Drawable* icon, const Colour* textColour)
{
    if (isSeparator)
    {
        // Reduces the row to a line one pixel high, halfway down and 5 pixels in from each side. A
        // row 100 wide and 9 high loses 4 pixels at the top and leaves a line of 90 x 1; the
        // clamps keep tiny rows from giving negative sizes.
        auto r = area.withX (area.getX() + 5).withWidth (jmax (0, area.getWidth() - 10));
        const auto height = jmax (0, r.getHeight());
        r.removeFromTop (jmin (height, roundToInt (0.5f * (float) height - 0.5f)));
        r.setHeight (jmin (1, r.getHeight()));

        g.setColour (findColour (PopupMenu::textColourId).withAlpha ((uint8) 76));
        g.fillRect (r);
        return;
    }

    // A colour given for this one item wins over the theme's.
    const auto tc = textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId);
    auto r = area.withSize (jmax (0, area.getWidth()), jmax (0, area.getHeight()));

    // Every item gets a faint frame.
    g.setColour (tc.withAlpha ((uint8) 230));
    g.drawRoundedRectangle ((float) r.getX() + 0.5f, (float) r.getY() + 0.5f, jmax (0.0f, (float) r.getWidth() - 1.0f),
                            jmax (0.0f, (float) r.getHeight() - 1.0f), 2.0f, 0.1f);

    setPopupMenuItemColours (g, r, isActive, isHighlighted, tc);

    // The side inset is a twentieth of the width, up to 5 pixels: 3 for a row 60 wide, 5 from 100
    // upwards.
    r.reduce (jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // The row's height decides the font size, whatever height the menu font came with: 21 pixels
    // give 20.
    const auto maxFontHeight = (float) r.getHeight() / 1.05f;
    font.setHeight (maxFontHeight);
    g.setFont (font);

    drawPopupMenuItemMarks (g, r, maxFontHeight, icon, isTicked, hasSubMenu);

    r.removeFromRight (3);
    g.drawFittedText (text, r, Justification::centredLeft, 1);
}

void MolvexLookAndFeel_V2::drawButtonText (Graphics& g, TextButton& button, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();

    auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.9f);

    // The same limit goes to the choice of font and to the drawing; keep the two equal, or they
    // would disagree on how far a text may be squeezed.
    constexpr float minimumScale = 0.8f;
    g.setFont (fontFittingWidth (getTextButtonFont (button, H), button.getButtonText(), (float) (W - 2), minimumScale));
    g.setColour (colour);

    // Either 0 or 1: a height of 4 rounds to 0, and a height of 20 gives 2, cut to 1.
    const auto yIndent = jmin (1, roundToInt (0.1f * (float) H));

    if (W - 2 > 0)
        g.drawFittedText (button.getButtonText(), 1, yIndent, W - 2, H - 2 * yIndent, Justification::centred, 1,
                          minimumScale);
}
}
