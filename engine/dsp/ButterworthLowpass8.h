#pragma once

#include <array>
#include <cstddef>

/*  Eighth-order Butterworth low-pass: four cascaded biquads in direct form I, in double precision.

    The cascade shares its histories: each later stage's input history is the previous stage's
    output history, so ten state values carry the whole filter. A new cascade passes the signal
    unchanged until it is first designed.
*/
class ButterworthLowpass8
{
public:
    /** Sets the rate the corner is designed against; states are left alone. */
    void setSampleRate (double sampleRate) noexcept { inverseSampleRate = 1.0 / sampleRate; }

    /** Designs the cascade at cornerHz. Corners at or above the Nyquist frequency are held just
        below it, where the cascade is still stable. The corner and rate it was last designed for
        are not designed again. */
    void design (double cornerHz) noexcept;

    /** Clears the ten states; coefficients stay. */
    void reset() noexcept;

    double processSample (double x) noexcept
    {
        double in = x, in1 = x1, in2 = x2;
        for (std::size_t j = 0; j < numStages; ++j)
        {
            const double out = b0[j] * in + b1[j] * in1 + b2[j] * in2 - a1[j] * y1[j] - a2[j] * y2[j];
            in1 = y1[j];
            in2 = y2[j];
            y2[j] = y1[j];
            y1[j] = out;
            in = out;
        }
        x2 = x1;
        x1 = x;
        return in;
    }

    static constexpr std::size_t numStages = 4;

    double inverseSampleRate = 1.0 / 44100.0;
    std::array<double, numStages> a1 {}, a2 {}, b1 {}, b2 {}, b0 { 1.0, 1.0, 1.0, 1.0 };
    double x1 = 0.0, x2 = 0.0;
    std::array<double, numStages> y1 {}, y2 {};

private:
    double designedCornerHz = -1.0, designedInverseRate = 0.0;
};
