/*
 * Sets the noise filters' rate-dependent constants; the centre limit stays 10 Hz below half the
 * rate, for example 23990 Hz at 48 kHz.
 */
#include "engine/oscillators/OscillatorStage.h"

#include <juce_core/juce_core.h>

void OscillatorStage::prepare (float rate) noexcept
{
    stageRate = juce::jmax (16000.0f, rate);
    inverseStageRate = 1.0f / stageRate;
    piOverRate = juce::MathConstants<double>::pi / (double) stageRate;
    s1 = s2 = 0.0;
    limit = (double) stageRate * 0.5 - 10.0;
}

OscillatorStage* initOscillatorStage (OscillatorStage* stage) noexcept
{
    *stage = OscillatorStage {};
    return stage;
}
