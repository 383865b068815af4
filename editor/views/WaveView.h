#pragma once

#include "editor/ProcessorServices.h"
#include "engine/oscillators/CzOscillator.h"
#include "engine/oscillators/OscillatorStage.h"
#include "engine/params/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace tarvelo
{
/** The strip across the top of the editor that shows what the oscillator section sounds like:
        six cycles of the oscillator's output, rendered offline from the seventeen oscillator,
        noise and sub-oscillator parameters with the engine's own oscillator code, normalised and
        drawn as a filled, stroked curve. While "Env Har" is off its centre the curve follows the
        processor's global modulation envelope.

        The oscillator, oscillator stage and wave records are the view's own: nothing the voices
        use is touched. Parameter changes may arrive on any thread and only store a value; the
        16 ms timer does the rest on the message thread. */
class WaveView : public juce::Component, public juce::AudioProcessorParameter::Listener, public juce::Timer
{
public:
    WaveView();
    ~WaveView() override;

    /** Keeps the processor, listens to the seventeen watched parameters and takes their values
            at once (refresh). Message thread. */
    void startListening (ProcessorServices& processor);
    /** Stops listening to the watched parameters; also done by the destructor. */
    void stopListening();

    /** Takes the current values of the watched parameters of tree and applies them at once. */
    void refresh (juce::AudioProcessorValueTreeState& tree);

    /** While covered, nothing is painted from leftEdge (in the parent's coordinates) to the right
            end; the editor passes the left edge of the phase-distortion panel. */
    void setCoveredFrom (bool covered, int leftEdge);

    void paint (juce::Graphics&) override;
    /** Any thread: stores the value for the timer. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void timerCallback() override;

    /** The waveform of the last render, in the view's coordinates. */
    const juce::Path& getWavePath() const noexcept { return wavePath; }
    /** The part of the view left unpainted (see setCoveredFrom); empty while nothing covers it. */
    juce::Rectangle<int> getCoveredArea() const noexcept { return coveredArea; }
    /** The view draws the "DWPM" wave. */
    bool showsDwpm() const noexcept { return dwpm; }
    /** The DWPM wave's harmonic floor, of which the editor shows a figure. */
    float getDwpmFloorHarmonic() const noexcept { return dwpmShape.floorHarmonic; }

    /** The "DWPM" wave: a linear rise for the first knee of each cycle, then the mean of two
            cosines whose multipliers set how many harmonics the rest carries. */
    struct DwpmShape
    {
        float sampleRate = 44100.0f, frequency = 440.0f;
        float knee = 0.2f, multiplier1 = 1.0f, multiplier2 = 1.0f, floorHarmonic = 0.0f;
        float phase = 0.0f, phaseIncrement = 0.0f;
    };

    /** The sine sub-oscillator with its feedback, in double precision. */
    struct SubOscillator
    {
        double phase = 0.0, lastOutput = 0.0;
        double invRate = 1.0 / 44100.0, rateScale = 44100.0 / 1800.0;
        double smoothed = 0.0, smoothKeep = 0.0, smoothIn = 1.0;
    };

    static constexpr int timerPeriodMs = 16;
    static constexpr int renderLength = 4096;

private:
    // The watched values, mapped from the parameters (see applyParameterValues). -1: not read yet.
    float beating = 0.0f, pitch = -1.0f, width = -1.0f, envHarmonics = 0.0f, ratioMode = -1.0f, pulseMix = 0.0f,
          warpMix = -1.0f, warpBegin = -1.0f, warpTime = -1.0f, volume = 0.0f, dryGain = 0.0f;
    float level = 0.0f;   // the main oscillator's output gain: the larger of dryGain and volume
    bool noiseOn = false;
    float noiseLevel = 0.0f, subGain = 0.0f, subFeedback = 0.0f;
    bool subOctaveUp = false, dwpm = false;

    OscillatorStage stage;
    CzOscillator oscillator;
    DwpmShape dwpmShape;
    SubOscillator sub;

    const float renderSampleRate = 44100.0f;
    const float renderFrequency = 100.0f;
    float lastEnvelope = 0.0f;
    std::atomic<bool> needsRender { true };
    juce::Path wavePath;
    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<bool> valuesChanged { false };
    ProcessorServices* processor = nullptr;
    float sweepEnd = 0.5f;   // where the warp sweep of the last render ends, as a share of the width
    juce::Rectangle<int> coveredArea;

    void applyParameterValues();
    void setDwpmShape (float amount, int harmonics, float shapeWidth);
    int dwpmHarmonics() const;
    void renderWave();

    alignas (32) std::array<float, renderLength> samples {};
    std::vector<juce::AudioProcessorParameter*> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveView)
};
}
