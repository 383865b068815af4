/*
 * Synthesises a short stretch of the sound the current settings give and draws it as a filled
 * curve. Parameter callbacks only store normalised values and raise a flag; the timer takes the
 * flag, passes the values to the oscillators and renders when something has changed. Between such
 * changes the modulation envelope can trigger renders that alter the shape alone. Painting uses
 * the path and sweep position left by the last render. Apart from the atomics this state has no
 * locking, so applying, rendering and painting must share one thread.
 */
#include "editor/views/WaveView.h"

#include "engine/dsp/DspMaths.h"
#include "engine/params/SharedConstants.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    constexpr int cyclesShown = 6;
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Warp sweep: its time in ms over this range, its speed from 1 (slowest) to maxSweepSpeed.
    constexpr float sweepShortestMs = 10.0f, sweepLongestMs = 5000.0f, sweepSkew = 0.6f;
    constexpr float maxSweepSpeed = 20.0f;

    constexpr float dwpmKneeBase = 0.2f, dwpmKneeScale = 0.69f, dwpmPulseShare = 0.45f;
    constexpr float dwpmHarmonicsPerPitch = 8.0f;
    constexpr float dwpmLargestAmount = 0.98f;
    constexpr float widthScale = 0.98f;
    constexpr float envelopeScale = 0.98f, envelopeShapeLimit = 0.9f;
    constexpr float envelopeDeadZone = 0.001f;   // of "Env Har" round its centre, and of envelope moves

    constexpr double subCornerHz = 4500.0, subRateDivisor = 1800.0, lowestRenderRate = 16000.0;

    constexpr float outputGain = 0.84f;
    constexpr float curveHeightShare = 0.48f;
    constexpr float fillAlpha = 0.4f, strokeAlphaGain = 2.0f;
    const juce::Colour sweepColour { 0xffaa0000 }, fadeColour { 0x11aaaaaa };

    /** The soft clip at the output: 1.2 y (27 + y^2) / (27 + 9 y^2). */
    float softClip (float y) noexcept { return 1.2f * y * (27.0f + y * y) / (27.0f + 9.0f * y * y); }

    /** sin (2 pi q) for q in -0.5..0.5, as a polynomial. */
    double subSine (double q) noexcept
    {
        // The sine's Taylor series up to the ninth power. The error is largest at the ends of the
        // range: q = 0.5 gives about 0.007 instead of 0, so callers wrap q first.
        const auto q2 = q * q;
        return q
               * (6.283185307179586
                  + q2
                        * (-41.3417024638529
                           + q2 * (81.60524927607574 + q2 * (-76.7058865226681 + q2 * 42.05869088802769))));
    }

    // Wraps a phase in cycles into -0.5 up to, but not including, 0.5: 0.75 becomes -0.25, and 0.5
    // becomes -0.5.
    double wrapHalf (double x) noexcept { return x - std::floor (x + 0.5); }

    juce::ColourGradient withAlphaScaled (juce::ColourGradient gradient, float factor)
    {
        for (int i = 0; i < gradient.getNumColours(); ++i)
        {
            const auto c = gradient.getColour (i);
            // Without the limit a factor above 1 could wrap the byte: alpha 200 doubled is 400,
            // which would be stored as 144.
            const auto alpha = juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * factor));
            gradient.setColour (i, c.withAlpha ((juce::uint8) alpha));
        }
        return gradient;
    }
}

WaveView::WaveView()
{
    initOscillatorStage (&stage);
    oscillator.init();
    oscillator.setSampleRate (renderSampleRate);

    dwpmShape.sampleRate = renderSampleRate;
    dwpmShape.frequency = renderFrequency;
    dwpmShape.phaseIncrement = renderFrequency / renderSampleRate;

    const auto rate = juce::jmax (lowestRenderRate, (double) renderSampleRate);
    sub.invRate = 1.0 / rate;
    sub.rateScale = rate / subRateDivisor;
    sub.smoothKeep = std::exp (-twoPi * subCornerHz / rate);
    sub.smoothIn = 1.0 - sub.smoothKeep;

    for (auto& v : values)
        v.store (0.0f);
    startTimer (timerPeriodMs);
}

WaveView::~WaveView()
{
    stopTimer();
    stopListening();
}

void WaveView::startListening (ProcessorServices& processorToUse)
{
    // Dropping the earlier registrations first keeps a second call from adding this listener
    // twice. The parameters are held as raw pointers and used again in stopListening, so they must
    // outlive the registration.
    stopListening();
    processor = &processorToUse;
    for (auto row : waveViewParameterRows)
        if (auto* parameter = processor->apvts.getParameter (parameterTable[row].id))
        {
            parameter->addListener (this);
            watched.push_back (parameter);
        }
    refresh (processor->apvts);
}

void WaveView::stopListening()
{
    for (auto* parameter : watched)
        parameter->removeListener (this);
    watched.clear();
}

void WaveView::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return;
    // The index doubles as the table row when the values are read back, so the processor's
    // parameter order must match the table. The release store after this one makes the value
    // visible to the timer's acquiring exchange.
    values[(size_t) parameterIndex].store (newValue, std::memory_order_relaxed);
    valuesChanged.store (true, std::memory_order_release);
}

void WaveView::refresh (juce::AudioProcessorValueTreeState& tree)
{
    for (auto row : waveViewParameterRows)
        if (auto* parameter = tree.getParameter (parameterTable[row].id))
            parameterValueChanged (row, parameter->getValue());
    // Cleared before the values are applied: a change arriving meanwhile raises the flag again and
    // is applied at the next tick.
    valuesChanged.store (false);
    applyParameterValues();
}

void WaveView::setCoveredFrom (bool covered, int leftEdge)
{
    // leftEdge is in the parent's coordinates. With the view at x = 100, 400 wide, and an edge at
    // 300, the covered area starts at 200 and is 202 wide, two pixels past the right border.
    const auto left = leftEdge - getX();
    coveredArea = covered ? juce::Rectangle<int> (left, 0, getWidth() - left + 2, getHeight()) : juce::Rectangle<int>();
    needsRender.store (true);
    repaint();
}

int WaveView::dwpmHarmonics() const { return roundEven (dwpmHarmonicsPerPitch * pitch); }

void WaveView::setDwpmShape (float amount, int harmonics, float shapeWidth)
{
    auto& d = dwpmShape;
    // With amount at most 0.98 the knee stays below 0.88, so the divisions by 1 - knee are sound.
    // Both multipliers are odd numbers over that span, so each cosine starts at 1 and ends the
    // cycle at -1, meeting the ramp at both ends.
    d.knee = dwpmKneeScale * amount + dwpmKneeBase;
    d.multiplier1 = (float) (2 * harmonics + 1) / (1.0f - d.knee);
    d.floorHarmonic = std::floor ((float) harmonics * shapeWidth);
    d.multiplier2 = (2.0f * d.floorHarmonic + 1.0f) / (1.0f - d.knee);
}

void WaveView::applyParameterValues()
{
    const auto v = [this] (int row) { return values[(size_t) row].load (std::memory_order_relaxed); };

    // In the order of the watched rows.
    width = widthScale * v (hr1);
    pitch = v (qt1);
    ratioMode = (float) (int) (parameterTable[md1].max * v (md1) + 0.5f);
    // The control's centre, 0.5, means no beating; the ends give -0.005 and 0.005 Hz.
    beating = 0.01f * v (oscfix) - 0.005f;
    pulseMix = v (pl1);
    warpMix = v (wr1);
    warpBegin = v (wr2);
    warpTime = v (wr3);
    volume = v (volume1);
    dwpm = v (oscchoice) > 0.0f;
    noiseOn = v (ss1) > 0.0f;
    noiseLevel = v (sv1);
    // Maps 0 ... 1 to -1 ... 1, so the sign gives the envelope's direction and the centre switches
    // it off.
    envHarmonics = 2.0f * v (env2harmonics) - 1.0f;
    dryGain = v (drymix);
    subGain = v (submix);
    subFeedback = v (substrain) > 0.0f ? 0.995f : 0.1f;
    subOctaveUp = v (sub8a) > 0.0f;

    level = juce::jmax (dryGain, volume);

    // The render always adds the noise to the oscillator's output.
    stage.noiseOn = noiseOn;
    stage.noiseGain = noiseLevel;

    // Mode and ratio control are set before setShape, which derives the warp ratio from them.
    oscillator.setSyncSum (noiseOn);   // the noise switch drives this flag in the voice too
    oscillator.setMode ((int) (ratioMode + 0.5f));
    oscillator.setRatioControl (juce::jlimit (0.0f, 1.0f, pitch));
    oscillator.setShape (width, pulseMix, false);   // then the warp ratio for the mode and ratio control
    oscillator.setBeatingHz (beating);
    oscillator.setBaseFrequency (renderFrequency);

    setDwpmShape (dwpmPulseShare * pulseMix, dwpmHarmonics(), width);

    needsRender.store (true);
}

void WaveView::renderWave()
{
    const auto w = getWidth();
    if (w < 1)
        return;
    const auto h = (float) getHeight();

    const auto samplesPerPixel = renderSampleRate / renderFrequency * (float) cyclesShown / (float) w;

    // The warp sweep runs from warpBegin to warpMix, the faster the shorter "Warp Time" is.
    const auto sweepMs = juce::NormalisableRange<float> (sweepShortestMs, sweepLongestMs, 0.0f, sweepSkew)
                             .convertFrom0to1 (juce::jlimit (0.0f, 1.0f, warpTime));
    // Position of the sweep time on a logarithmic scale. A "Warp Time" of 0.5 gives about 1582 ms,
    // e = 0.81 and a speed of 4.5, so the sweep is over after some 22 % of the buffer.
    const auto e = juce::jlimit (0.001f, 0.999f,
                                 (std::log (sweepMs) - std::log (sweepShortestMs))
                                     / (std::log (sweepLongestMs) - std::log (sweepShortestMs)));
    const auto speed = (1.0f - e) * (maxSweepSpeed - 1.0f) + 1.0f;
    const auto last = (float) (renderLength - 1);

    // Each render starts from the same phases and empty filters, so the curve does not slide
    // sideways from one render to the next.
    oscillator.resetPhases();
    dwpmShape.phase = 0.0f;
    sub.phase = sub.lastOutput = sub.smoothed = 0.0;
    const auto lp1 = oscillator.getOutputLowpass1(), lp2 = oscillator.getOutputLowpass2();
    float lp1State = 0.0f, lp2State = 0.0f;
    const auto subIncrement = (double) renderFrequency * (subOctaveUp ? 0.5 : 0.25) * sub.invRate;
    // The rate cancels out, leaving 1 minus the sub's frequency / 1800: at 90 Hz that is 0.95.
    const auto subDamping = juce::jmax (0.0, 1.0 - subIncrement * sub.rateScale);
    const auto subAmplitude = juce::jlimit (0.1, 1.0, subDamping);

    for (int n = 0; n < renderLength; ++n)
    {
        const auto m = juce::jmin ((float) n / last * speed, 1.0f);
        const auto warp = (1.0f - m) * warpBegin + m * warpMix;
        const auto foldAmount = 2.0f * warp;
        oscillator.setWarpAmount (foldAmount);

        float u;
        if (dwpm)
        {
            auto& d = dwpmShape;
            if (d.phase <= d.knee)
            {
                u = 2.0f * d.phase / d.knee - 1.0f;
            }
            else
            {
                const auto x = pi * (d.phase - d.knee);
                u = (std::cos (d.multiplier2 * x) + std::cos (d.multiplier1 * x)) / 2.0f;
            }
            d.phase += d.phaseIncrement;
            if (d.phase >= 1.0f)
                d.phase -= 1.0f;
            // Here the level comes before the fold and so affects how deeply the wave folds; in
            // the other branch it only scales the filtered output.
            u *= level;
            if (warp > 0.001f)
                u = warpFold (u, foldAmount);
        }
        else
        {
            lp1State = lp1.keepWeight * lp1State + lp1.inputWeight * oscillator.renderSample();
            lp2State = lp2.keepWeight * lp2State + lp2.inputWeight * lp1State;
            u = lp2State * level;
        }

        sub.phase = wrapHalf (sub.phase + subIncrement);
        // The sub's last output, damped and smoothed, is fed back as a phase offset in radians,
        // hence the division by two pi below.
        const auto target = subDamping * subFeedback * sub.lastOutput;
        sub.smoothed = (sub.smoothed - target) * sub.smoothKeep + target;
        const auto q = wrapHalf (sub.smoothed / twoPi + sub.phase);
        sub.lastOutput = subAmplitude * subSine (q);
        const auto subSample = (float) (sub.lastOutput * subGain);

        if (stage.noiseOn)
            u += (float) stage.pinkNoise.getNextSample() * stage.noiseGain;

        samples[(size_t) n] = softClip ((u + subSample) * outputGain);
    }

    // Normalised round its mean; silence stays a flat line.
    float sum = 0.0f;
    for (auto s : samples)
        sum += s;
    const auto mean = sum / (float) renderLength;
    float peak = 0.0f;
    for (auto s : samples)
        peak = juce::jmax (peak, std::abs (s - mean));
    // The largest deviation becomes 1, so overall loudness does not show as height; levels only
    // alter the balance of the parts and the clipping.
    const auto gain = peak > 1.0e-5f ? 1.0f / peak : 1.0f;
    for (auto& s : samples)
        s = (s - mean) * gain;

    wavePath.clear();
    wavePath.startNewSubPath (0.0f, h / 2.0f);
    for (int i = 0; i < w; ++i)
    {
        // If the cycles shown need more samples than were rendered, the last sample is held to the
        // right edge.
        const auto sampleIndex = juce::jmin ((int) ((float) i * samplesPerPixel) + 1, renderLength - 1);
        wavePath.lineTo ((float) i, h / 2.0f - curveHeightShare * h * samples[(size_t) sampleIndex]);
    }
    wavePath.lineTo ((float) w, h / 2.0f);

    const auto sweepEndSamples = last / speed;
    // The share of the visible width at which the sweep ends: 500 samples of 1000 shown give 0.5.
    // paint places a gradient stop there.
    sweepEnd = juce::jlimit (0.001f, 0.999f, sweepEndSamples / (samplesPerPixel * (float) w));
}

void WaveView::timerCallback()
{
    if (valuesChanged.exchange (false, std::memory_order_acquire))
        applyParameterValues();

    // needsRender stays set while hidden, so the first visible tick draws the latest values.
    if (! isVisible())
        return;

    if (needsRender.exchange (false))
    {
        renderWave();
        repaint();
        return;
    }

    if (std::abs (envHarmonics) <= envelopeDeadZone || processor == nullptr)
        return;

    const auto e = processor->modEnvelopeValue.load (std::memory_order_relaxed) * envelopeScale;
    // lastEnvelope is left alone on small moves, so a slow drift adds up until it is worth a
    // render.
    if (std::abs (e - lastEnvelope) < envelopeDeadZone)
        return;
    lastEnvelope = e;

    // Only the shape follows the envelope; the next change of a value renders it plain again.
    if (dwpm)
    {
        // A negative depth starts from 1 and falls as the envelope rises: with e = 0.5, a depth of
        // 0.6 gives 0.3 and -0.6 gives 0.7.
        const auto d = envHarmonics > envelopeDeadZone ? envHarmonics * e : envHarmonics * e + 1.0f;
        const auto pulseShare = dwpmPulseShare * pulseMix;
        setDwpmShape (juce::jlimit (0.0f, dwpmLargestAmount, (1.0f - pulseShare) * d + pulseShare), dwpmHarmonics(),
                      width);
    }
    else
    {
        // The member width is not changed, so the envelope's offset never accumulates.
        oscillator.setShape (juce::jlimit (0.0f, envelopeShapeLimit, width + envHarmonics * e), pulseMix, false);
    }
    renderWave();
    repaint();
    needsRender.store (false);
}

void WaveView::paint (juce::Graphics& g)
{
    if (! coveredArea.isEmpty())
        g.excludeClipRegion (coveredArea);

    const auto base = findColour (juce::Label::textColourId);
    // Equal warp ends give no red; a difference of 0.25 with the sweep ending at 0.44 gives 0.6.
    const auto redness = juce::jlimit (0.0f, 1.0f, std::sqrt (std::abs (warpMix - warpBegin) * (1.0f + sweepEnd)));
    juce::ColourGradient gradient (base.interpolatedWith (sweepColour, redness), 0.0f, 0.0f, fadeColour,
                                   (float) getWidth(), 0.0f, false);
    gradient.addColour ((double) sweepEnd, base);

    const auto fill = withAlphaScaled (gradient, fillAlpha);
    g.setGradientFill (fill);
    g.fillPath (wavePath);

    // The fill's alpha is scaled again, so an opaque stop is filled at 102 and stroked at 204.
    g.setGradientFill (withAlphaScaled (fill, strokeAlphaGain));
    g.strokePath (wavePath, juce::PathStrokeType (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
}
