/*
 * Holds PresetGenerator to figures worked out beforehand and to a second generator, reference,
 * that starts from the same seed and replays the expected draws. Equal next deviates at the end of
 * a test show that both drew equally often, so the number and order of nextNormal calls are pinned
 * as well as the values. The tests climb from single deviates through makeCandidate to generate,
 * which scales the blend and rates candidates with a SimilarityEngine.
 */
#include "Brain/PresetGenerator.h"
#include "TrainingEntries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvelo;
using test::entry;

namespace
{
/** Two tags, two entries each, so both have a spread of their own. */
BrainDatabase twoTags()
{
    // The arp ratings differ, so a mean that ignored them would show: position 0 gives 0.75
    // weighted but 0.7 plain.
    BrainDatabase set ({ entry ("pad", OK, { 0.2f, 0.4f, 0.6f }), entry ("pad", OK, { 0.4f, 0.4f, 0.8f }),
                         entry ("arp", Best, { 0.8f, 0.0f, 0.1f }), entry ("arp", OK, { 0.6f, 0.4f, 0.1f }) });
    return set;
}
}   // namespace

TEST (PresetGenerator, NormalDeviatesFollowThePolarMethodOnTheEngineOutputs)
{
    // Worked out by hand from std::mt19937's outputs: (x >> 8) / 2^24 as uniforms, then the polar
    // method, each pair returned first-then-kept.
    struct Case
    {
        std::uint32_t seed;
        // Even in length, so the kept second half of each pair is checked too.
        std::vector<float> expected;
    };
    for (const auto& c :
         { Case { 5489, { 0.2531606f, -0.2932187f, 0.08458919f, -0.05708487f, 0.9923276f, -1.438216f } },
           Case { 12345, { -0.3907404f, -0.78583f, -0.4786476f, 0.5288654f } } })
    {
        SCOPED_TRACE (c.seed);
        PresetGenerator generator (c.seed);
        for (float expected : c.expected)
            EXPECT_NEAR (generator.nextNormal(), expected, 2e-6f);
    }
}

TEST (PresetGenerator, NormalDeviatesHaveUnitSpread)
{
    PresetGenerator generator (7);
    double sum = 0, squares = 0;
    constexpr int n = 40000;
    for (int i = 0; i < n; ++i)
    {
        const double z = generator.nextNormal();
        ASSERT_TRUE (std::isfinite (z));
        sum += z;
        squares += z * z;
    }
    const double mean = sum / n;
    // The mean of 40000 unit normals has a standard error of 1 / sqrt (40000) = 0.005, so the
    // tolerance leaves four of them.
    EXPECT_NEAR (mean, 0.0, 0.02);
    EXPECT_NEAR (std::sqrt (squares / n - mean * mean), 1.0, 0.02);
}

TEST (PresetGenerator, WithoutRandomnessACandidateIsTheBlendOfTheTagMeans)
{
    const auto set = twoTags();
    PresetGenerator generator (1), reference (1);

    auto half = generator.makeCandidate ({ { "pad", 0.5f }, { "arp", 0.5f } }, 0.0f, 3, set);
    ASSERT_EQ (half.size(), 3u);
    // A Best entry counts three times an OK one: arp0 = (2.4 + 0.6) / 4 = 0.75, arp1 = (0 + 0.4) /
    // 4 = 0.1. The blend comes to 0.525, 0.25 and 0.4.
    const float arp0 = (3 * 0.8f + 0.6f) / 4, arp1 = 0.1f;
    EXPECT_NEAR (half[0], 0.5f * 0.3f + 0.5f * arp0, 1e-6f);
    EXPECT_NEAR (half[1], 0.5f * 0.4f + 0.5f * arp1, 1e-6f);
    EXPECT_NEAR (half[2], 0.5f * 0.7f + 0.5f * 0.1f, 1e-6f);

    auto padOnly = generator.makeCandidate ({ { "pad", 1.0f }, { "arp", 0.0f } }, 0.0f, 3, set);
    EXPECT_NEAR (padOnly[0], 0.3f, 1e-6f);
    EXPECT_NEAR (padOnly[2], 0.7f, 1e-6f);

    // A tag without entries contributes its mean of 0.5.
    auto unknown = generator.makeCandidate ({ { "pad", 0.5f }, { "none", 0.5f } }, 0.0f, 3, set);
    EXPECT_NEAR (unknown[0], 0.5f * 0.3f + 0.25f, 1e-6f);

    // One deviate was drawn per position even without randomness.
    for (int i = 0; i < 9; ++i)
        reference.nextNormal();
    // Three candidates of three positions make nine draws, whatever the tags. Nine is odd, so this
    // compares the kept half of a pair as well.
    EXPECT_EQ (generator.nextNormal(), reference.nextNormal());
}

TEST (PresetGenerator, RandomnessSpreadsByTheTagDeviationWithinRange)
{
    BrainDatabase set ({ entry ("solo", OK, { 0.5f, 0.9f }) });   // a single entry: variance 1 everywhere
    PresetGenerator generator (3), reference (3);

    int atBounds = 0;
    for (int round = 0; round < 200; ++round)
    {
        auto v = generator.makeCandidate ({ { "solo", 1.0f } }, 1.0f, 2, set);
        // With a deviation of 1 a value is deviate + mean, clamped. The reference must be asked in
        // position order, or the deviates swap.
        EXPECT_NEAR (v[0], juce::jlimit (0.0f, 1.0f, reference.nextNormal() + 0.5f), 1e-6f);
        EXPECT_NEAR (v[1], juce::jlimit (0.0f, 1.0f, reference.nextNormal() + 0.9f), 1e-6f);
        atBounds += (v[0] == 0.0f || v[0] == 1.0f) ? 1 : 0;
    }
    // Position 0 reaches a bound when its deviate is at least 0.5 from 0, in about 62 % of rounds:
    // some 123 of 200.
    EXPECT_GT (atBounds, 40);
}

TEST (PresetGenerator, TakesTheFirstGoodCandidateElseTheBestOfAll)
{
    const auto set = twoTags();
    SimilarityEngine weights;
    weights.recompute (set, 3);
    const std::map<juce::String, float> blend { { "pad", 1.0f }, { "arp", 3.0f } };
    const std::map<juce::String, float> normalised { { "pad", 0.25f }, { "arp", 0.75f } };

    {
        SCOPED_TRACE ("accepted at once");
        PresetGenerator generator (11), reference (11);
        // A quality can't fall below 0, so a threshold of -1 accepts the first candidate.
        auto result = generator.generate (blend, 0.5f, set, weights, -1.0f, 64, 5);
        EXPECT_EQ (result, reference.makeCandidate (normalised, 0.5f, 3, set));
        EXPECT_EQ (generator.nextNormal(), reference.nextNormal());   // only one candidate was drawn
    }
    {
        SCOPED_TRACE ("threshold out of reach");
        PresetGenerator generator (11), reference (11);
        auto result = generator.generate (blend, 0.5f, set, weights, 2.5f, 10, 5);

        std::vector<float> best;
        float bestQuality = -1.0f;
        for (int i = 0; i < 10; ++i)
        {
            auto c = reference.makeCandidate (normalised, 0.5f, 3, set);
            const float q = weights.findNearest (c, set, 5).quality;
            // Strictly greater, so the earliest of equals wins; starting at -1 lets even a quality
            // of 0 be taken.
            if (q > bestQuality)
            {
                bestQuality = q;
                best = c;
            }
        }
        EXPECT_EQ (result, best);
        EXPECT_EQ (generator.nextNormal(), reference.nextNormal());   // exactly 10 candidates
    }
}

TEST (PresetGenerator, RefusesWhatItCannotBlend)
{
    SimilarityEngine weights;
    auto set = twoTags();
    PresetGenerator generator (5);

    // No blend, no weight above 0, no attempts and no entries each give an empty result instead of
    // a guess.
    EXPECT_TRUE (generator.generate ({}, 0.1f, set, weights, 0.5f, 8, 5).empty());
    EXPECT_TRUE (generator.generate ({ { "pad", 0.0f }, { "arp", -1.0f } }, 0.1f, set, weights, 0.5f, 8, 5).empty());
    EXPECT_TRUE (generator.generate ({ { "pad", 1.0f } }, 0.1f, set, weights, 0.5f, 0, 5).empty());
    EXPECT_TRUE (generator.generate ({ { "pad", 1.0f } }, 0.1f, BrainDatabase(), weights, 0.5f, 8, 5).empty());

    // The first positive entry decides the length: none at all, or a shorter candidate.
    auto entries = set.getEntries();
    // The Avoid entry in front is passed over in spite of its four values; the empty OK entry
    // behind it then sets a length of 0.
    entries.insert (entries.begin(), entry ("avoid", Avoid, { 0.1f, 0.1f, 0.1f, 0.1f }));
    entries.insert (entries.begin() + 1, entry ("pad", OK, {}));
    set = BrainDatabase (entries);
    EXPECT_TRUE (generator.generate ({ { "pad", 1.0f } }, 0.1f, set, weights, 0.5f, 8, 5).empty());
    entries[1].params = { 0.3f, 0.3f };
    set = BrainDatabase (entries);
    EXPECT_EQ (generator.generate ({ { "pad", 1.0f } }, 0.1f, set, weights, -1.0f, 8, 5).size(), 2u);

    // A randomness that is no number still gives numbers.
    for (float v : generator.generate ({ { "arp", 1.0f } }, std::nanf (""), set, weights, -1.0f, 8, 5))
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
}
