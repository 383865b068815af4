/*
 * Shows a single shared bubble with a slider's value text while that slider is dragged or hovered
 * over. setValuePopupDisplay() stores the choice in the slider's properties and has to run before
 * attachToSliders(), which registers only with sliders that already carry them. Drag and mouse
 * callbacks find the slider's entry and call showFor(); the timer, a mouse exit or the end of a
 * drag hides the bubble again. While the dragging flag is set, hovering and the timer cannot
 * change or hide it.
 */
#include "controls/ValuePopup.h"

#include "engine/params/SharedConstants.h"

namespace tarvelo
{
using namespace juce;

void setValuePopupDisplay (Slider& slider, bool showOnDrag, bool showOnHover, int timeoutMs)
{
    // The framework's own popup is switched off so that it doesn't appear beside this one.
    slider.setPopupDisplayEnabled (false, false, nullptr, 2000);
    // Bit 1 stands for dragging and bit 2 for hovering, so both give 3. With neither, the stored 0
    // still lets the slider be attached, but no bubble opens for it.
    slider.getProperties().set (tarvValuePopupFlags, (showOnDrag ? 1 : 0) + (showOnHover ? 2 : 0));
    slider.getProperties().set (tarvValuePopupTimeout, timeoutMs);
}

int getValuePopupFlags (const Component& c)
{
    const auto* value = c.getProperties().getVarPointer (tarvValuePopupFlags);
    return value != nullptr ? (int) *value : 0;
}

int getValuePopupTimeout (const Component& c)
{
    const auto* value = c.getProperties().getVarPointer (tarvValuePopupTimeout);
    return value != nullptr ? (int) *value : 2000;
}

//==============================================================================
ValuePopup::ValuePopup()
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setOpaque (false);
    font = Font (14.0f);
}

ValuePopup::~ValuePopup() { detachFromSliders(); }

// Entries are appended, so call detachFromSliders() before attaching the same root again.
void ValuePopup::attachToSliders (Component& root) { attachBelow (root); }

void ValuePopup::attachBelow (Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<Slider*> (child))
        {
            if (slider->getProperties().contains (tarvValuePopupFlags))
            {
                // The 0 marks the width as not yet measured; showFor() measures it on first use.
                entries.push_back ({ slider, 0 });
                slider->addListener (this);
                // Passing true also brings events from the slider's children, such as its text
                // box; findEntryFor() climbs from those to the slider.
                slider->addMouseListener (this, true);
            }
        }

        if (child != this)
            attachBelow (*child);
    }
}

std::vector<juce::Slider*> ValuePopup::getAttachedSliders() const
{
    std::vector<juce::Slider*> sliders;
    // There is one element for each entry, so a slider deleted since attaching shows up as a null
    // pointer.
    for (const auto& entry : entries)
        sliders.push_back (entry.slider.getComponent());
    return sliders;
}

void ValuePopup::detachFromSliders()
{
    stopTimer();

    for (auto& entry : entries)
    {
        if (auto* slider = entry.slider.getComponent())
        {
            slider->removeListener (this);
            slider->removeMouseListener (this);
        }
    }

    entries.clear();
    currentSlider = nullptr;
}

ValuePopup::Entry* ValuePopup::findEntryFor (Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        for (auto& entry : entries)
            if (entry.slider.getComponent() == c)
                return &entry;

    return nullptr;
}

//==============================================================================
void ValuePopup::showFor (Entry& entry)
{
    auto* slider = entry.slider.getComponent();
    auto* parent = getParentComponent();

    if (slider == nullptr || parent == nullptr || ! slider->isShowing())
        return;

    font = getLookAndFeel().getSliderPopupFont (*slider);

    // Measured after the font is set, as the width depends on it, and then kept, so the bubble
    // doesn't change size as the value moves.
    if (entry.cachedWidth == 0)
        entry.cachedWidth = getMaxTextWidth (*slider);

    const auto a = entry.cachedWidth;
    const auto d = roundToInt (font.getHeight() * 1.6f);
    const auto r = parent->getLocalArea (slider->getParentComponent(), slider->getBounds());

    // Centred above the slider with a gap of 2: for a slider at x 100, y 50 and 60 wide, a bubble
    // of 80 by 22 goes to x 90, y 26. At y 10 it would start at -14, so it moves below.
    auto x = r.getX() + r.getWidth() / 2 - a / 2;
    auto y = r.getY() - d - 2;

    if (y < 0)
        y = r.getBottom() + 2;   // no room above: below the slider

    const auto pw = parent->getWidth(), ph = parent->getHeight();
    // jmax keeps the upper limit from falling under 0 when the bubble is larger than the parent.
    x = jlimit (0, jmax (pw - a, 0), x);
    y = jlimit (0, jmax (ph - d, 0), y);
    setBounds (x, y, jmin (a, pw), jmin (d, ph));

    currentSlider = slider;
    text = slider->getTextFromValue (slider->getValue());
    setVisible (true);
    toFront (false);
    repaint();
}

void ValuePopup::hide()
{
    stopTimer();
    setVisible (false);
    currentSlider = nullptr;
    dragging = false;
}

int ValuePopup::getMaxTextWidth (Slider& slider) const
{
    const auto widthOf = [this, &slider] (double value) {
        return (int) std::ceil (font.getStringWidthFloat (slider.getTextFromValue (value)));
    };

    // Every hundredth of the travel, so skewed ranges are covered too.
    auto widest = jmax (0, widthOf (slider.getMinimum()), widthOf (slider.getMaximum()));

    for (int i = 0; i <= 100; ++i)
        widest = jmax (widest, widthOf (slider.proportionOfLengthToValue (i / 100.0)));

    // The text is drawn centred, so the widest one keeps about 9 pixels free on each side.
    return widest + 18;
}

Colour ValuePopup::getBubbleColour() const
{
    const auto c = findColour (TooltipWindow::backgroundColourId);

    if (c.isOpaque())
        return c;

    // A translucent tooltip colour is flattened onto the window background, so whatever lies under
    // the bubble doesn't show through its text.
    return findColour (ResizableWindow::backgroundColourId).withAlpha (1.0f).overlaidWith (c);
}

//==============================================================================
void ValuePopup::sliderDragStarted (Slider* slider)
{
    auto* entry = findEntryFor (slider);

    if (entry == nullptr || (getValuePopupFlags (*slider) & 1) == 0 || ! slider->isEnabled())
        return;

    // The hover before the press may have left a countdown running.
    stopTimer();
    showFor (*entry);
    dragging = true;
}

void ValuePopup::sliderValueChanged (Slider* slider)
{
    if (slider != currentSlider.getComponent() || ! isVisible())
        return;

    text = slider->getTextFromValue (slider->getValue());
    repaint();

    // A change without a drag, such as a turn of the wheel, restarts the countdown, so the bubble
    // stays until the value has rested for the whole timeout.
    if (! dragging)
        startTimer (getValuePopupTimeout (*slider));
}

void ValuePopup::sliderDragEnded (Slider* slider)
{
    if (slider == nullptr || slider != currentSlider.getComponent())
        return;

    dragging = false;

    // mouseExit() ignores the pointer leaving during a drag, so its position is checked here
    // instead.
    if ((getValuePopupFlags (*slider) & 2) != 0 && slider->isMouseOver (true))
        startTimer (getValuePopupTimeout (*slider));
    else
        hide();
}

void ValuePopup::mouseEnter (const MouseEvent& e)
{
    if (dragging)
        return;

    auto* entry = findEntryFor (e.eventComponent);

    if (entry == nullptr)
        return;

    auto* slider = entry->slider.getComponent();

    if (slider == nullptr || (getValuePopupFlags (*slider) & 2) == 0 || ! slider->isEnabled())
        return;

    if (slider != currentSlider.getComponent() || ! isVisible())
        showFor (*entry);

    startTimer (getValuePopupTimeout (*slider));
}

void ValuePopup::mouseExit (const MouseEvent& e)
{
    if (dragging)
        return;

    auto* current = currentSlider.getComponent();

    // Moving from the slider onto its own text box also sends an exit; isMouseOver (true) counts
    // children, so the bubble stays up then.
    if (current != nullptr && findEntryFor (e.eventComponent) != nullptr && ! current->isMouseOver (true))
        hide();
}

void ValuePopup::timerCallback()
{
    if (dragging)
        stopTimer();   // the bubble stays while the drag lasts
    else
        hide();
}

//==============================================================================
void ValuePopup::paint (Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto textColour = findColour (TooltipWindow::textColourId);

    g.setColour (getBubbleColour());
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
    g.setColour (textColour.withAlpha ((uint8) 0x59));
    // The half-pixel inset puts the one-pixel outline wholly inside the bounds, where it isn't cut
    // off.
    g.drawRoundedRectangle (0.5f, 0.5f, jmax (w - 1.0f, 0.0f), jmax (h - 1.0f, 0.0f), 2.0f, 1.0f);
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, getLocalBounds(), Justification::centred, false);
}
}
