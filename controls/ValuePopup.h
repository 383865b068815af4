#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** Prepares a slider for the shared value popup: the slider's own popup display off, the
        flags (bit 0 on drag, bit 1 on hover) and the time-out written to its properties. */
void setValuePopupDisplay (juce::Slider& slider, bool showOnDrag, bool showOnHover, int timeoutMs);

/** The slider's popup flags, 0 when it has none. Read afresh at every use. */
int getValuePopupFlags (const juce::Component&);
/** The slider's popup time-out in milliseconds, 2000 when it has none. */
int getValuePopupTimeout (const juce::Component&);

/** One bubble showing the value text of whichever slider is dragged or pointed at, placed
        above it (below it at the top edge), kept inside the parent. Its owner adds it as a
        hidden child of the component holding the sliders, then calls attachToSliders once all
        sliders exist and carry their properties; sliders made later are not attached.
        Message thread only. */
class ValuePopup : public juce::Component, public juce::Slider::Listener, public juce::Timer
{
public:
    ValuePopup();
    ~ValuePopup() override;

    /** Listens to every slider under root (depth first) that has a flags property. Calling
            it twice attaches the same sliders twice. */
    void attachToSliders (juce::Component& root);
    void detachFromSliders();

    // Mouse events of the attached sliders and their children (this is their mouse listener).
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    /** The sliders attached, in the order found (null where one is gone). */
    std::vector<juce::Slider*> getAttachedSliders() const;
    /** The slider the bubble belongs to now; null while hidden. */
    juce::Slider* getCurrentSlider() const noexcept { return currentSlider.getComponent(); }
    bool isDragging() const noexcept { return dragging; }
    const juce::Font& getFont() const noexcept { return font; }

    juce::String text;   // the value text drawn

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::Slider> slider;
        int cachedWidth = 0;   // widest value text plus margins; 0 until first shown
    };

    std::vector<Entry> entries;
    juce::Component::SafePointer<juce::Slider> currentSlider;   // null while hidden
    bool dragging = false;
    juce::Font font;

    void timerCallback() override;

    void attachBelow (juce::Component& parent);
    Entry* findEntryFor (juce::Component*);
    void showFor (Entry&);
    void hide();
    int getMaxTextWidth (juce::Slider&) const;
    juce::Colour getBubbleColour() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValuePopup)
};
}
