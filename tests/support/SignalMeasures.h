#pragma once

#include <cmath>
#include <complex>
#include <algorithm>
#include <vector>

namespace test
{
/** The complex amplitude of one frequency in a signal (a single DFT bin, any frequency). */
inline std::complex<double> toneAmplitude (const std::vector<float>& signal, double hz, double sampleRate)
{
    std::complex<double> sum;
    const double w = 2.0 * M_PI * hz / sampleRate;
    for (size_t n = 0; n < signal.size(); ++n)
        sum += (double) signal[n] * std::polar (1.0, -w * (double) n);
    return sum * (2.0 / (double) signal.size());
}

/** Gain of a per-sample process at one frequency: a unit sine is run through it, the first settleSamples
    are dropped, and the output's amplitude at that frequency is measured over a whole number of periods. */
template <typename Process>
double gainAt (Process&& process, double hz, double sampleRate, int settleSamples = 20000)
{
    const int periods = (int) std::ceil (hz * 0.5); // about half a second of signal
    const int length = (int) std::round (periods * sampleRate / hz);
    std::vector<float> out;
    out.reserve ((size_t) length);
    for (int n = 0; n < settleSamples + length; ++n)
    {
        const float y = process ((float) std::sin (2.0 * M_PI * hz * n / sampleRate));
        if (n >= settleSamples)
            out.push_back (y);
    }
    // Phase reference is the input sine starting at settleSamples; only the magnitude is used.
    return std::abs (toneAmplitude (out, hz, sampleRate));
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
        if (r[(size_t) lag] >= 0.9 * best && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
        {
            const double a = r[(size_t) lag - 1], b = r[(size_t) lag], c = r[(size_t) lag + 1];
            const double denominator = a - 2.0 * b + c;
            const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
            return sampleRate / (lag + shift);
        }
    }
    return 0.0;
}

/** Largest absolute value, or infinity when any value is not finite. */
inline double peakOrInfinity (const std::vector<float>& signal)
{
    double peak = 0.0;
    for (float v : signal)
    {
        if (! std::isfinite (v))
            return INFINITY;
        peak = std::max (peak, (double) std::abs (v));
    }
    return peak;
}
}
