#pragma once

#include <algorithm>
#include <cmath>

/*  A gentle brightening filter: a double real pole at -p, unit gain at half the sample rate and
    (1 - p)^2 / (1 + p)^2 at 0 Hz (about -3.5 dB for a 5.9 kHz design at 44.1 kHz). In double precision.
*/
class TwoPoleHighpass
{
public:
    void setSampleRate (double sampleRate) noexcept { inverseSampleRate = 1.0 / sampleRate; }

    void design (double frequencyHz) noexcept
    {
        const double fn = std::clamp (frequencyHz * inverseSampleRate, 0.0, 0.5);
        const double p = std::exp (-2.0 * 3.14159265358979323846 * (0.5 - fn));
        c0 = p * p + 1.0 - 2.0 * p;
        c1 = 2.0 * p;
        c2 = p * p;
    }

    void reset() noexcept { y1 = y2 = 0.0; }

    double processSample (double x) noexcept
    {
        const double y = c0 * x - c1 * y1 - c2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    double inverseSampleRate = 1.0 / 44100.0;
    double c0 = 1.0, c1 = 0.0, c2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
};
