#pragma once

#include <juce_core/juce_core.h>

/*  The value-to-text and text-to-value rules of the parameters whose texts are the instrument's own.
    x is the value in the parameter's own units. The functions that depend on other parameters take
    those values as arguments; the parameter layout passes the current ones. Any thread. */
namespace ParameterTexts
{
juce::String semitoneText (float x);
juce::String pulseTimeText (float x, float sampleRate);
juce::String pitchText (float x, float oscChoice, float pitchTrackMode);
juce::String beatingText (float x);
juce::String noiseEnvelopeText (float x, float deadZoneHalfWidth);
float noiseEnvelopeFromText (const juce::String& text, float deadZoneHalfWidth);
juce::String noiseHighPassText (float x);
juce::String filterModeText (float x);
juce::String resonanceText (float x);
juce::String saturationText (float x);
juce::String envelopeTimeText (float x);
juce::String sustainLevelText (float x);
juce::String tenthsText (float x);
juce::String arpRateText (float x);
juce::String lfoShapeText (float x);
juce::String lfoRateText (float x, float lfoSync);
juce::String vibratoRateText (float x);
juce::String frequencyText (float x);
juce::String delayTimeText (float x, float fxSync);
juce::String masterPitchText (float x);
float masterPitchFromText (const juce::String& text);
juce::String mixRatioText (float x);
juce::String mixDelayText (float x);
juce::String mixDecayText (float x);

/** The row of the xP ratio table that the oscillator plays for pitch value x. */
int xpRatioRow (float x);
}
