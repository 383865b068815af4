#include "engine/oscillators/PitchRatioTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const float* sharedTable()
{
    static std::vector<float> table (pitchRatioTableSize);
    static const float* built = buildPitchRatioTable (table.data());
    return built;
}
}

TEST (PitchRatioTable, EndPointsAreFourOctavesEachWay)
{
    const float* t = sharedTable();
    EXPECT_NEAR (t[0], 1.0f / 16.0f, 1.0e-6f);
    // The semitone is held as a float (a hair sharp), which puts +48 a quarter of a cent-hundredth high.
    EXPECT_NEAR (t[pitchRatioTableSize - 1], 16.0f, 5.0e-5f);
    EXPECT_EQ (t[4800], 1.0f);
}

TEST (PitchRatioTable, LookupGivesEqualTemperedRatios)
{
    const float* t = sharedTable();
    EXPECT_EQ (lookupPitchRatio (t, 0.0f), 1.0f);
    EXPECT_NEAR (lookupPitchRatio (t, 12.0f), 2.0f, 2.0e-6f);
    EXPECT_NEAR (lookupPitchRatio (t, -12.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (lookupPitchRatio (t, 7.0f), std::pow (2.0f, 7.0f / 12.0f), 2.0e-6f);
    // Between entries the interpolation stays within a hundredth of a cent of the true curve.
    for (float semitones : { -47.3333f, -0.005f, 3.14159f, 29.996f })
        EXPECT_NEAR (std::log2 (lookupPitchRatio (t, semitones)) * 1200.0, semitones * 100.0, 0.01) << semitones;
}

TEST (PitchRatioTable, LookupClampsToTheEndsAndNeverReadsPastThem)
{
    const float* t = sharedTable();
    EXPECT_EQ (lookupPitchRatio (t, 48.0f), t[9600]);
    EXPECT_EQ (lookupPitchRatio (t, 1000.0f), t[9600]);
    EXPECT_EQ (lookupPitchRatio (t, std::numeric_limits<float>::infinity()), t[9600]);
    EXPECT_EQ (lookupPitchRatio (t, -48.0f), t[0]);
    EXPECT_EQ (lookupPitchRatio (t, -1.0e30f), t[0]);
    EXPECT_EQ (lookupPitchRatio (t, std::numeric_limits<float>::quiet_NaN()), 1.0f);

    // A table of exactly 9601 entries in its own allocation, so a read past the end would show up under
    // the address sanitizer.
    std::vector<float> exact (pitchRatioTableSize);
    buildPitchRatioTable (exact.data());
    EXPECT_NEAR (lookupPitchRatio (exact.data(), 47.9999f), 16.0f, 1.0e-3f);
}

struct JustCase
{
    int semitones;
    float ratio;
};

class JustRatios : public ::testing::TestWithParam<JustCase>
{};

TEST_P (JustRatios, DownwardAndUpward)
{
    const auto c = GetParam();
    EXPECT_FLOAT_EQ (justRatio (c.semitones), c.ratio);
    EXPECT_FLOAT_EQ (signedJustRatio (c.semitones), c.ratio);
    EXPECT_FLOAT_EQ (signedJustRatio (-c.semitones), 1.0f / c.ratio);
}

INSTANTIATE_TEST_SUITE_P (Intervals, JustRatios,
                          ::testing::Values (JustCase { -12, 0.5f }, JustCase { -11, 0.53333336f },
                                             JustCase { -10, 0.5555556f }, JustCase { -9, 0.6f },
                                             JustCase { -8, 0.625f }, JustCase { -7, 0.6666667f },
                                             JustCase { -6, 0.7111111f }, JustCase { -5, 0.75f }, JustCase { -4, 0.8f },
                                             JustCase { -3, 5.0f / 6.0f }, JustCase { -2, 0.8888889f },
                                             JustCase { -1, 0.9375f }),
                          [] (const auto& param) { return "down" + std::to_string (-param.param.semitones); });

TEST (JustRatio, EveryIntervalButTheUnisonIsAnInterval)
{
    // A minor third has a ratio of its own; only 0 semitones is a unison.
    for (int n = -12; n <= 12; ++n)
        EXPECT_EQ (signedJustRatio (n) == 1.0f, n == 0) << n;
    for (int n : { -13, -100, 1, 5, 12, 1000 })
        EXPECT_EQ (justRatio (n), 1.0f) << n;
}
