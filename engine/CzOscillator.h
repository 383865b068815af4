#pragma once

#include "engine/PitchRatioTable.h"
#include "engine/SineRotator.h"

#include <array>

/** The rational sine approximation of the oscillator, with its argument brought into -pi..pi first
    (outside that range the approximation runs away: at 3 pi it returns about -6.7). */
float rationalSine (float radians) noexcept;

/** The warp fold: amount 0..1 blends r into sin(pi r); 1..2 blends on into 2 sin(pi r^2) - 1. */
float warpFold (float r, float amount) noexcept;

/** The phase-distortion oscillator. A pitch sine (a SineRotator at the played frequency times the pitch
    sweep ratio) is windowed hard by a window signal: while the window is open the sine passes, while it is
    closed the last passed value is held, decaying. The window is either a blend of a second sine and a
    pulse (modes 0 "off" and 2 "xP") or the sign of that sine against a threshold (mode 1 "ST"); its
    frequency is fixed (mode 0), a just interval above the pitch (mode 1) or a ratio of it (mode 2). The
    output crossfades between the windowed sine and the window, is folded, then low-passed; optionally the
    whole runs at 4x and is averaged down.

    Per output sample the owner calls setBaseFrequency, then getNextSample. Nothing allocates after
    construction. Single-threaded per instance (the voice's on the audio thread, the waveform view's own
    on the message thread). */
class CzOscillator
{
public:
    enum Mode : int
    {
        fixedWindow = 0, // "off"
        justInterval = 1, // "ST"
        ratioTable = 2 // "xP"
    };

    CzOscillator() noexcept { init(); }

    /** Every member to its starting value, the sweep's pitch table built. */
    void init() noexcept;

    /** Both sines restarted at phase 0, the held value and the sweep cleared, the pulse half a sample in. */
    void resetPhases() noexcept;

    /** Output rate (at least 16 kHz); sets the internal rate (x4 when oversampling), the output low-pass
        corners and the shape smoother, then updateWarpRatio. */
    void setSampleRate (float sampleRate) noexcept;

    /** Window ratio and threshold from the mode, the ratio control and the shape. */
    void updateWarpRatio() noexcept;

    /** shape = width^2 (through its one-pole smoother when smooth), pulse mix, sine blend, then
        updateWarpRatio. */
    void setShape (float width, float pulseMix, bool smooth) noexcept;

    /** Pitch sweep from start to sustain (both 0..1, meaning -36..36 semitones). */
    void setSweepRange (float start, float sustain) noexcept;

    /** Once per output sample: advances the sweep and sets both sines' frequencies for base frequency hz. */
    void setBaseFrequency (float hz) noexcept;

    /** One sample at the internal rate, before the output low-pass. */
    float renderSample() noexcept;

    /** One output sample: one renderSample (four when oversampling) through the output low-pass; held to
        -1..1 in mode 0. */
    float getNextSample() noexcept;

    // Settings the voice changes per block or per sample. Mode and ratio control take effect at the
    // next updateWarpRatio (which setShape and setSampleRate call).
    void setMode (int newMode) noexcept { mode = newMode < 0 ? 0 : (newMode > 2 ? 2 : newMode); }
    void setRatioControl (float x) noexcept { ratioControl = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    /** Mode 0 only: the window frequency follows the key. */
    void setSyncSum (bool on) noexcept { syncSum = on; }
    /** Offset added to the window frequency, Hz. */
    void setBeatingHz (float hz) noexcept { beatingHz = hz; }
    /** Fold amount 0..2. */
    void setWarpAmount (float amount) noexcept { warpAmount = amount; }
    /** Sweep position increment per output sample. */
    void setSweepRate (float perSample) noexcept { sweepRate = perSample; }
    /** 4x oversampling; a change re-runs setSampleRate with the present rate. */
    void setOversampling (bool on) noexcept;

    float getFrequency() const noexcept { return frequency; }
    float getSweepSustainRatio() const noexcept { return sweepSustainRatio; }
    float getWarpRatio() const noexcept { return warpRatio; }
    float getThreshold() const noexcept { return threshold; }
    float getShape() const noexcept { return shape; }
    float getPulsePeriod() const noexcept { return pulsePeriod; }
    float getSampleRate() const noexcept { return rate; }
    bool isOversampling() const noexcept { return oversampling; }
    int getMode() const noexcept { return mode; }
    const float* getPitchTable() const noexcept { return pitchTable.data(); }
    const SineRotator& getWarpRotator() const noexcept { return warpRotator; }
    const SineRotator& getPitchRotator() const noexcept { return pitchRotator; }

private:
    void updateWeights() noexcept;

    SineRotator warpRotator, pitchRotator;
    float pulseMix;
    float holdDecay;
    float warpAmount;
    float frequency;
    float pulsePhase;
    float pulsePeriod;
    float warpRatio;
    float rateTimesFactor;
    float held;
    float sweepStart, sweepSustain;
    float sweepRate;
    float sweepSustainRatio;
    float sweepPosition;
    bool syncSum;
    float threshold;
    int mode;
    float beatingHz;
    bool oversampling;
    float rate;
    float shape;
    float ratioControl;
    float sineBlend;
    float lp1Gain, lp1Coef, lp1State;
    float lp2Gain, lp2Coef, lp2State;
    float shapeGain, shapeCoef, shapeSmoothed;
    float windowSineWeight, windowPulseWeight; // S((1 - sineBlend) pi/2), S(sineBlend pi/2)
    float pitchWeight, windowWeight;           // S((1 - p) pi/2), S(p pi/2), p = pulseMix held to 0..1
    int cachedRatioMode;
    float cachedRatioControl;
    std::array<float, pitchRatioTableSize> pitchTable;
};
