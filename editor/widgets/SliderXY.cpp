/*
 * Turns presses, drags and arrow keys on a pad into a pixel position and two values from 0 to 1,
 * and draws the pad with its thumb. A press opens the host gestures, timer ticks and the release
 * send the values, and the release closes the gestures. With no drag in progress the timer works
 * the other way and places the thumb from the parameters. Sending goes through the gesture
 * pointers set at the press, not through the public targets.
 */
#include "editor/widgets/SliderXY.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    constexpr float marginShare = 0.1f;   // thumb size as a share of the width
    constexpr float glowStart = 0.01f, glowRise = 1.6f, glowFall = 0.5f;
    constexpr int verticalKeySteps = 5, horizontalKeySteps = 24;

    /** Each of red, green and blue moved towards white: 255 - (255 - c) / (1 + amount), truncated.
            Divided, where Colour::brighter multiplies by the reciprocal: for some of the glow's
            values the two differ by one step. */
    juce::Colour brightened (juce::Colour c, float amount)
    {
        // Amount 0 leaves a channel as it is. With amount 1, a channel of 100 becomes 255 - 155 /
        // 2 = 177.5, cut to 177.
        const auto lift = [amount] (juce::uint8 v) {
            return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + amount));
        };
        return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
    }
}

const juce::Rectangle<int> SliderXY::defaultBounds { 600, 23, 161, 161 };

SliderXY::SliderXY()
{
    startTimer (timerPeriodMs);
    setInterceptsMouseClicks (true, false);
    setAlwaysOnTop (true);
    setOpaque (true);
    // Fills the colours at once instead of waiting for a look-and-feel change; until then they are
    // JUCE's default, transparent black.
    lookAndFeelChanged();
}

SliderXY::~SliderXY()
{
    stopTimer();
    // Matches a begun gesture with its end when the pad is destroyed in mid-drag. The parameters
    // must still exist at this point.
    endGestures();
}

void SliderXY::setDefaultBounds()
{
    setBounds (defaultBounds);
    // At the default width of 161 the thumb is 16.1 pixels and its half 8.05, so the thumb's
    // centre can travel from 8.05 to 152.95.
    margin = marginShare * (float) getWidth();
    halfMargin = margin / 2.0f;
    repaint();
}

void SliderXY::lookAndFeelChanged()
{
    // Full alpha, because the pad is declared opaque and paint fills it with this colour.
    backgroundColour = findColour (juce::Slider::trackColourId).darker (0.4f).withAlpha ((juce::uint8) 255);
    lineColour = findColour (juce::Slider::textBoxTextColourId).withAlpha (1.0f);
    thumbOutlineColour = findColour (juce::Slider::rotarySliderFillColourId).withAlpha (1.0f);
    thumbColour = findColour (juce::Slider::thumbColourId).withAlpha (1.0f);
    glow = 0.0f;
    repaint();
}

void SliderXY::updateThumbBounds (float x, float y)
{
    // jlimit needs its lower limit not to exceed the upper one. The jmax keeps that true on a pad
    // smaller than the thumb, whose centre then stays at halfMargin.
    x = juce::jlimit (halfMargin, juce::jmax (halfMargin, (float) getWidth() - halfMargin), x);
    y = juce::jlimit (halfMargin, juce::jmax (halfMargin, (float) getHeight() - halfMargin), y);
    thumbBounds = { x - halfMargin, y - halfMargin, margin, margin };
}

void SliderXY::setPoint (juce::Point<float> p)
{
    updateThumbBounds (p.x, p.y);
    const auto w = (float) getWidth() - margin, h = (float) getHeight() - margin;
    if (w > 0.0f && h > 0.0f)
    {
        // The values span the thumb's travel, not the whole pad: with 161 pixels, x = 80.5 gives
        // 72.45 / 144.9 = 0.5, and a press in the outer 8.05 pixels gives exactly 0 or 1.
        valueX = juce::jlimit (0.0f, 1.0f, (p.x - halfMargin) / w);
        valueY = juce::jlimit (0.0f, 1.0f, 1.0f - (p.y - halfMargin) / h);
        repaint();
    }
}

void SliderXY::mouseDown (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    point = e.getPosition().toFloat();
    setPoint (point);
    // The pulse grows by multiplication, so it has to start above 0.
    glow = glowStart;
    repaint (thumbBounds.toNearestInt());

    // One gesture per parameter for the whole drag, so a host records one change, not one
    // per tick.
    endGestures();
    // Both targets are needed: with either one null no gesture opens, and sendValues then sends
    // nothing for this drag.
    if (parameterX != nullptr && parameterY != nullptr)
    {
        gestureX = parameterX;
        gestureX->beginChangeGesture();
        if (parameterY != parameterX)   // one target on both axes: one gesture
        {
            gestureY = parameterY;
            gestureY->beginChangeGesture();
        }
    }
}

void SliderXY::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mouseWasDraggedSinceMouseDown())
        return;
    point = e.position;
    setPoint (point);
}

void SliderXY::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    glow = 0.0f;
    repaint (thumbBounds.toNearestInt());

    // The position the user let go at is the drag's last value, even when no tick came
    // between the press and the release.
    sendValues();
    endGestures();
}

void SliderXY::sendValues()
{
    if (gestureX == nullptr)
        return;
    // When one parameter serves both axes it receives valueX first and valueY second, so it ends
    // on the vertical value.
    gestureX->setValueNotifyingHost (valueX);
    (gestureY != nullptr ? gestureY : gestureX)->setValueNotifyingHost (valueY);
}

// Clearing the pointers makes a repeated call do nothing, which lets mouseDown call it first to
// close a gesture whose release never arrived.
void SliderXY::endGestures()
{
    if (gestureX != nullptr)
        gestureX->endChangeGesture();
    if (gestureY != nullptr)
        gestureY->endChangeGesture();
    gestureX = gestureY = nullptr;
}

bool SliderXY::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const auto verticalStep = ((float) getHeight() - margin) / (float) verticalKeySteps;
    const auto horizontalStep = ((float) getWidth() - margin) / (float) horizontalKeySteps;
    auto p = point;
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::upKey)
        p.y -= verticalStep;
    else if (code == juce::KeyPress::downKey)
        p.y += verticalStep;
    else if (code == juce::KeyPress::leftKey)
        p.x -= horizontalStep;
    else if (code == juce::KeyPress::rightKey)
        p.x += horizontalStep;
    else
        return false;

    // Limited before it is stored, because setPoint limits the thumb but not point; otherwise
    // presses against an edge would add up and need as many presses back.
    p.x = juce::jlimit (halfMargin, juce::jmax (halfMargin, (float) getWidth() - halfMargin), p.x);
    p.y = juce::jlimit (halfMargin, juce::jmax (halfMargin, (float) getHeight() - halfMargin), p.y);
    point = p;
    setPoint (point);
    return true;
}

bool SliderXY::isBeingDragged() const
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            if (auto* under = source.getComponentUnderMouse())
                if (under == this || isParentOf (under))
                    return true;
    return false;
}

void SliderXY::timerCallback()
{
    if (isBeingDragged())
    {
        sendValues();
        thumbColour = findColour (juce::Slider::thumbColourId);

        if (! glowFalling)
        {
            // From 0.01 the glow passes 1 after ten ticks (about 1.10), then halves for seven
            // ticks to about 0.0086 and rises again.
            if (glow < 1.0f)
                glow *= glowRise;
            if (glow >= 1.0f)
                glowFalling = true;
        }
        else
        {
            if (glow >= glowStart)
                glow *= glowFall;
            if (glow < glowStart)
                glowFalling = false;
        }
        // Leaves before the code below, which would pull the thumb back to the parameters while
        // the user holds it.
        return;
    }

    if (! isShowing() || parameterX == nullptr || parameterY == nullptr)
        return;

    // The inverse of setPoint: a value of 0.5 on a 161 pixel pad gives 144.9 * 0.5 + 8.05 = 80.5.
    const auto x = ((float) getWidth() - margin) * parameterX->getValue() + halfMargin;
    const auto y = ((float) getHeight() - margin) * (1.0f - parameterY->getValue()) + halfMargin;
    const auto shown = thumbBounds;
    updateThumbBounds (x, y);
    if (thumbBounds != shown)
        repaint();
}

void SliderXY::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (backgroundColour);
    g.fillRect (0.0f, 0.0f, w, h);

    g.setColour (lineColour);
    const float dashes[] = { 4.0f, 2.0f };
    g.drawDashedLine ({ 0.0f, 0.0f, w, h }, dashes, 2, 1.0f);
    g.drawDashedLine ({ 0.0f, h, w, 0.0f }, dashes, 2, 1.0f);

    // Circles positioned by the width on both axes, as the pad is square.
    const auto d = 0.4f * w;
    for (auto centre : { juce::Point<float> (0.25f * w, 0.75f * w),
                         { 0.75f * w, 0.75f * w },
                         { 0.25f * w, 0.25f * w },
                         { 0.75f * w, 0.25f * w } })
        g.drawEllipse (centre.x - d / 2.0f, centre.y - d / 2.0f, d, d, 0.5f);
    // For a width of 161, r is about 56.9, so the insets are about 14.2 and 55.8 and the two
    // ellipses about 132.5 and 49.4 across.
    const auto r = std::sqrt (2.0f * w * w) * 0.25f;
    const auto whole = juce::Rectangle<float> (0.0f, 0.0f, w, h);
    for (auto inset : { r / 4.0f, 0.98f * r })
    {
        const auto ellipse = whole.reduced (inset);
        g.drawEllipse (ellipse.getX(), ellipse.getY(), juce::jmax (0.0f, ellipse.getWidth()),
                       juce::jmax (0.0f, ellipse.getHeight()), 0.5f);
    }

    g.setColour (juce::Colour (0xff111111));
    g.drawRect (whole, 1.0f);

    g.setColour (brightened (thumbColour, glow));
    g.fillRect (thumbBounds);
    g.setColour (thumbOutlineColour);
    g.drawRect (thumbBounds.reduced (2.0f), 2.0f);
}
}
