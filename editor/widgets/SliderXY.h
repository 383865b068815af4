#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** A square pad that drives two parameters at once: across sets parameterX, up sets
        parameterY (top 1, bottom 0). While the user drags on it, it sends both values every
        40 ms, each drag one host gesture per parameter, and its thumb pulses; while left alone it
        follows the two parameters, so automation and other controls move the thumb.
        Message thread only. */
class SliderXY : public juce::Component, public juce::Timer
{
public:
    SliderXY();
    ~SliderXY() override;

    /** Places the pad at its place in the editor's layout and sizes the thumb to a tenth of it. */
    void setDefaultBounds();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The last position set by the mouse or the keys, and the thumb there, in pixels. */
    juce::Point<float> getPoint() const noexcept { return point; }
    juce::Rectangle<float> getThumbBounds() const noexcept { return thumbBounds; }
    /** The thumb's size, and half of it: the thumb's centre keeps halfMargin from the edges. */
    float getMargin() const noexcept { return margin; }
    float getHalfMargin() const noexcept { return halfMargin; }

private:
    juce::Point<float> point;   // last position set by mouse or keys, pixels
    juce::Rectangle<float> thumbBounds { 0.0f, 0.0f, 10.0f, 10.0f };
    bool glowFalling = false;
    float valueX = 0.0f, valueY = 0.0f;   // the pad's position as values 0..1
    float margin = 1.0f, halfMargin = 0.5f;   // thumb size; its centre keeps half of it from the edges
    juce::Colour backgroundColour, lineColour, thumbOutlineColour, thumbColour;
    float glow = 0.0f;   // the thumb's brightening, 0 when not dragging

public:
    // The targets, chosen by the editor; null until it sets them. Not owned. A change takes
    // effect at the next press.
    juce::AudioProcessorParameter* parameterX = nullptr;
    juce::AudioProcessorParameter* parameterY = nullptr;

    static const juce::Rectangle<int> defaultBounds;
    static constexpr int timerPeriodMs = 40;

private:
    void timerCallback() override;
    void setPoint (juce::Point<float>);
    void updateThumbBounds (float x, float y);
    bool isBeingDragged() const;
    void sendValues();
    void endGestures();

    // The parameters whose gesture the present drag began; null outside a drag (gestureY also
    // when both axes drive one parameter).
    juce::AudioProcessorParameter* gestureX = nullptr;
    juce::AudioProcessorParameter* gestureY = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderXY)
};
}
