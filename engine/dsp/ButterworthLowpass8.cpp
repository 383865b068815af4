#include "engine/dsp/ButterworthLowpass8.h"

#include <algorithm>
#include <cmath>

void ButterworthLowpass8::design (double cornerHz) noexcept
{
    // At the Nyquist frequency the poles reach the unit circle, and above it they leave it: a
    // corner carried over from a higher rate (or a target of exactly half the rate) must stop short.
    constexpr double highestCornerRatio = 0.49;
    if (cornerHz == designedCornerHz && inverseSampleRate == designedInverseRate)
        return;   // the eq asks every other sample, mostly for the corner it has
    designedCornerHz = cornerHz;
    designedInverseRate = inverseSampleRate;
    const double ratio = std::clamp (cornerHz * inverseSampleRate, 0.0, highestCornerRatio);
    const double w = 2.0 * 3.14159265358979323846 * ratio;
    const double c = std::cos (w), s = std::sin (w);

    for (std::size_t j = 0; j < numStages; ++j)
    {
        const double q = 1.0 / (2.0 * std::cos (((double) j + 0.5) * 3.14159265358979323846 * 0.125));
        const double alpha = s / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0[j] = b2[j] = (0.5 - 0.5 * c) / a0;
        b1[j] = (1.0 - c) / a0;
        a1[j] = -2.0 * c / a0;
        a2[j] = (1.0 - alpha) / a0;
    }
}

void ButterworthLowpass8::reset() noexcept
{
    x1 = x2 = 0.0;
    y1.fill (0.0);
    y2.fill (0.0);
}
