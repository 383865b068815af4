#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <complex>
#include <vector>

/** Test signals, and measurements on rendered audio. */
namespace test
{
inline std::vector<float> sine (double hz, double sampleRate, int numSamples, float amplitude = 0.5f)
{
    std::vector<float> s ((size_t) numSamples);
    for (int k = 0; k < numSamples; ++k)
        s[(size_t) k] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * k / sampleRate);
    return s;
}

/** Seeded white noise in -amplitude..amplitude. */
inline std::vector<float> noise (int numSamples, float amplitude = 1.0f, juce::int64 seed = 1)
{
    juce::Random random (seed);
    std::vector<float> s ((size_t) numSamples);
    for (auto& x : s)
        x = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    return s;
}

/** Amplitude of the component at hz over samples [start, end): a single DFT bin, so use whole cycles. */
inline double amplitudeAt (const float* x, int start, int end, double hz, double sampleRate)
{
    std::complex<double> sum;
    for (int k = start; k < end; ++k)
        sum += (double) x[k] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz * k / sampleRate);
    return 2.0 * std::abs (sum) / (end - start);
}

/** Gain of a per-sample process at one frequency: a unit sine is run through it, the first settleSamples
    are dropped, and the output's amplitude at that frequency is measured over a whole number of periods. */
template <typename Process>
double gainAt (Process&& process, double hz, double sampleRate, int settleSamples = 20000)
{
    const int periods = (int) std::ceil (hz * 0.5);   // about half a second of signal
    const int length = (int) std::round (periods * sampleRate / hz);
    std::vector<float> out;
    out.reserve ((size_t) length);
    for (int n = 0; n < settleSamples + length; ++n)
    {
        const float y = process ((float) std::sin (2.0 * M_PI * hz * n / sampleRate));
        if (n >= settleSamples)
            out.push_back (y);
    }
    return amplitudeAt (out.data(), 0, length, hz, sampleRate);
}

inline double decibels (double gain) { return 20.0 * std::log10 (gain); }

/** Fundamental frequency by normalised autocorrelation: the shortest lag whose correlation comes within
    10 % of the best one, refined by a parabola. Phase-distortion waveforms cross zero several times a cycle,
    so zero crossings would lie. */
inline double fundamentalHz (const std::vector<float>& signal, double sampleRate, double minHz = 20.0,
                             double maxHz = 5000.0)
{
    const int n = (int) signal.size();
    const int maxLag = std::min (n / 2, (int) (sampleRate / minHz) + 1);
    const int minLag = std::max (2, (int) (sampleRate / maxHz));
    const int window = n - maxLag - 1;

    double mean = 0.0;
    for (float v : signal)
        mean += v;
    mean /= n;

    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < window; ++i)
        {
            const double a = signal[(size_t) i] - mean, b = signal[(size_t) (i + lag)] - mean;
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        r[(size_t) lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
    }

    double best = -1.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        if (r[(size_t) lag] >= 0.9 * best && r[(size_t) lag] >= r[(size_t) lag - 1]
            && r[(size_t) lag] >= r[(size_t) lag + 1])
        {
            const double a = r[(size_t) lag - 1], b = r[(size_t) lag], c = r[(size_t) lag + 1];
            const double denominator = a - 2.0 * b + c;
            const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
            return sampleRate / (lag + shift);
        }
    }
    return 0.0;
}

/** Frequency of a pure sine from its first and last upward zero crossings (linearly interpolated):
    exact to a few parts per million over a long signal. */
inline double sineFrequencyHz (const std::vector<float>& signal, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + signal[i - 1] / (double) (signal[i - 1] - signal[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Largest absolute value over [from, to), or infinity when any value there is not finite. */
inline double peakOrInfinity (const std::vector<float>& signal, size_t from = 0, size_t to = SIZE_MAX)
{
    double peak = 0.0;
    for (size_t i = from; i < std::min (to, signal.size()); ++i)
    {
        if (! std::isfinite (signal[i]))
            return INFINITY;
        peak = std::max (peak, (double) std::abs (signal[i]));
    }
    return peak;
}

inline bool allFinite (const std::vector<float>& signal)
{
    for (float v : signal)
        if (! std::isfinite (v))
            return false;
    return true;
}

/** The part of a signal between two times. */
inline std::vector<float> slice (const std::vector<float>& s, double fs, double from, double to)
{
    const auto a = (size_t) std::clamp<double> (from * fs, 0.0, (double) s.size());
    const auto b = (size_t) std::clamp<double> (to * fs, (double) a, (double) s.size());
    return { s.begin() + (long) a, s.begin() + (long) b };
}

inline double rms (const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s)
        sum += (double) v * v;
    return s.empty() ? 0.0 : std::sqrt (sum / (double) s.size());
}

/** Power spectrum (squared magnitudes, bins 0..size/2) of x zero-padded to 2^order samples. */
inline std::vector<double> powerSpectrum (const float* x, int numSamples, int order)
{
    const int size = 1 << order;
    std::vector<float> data (2 * (size_t) size, 0.0f);
    std::copy (x, x + juce::jmin (numSamples, size), data.begin());
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (data.data(), true);
    std::vector<double> power ((size_t) size / 2 + 1);
    for (size_t bin = 0; bin < power.size(); ++bin)
        power[bin] = (double) data[bin] * data[bin];
    return power;
}

/** Sum of a power spectrum over the bins in [loHz, hiHz). */
inline double bandEnergy (const std::vector<double>& power, double sampleRate, double loHz, double hiHz)
{
    const double binHz = sampleRate / (2.0 * (double) (power.size() - 1));
    double e = 0.0;
    for (size_t bin = 1; bin < power.size(); ++bin)
        if (bin * binHz >= loHz && bin * binHz < hiHz)
            e += power[bin];
    return e;
}

/** Runs a stereo signal through unit.process in blocks; returns the processed buffer. */
template <typename Unit>
juce::AudioBuffer<float> render (Unit& unit, const std::vector<float>& left, const std::vector<float>& right,
                                 int blockSize)
{
    const int total = (int) left.size();
    juce::AudioBuffer<float> out (2, total), block (2, blockSize);
    for (int done = 0; done < total; done += blockSize)
    {
        const int n = juce::jmin (blockSize, total - done);
        block.setSize (2, n, false, false, true);
        block.copyFrom (0, 0, left.data() + done, n);
        block.copyFrom (1, 0, right.data() + done, n);
        unit.process (block);
        out.copyFrom (0, done, block, 0, 0, n);
        out.copyFrom (1, done, block, 1, 0, n);
    }
    return out;
}

/** True when every sample is finite and within ±limit; names the first offender. */
inline ::testing::AssertionResult finiteAndWithin (const juce::AudioBuffer<float>& b, float limit)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int k = 0; k < b.getNumSamples(); ++k)
        {
            const float x = b.getSample (ch, k);
            if (! std::isfinite (x) || std::abs (x) > limit)
                return ::testing::AssertionFailure() << "sample " << k << " of channel " << ch << " is " << x;
        }
    return ::testing::AssertionSuccess();
}
}
