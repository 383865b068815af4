#pragma once

#include "engine/oscillators/PinkNoise.h"

/** The voice's noise source: pink noise, a band-pass around the oscillator pitch (double-precision
    state-variable filter) and two one-pole high-pass stages, with its level. A plain state record: the
    voice runs the filters over these fields per sample; the waveform view draws from pinkNoise. */
struct OscillatorStage
{
    /** Rate (at least 16000 Hz) for the filters; clears the band-pass states. */
    void prepare (float rate) noexcept;

    double s1 = 0.0, s2 = 0.0;   // band-pass states
    double piOverRate = 3.141592653589793 / 44100.0;
    double limit = 22040.0;   // highest band-pass centre, Hz
    double highPassGain = 1.0, highPassCoef = 0.0;   // (1 - a, a) of the two high-pass stages
    double u1 = 0.0, u2 = 0.0;   // high-pass states
    static constexpr double twoPi = 6.283185307179586;
    PinkNoise pinkNoise;
    float noiseGain = 0.0f;
    bool noiseOn = false;
    float stageRate = 48000.0f;
    float inverseStageRate = 1.0f / 48000.0f;
    double q = 0.4;
    bool noiseAfterFilters = false;
};

/** Puts every field of stage back to its starting value (the noise seed included) and returns it. */
OscillatorStage* initOscillatorStage (OscillatorStage* stage) noexcept;
