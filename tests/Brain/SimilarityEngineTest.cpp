/*
 * Pins the three steps by which SimilarityEngine rates a sound. recompute turns the differences
 * between and within tags into one weight per parameter, getDistance applies those weights, and
 * findNearest averages the ratings of the k nearest entries by inverse distance. An engine that
 * hasn't been recomputed counts each weight as 1, so the findNearest tests leave that step out and
 * work with plain distances.
 */
#include "Brain/SimilarityEngine.h"
#include "TrainingEntries.h"

#include <gtest/gtest.h>

using namespace tarvelo;
using test::entry;

TEST (SimilarityEngine, FewerThanTwoTagsGivePlainEuclideanDistance)
{
    BrainDatabase set ({ entry ("pad", Best, { 0.0f, 0.0f, 0.3f }), entry ("pad", OK, { 1.0f, 1.0f, 0.6f }),
                         entry ("arp", Avoid, { 0.5f, 0.5f, 0.5f }) });   // Avoid tags are not known tags
    SimilarityEngine engine;
    EXPECT_FLOAT_EQ (engine.getWeight (0), 1.0f);   // empty before the first recompute

    engine.recompute (set, 3);
    ASSERT_EQ (engine.getWeights().size(), 3u);
    for (float w : engine.getWeights())
        EXPECT_FLOAT_EQ (w, 1.0f);

    // sqrt (0.09 + 0.16) = 0.5; the 0.9 has no partner and is left out.
    EXPECT_FLOAT_EQ (engine.getDistance ({ 0.0f, 0.0f }, { 0.3f, 0.4f, 0.9f }), 0.5f);   // over the shorter length
    EXPECT_FLOAT_EQ (engine.getDistance ({}, { 0.3f }), 0.0f);
    EXPECT_FLOAT_EQ (engine.getWeight (-1), 1.0f);
    EXPECT_FLOAT_EQ (engine.getWeight (3), 1.0f);
}

TEST (SimilarityEngine, OnlyTheParameterThatTellsTagsApartWeighs)
{
    // Position 0 differs between the tags (0.2 and 0.8) but not within them; position 1 is the
    // same everywhere; position 2 varies within each tag, yet both tags average 0.5.
    BrainDatabase set ({ entry ("pad", OK, { 0.2f, 0.5f, 0.1f }), entry ("pad", OK, { 0.2f, 0.5f, 0.9f }),
                         entry ("arp", OK, { 0.8f, 0.5f, 0.1f }), entry ("arp", OK, { 0.8f, 0.5f, 0.9f }) });
    SimilarityEngine engine;
    engine.recompute (set, 3);
    EXPECT_FLOAT_EQ (engine.getWeight (0), 1.0f);
    EXPECT_FLOAT_EQ (engine.getWeight (1), 0.0f);
    EXPECT_FLOAT_EQ (engine.getWeight (2), 0.0f);

    // Only position 0 decides distances now.
    EXPECT_FLOAT_EQ (engine.getDistance ({ 0.2f, 0.0f, 0.0f }, { 0.5f, 1.0f, 1.0f }), 0.3f);

    // Equal means everywhere: no position is preferred.
    set = BrainDatabase ({ entry ("pad", OK, { 0.2f }), entry ("pad", OK, { 0.8f }), entry ("arp", OK, { 0.5f }) });
    engine.recompute (set, 1);
    EXPECT_FLOAT_EQ (engine.getWeight (0), 1.0f);

    // A count below 1 leaves the weights as they were.
    engine.recompute (set, 0);
    EXPECT_EQ (engine.getWeights().size(), 1u);
}

TEST (SimilarityEngine, NearestEntriesRateTheQueryByInverseDistance)
{
    // By the shorter-length rule an empty entry is at distance 0 from any query, so it would win
    // as the nearest if it weren't passed over.
    BrainDatabase set ({ entry ("best", Best, { 0.5f, 0.5f }), entry ("avoid", Avoid, { 1.0f, 1.0f }),
                         entry ("ok", OK, { 0.0f, 0.0f }), entry ("empty", Best, {}) });
    SimilarityEngine engine;

    auto atBest = engine.findNearest ({ 0.5f, 0.5f }, set, 5);
    EXPECT_NEAR (atBest.quality, 2.0f, 1e-5f);
    EXPECT_EQ (atBest.closestTag, "best");
    EXPECT_FLOAT_EQ (atBest.distance, 0.0f);

    // Three neighbours with k = 5: all three count, the entry without values takes no part.
    const float dBest = std::sqrt (0.25f * 0.25f * 2), dAvoid = std::sqrt (0.75f * 0.75f * 2), dOk = dBest;
    const float uBest = 1 / (dBest + 1e-6f), uAvoid = 1 / (dAvoid + 1e-6f), uOk = 1 / (dOk + 1e-6f);
    auto between = engine.findNearest ({ 0.25f, 0.25f }, set, 5);
    // The distances are about 0.354, 1.061 and 0.354, so the weights stand at 3 : 1 : 3 and the
    // quality is (2 * 3 + 0 * 1 + 1 * 3) / 7 = 1.286.
    EXPECT_NEAR (between.quality, (2 * uBest + 0 * uAvoid + 1 * uOk) / (uBest + uAvoid + uOk), 1e-5f);
    EXPECT_FLOAT_EQ (between.distance, dBest);

    auto none = engine.findNearest ({ 0.25f, 0.25f }, set, 0);
    EXPECT_FLOAT_EQ (none.quality, 0.0f);
    EXPECT_FLOAT_EQ (none.distance, dBest);   // the nearest is still named

    BrainDatabase onlyEmpty ({ entry ("x", Best, {}) });
    for (const auto& set2 : { BrainDatabase(), onlyEmpty })
    {
        auto r = engine.findNearest ({ 0.5f }, set2, 5);
        EXPECT_FLOAT_EQ (r.quality, 0.0f);
        EXPECT_EQ (r.closestTag, "");
        EXPECT_FLOAT_EQ (r.distance, 0.0f);
    }
}

TEST (SimilarityEngine, RatingsOutsideTheScaleStayInsideIt)
{
    BrainDatabase set ({ entry ("huge", 2000000000, { 0.5f }), entry ("negative", -2000000000, { 0.6f }) });
    SimilarityEngine engine;
    // With k = 1 the result is one entry's rating alone, held to 2 or to 0. The last query lies
    // about 0.05 from both entries, and only the range is checked there.
    EXPECT_NEAR (engine.findNearest ({ 0.5f }, set, 1).quality, 2.0f, 1e-6f);
    EXPECT_NEAR (engine.findNearest ({ 0.6f }, set, 1).quality, 0.0f, 1e-6f);
    const float both = engine.findNearest ({ 0.55f }, set, 2).quality;
    EXPECT_GE (both, 0.0f);
    EXPECT_LE (both, 2.0f);
}
