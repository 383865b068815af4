/*
 * Turns a blend of weighted tags into one parameter vector by drawing candidates around the tags'
 * means and rating each against the training entries. generate() checks its input and normalises
 * the weights, then loops over makeCandidate(), which takes its deviates from nextNormal(), itself
 * fed by nextUniform(). The draws share one engine and one kept deviate, so a result depends on
 * the seed and on how many draws came before.
 */
#include "Brain/PresetGenerator.h"

#include <cmath>

namespace tarvelo
{
PresetGenerator::PresetGenerator() : PresetGenerator ((std::uint32_t) juce::Time::currentTimeMillis()) {}

PresetGenerator::PresetGenerator (std::uint32_t seed) : engine (seed) {}

// The shift leaves 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and
// rounding can't reach 1.
float PresetGenerator::nextUniform() { return (float) (engine() >> 8) * 0x1.0p-24f; }

float PresetGenerator::nextNormal()
{
    if (hasKeptDeviate)
    {
        hasKeptDeviate = false;
        return keptDeviate;
    }

    float u1, u2, s;
    do
    {
        u1 = 2.0f * nextUniform() - 1.0f;
        u2 = 2.0f * nextUniform() - 1.0f;
        s = u1 * u1 + u2 * u2;
    } while (s >= 1.0f || u1 == 0.0f || u2 == 0.0f);

    float logS;
    if (s > 1e-4f)
    {
        logS = std::log (s);
    }
    else
    {
        // Tiny s loses its digits when squared in single precision: scale both factors up by the
        // exponent of the larger, and add that exponent back in the logarithm.
        const int e = std::ilogb (std::max (std::abs (u1), std::abs (u2)));
        // For u1 = 0.003 and u2 = 0.001, e is -9 and s becomes about 2.62; log (2.62) - 9 * 1.3863
        // gives -11.51, the logarithm of the unscaled 1e-5.
        u1 = std::ldexp (u1, -e);
        u2 = std::ldexp (u2, -e);
        s = u1 * u1 + u2 * u2;
        logS = std::log (s) + (float) e * 1.3862944f;
    }

    const float f = std::sqrt (-2.0f * logS / s);
    keptDeviate = f * u2;
    hasKeptDeviate = true;
    return f * u1;
}

std::vector<float> PresetGenerator::makeCandidate (const std::map<juce::String, float>& normalisedWeights,
                                                   float randomness, int numParams, const BrainDatabase& set)
{
    std::vector<float> values ((size_t) juce::jmax (0, numParams));
    for (int i = 0; i < numParams; ++i)
    {
        // Standard deviations are blended, not variances: weights 0.75 and 0.25 with deviations
        // 0.2 and 0.4 give a spread of 0.25.
        float mean = 0.0f, spread = 0.0f;
        for (const auto& [tag, weight] : normalisedWeights)
        {
            mean += weight * set.getTagMean (tag, i);
            spread += weight * std::sqrt (std::max (0.0f, set.getTagVariance (tag, i)));
        }
        const float z = nextNormal();
        const float v = z * spread * randomness + mean;
        // NaN is tested first because jlimit would let it through.
        values[(size_t) i] = std::isnan (v) ? 0.5f : juce::jlimit (0.0f, 1.0f, v);
    }
    return values;
}

std::vector<float> PresetGenerator::generate (const std::map<juce::String, float>& tagWeights, float randomness,
                                              const BrainDatabase& set, const SimilarityEngine& weights,
                                              float acceptQuality, int numCandidates, int k)
{
    const auto positives = set.getPositiveEntries();
    if (tagWeights.empty() || positives.empty())
        return {};

    const int n = (int) positives.front()->params.size();
    if (n == 0)
        return {};

    float total = 0.0f;
    for (const auto& tw : tagWeights)
        total += std::max (0.0f, tw.second);
    if (! (total > 0.0f) || ! std::isfinite (total))
        return {};

    std::map<juce::String, float> normalised;
    for (const auto& [tag, weight] : tagWeights)
        normalised[tag] = std::max (0.0f, weight) / total;

    // A randomness that isn't a number would make every candidate NaN.
    const float r = std::isfinite (randomness) ? randomness : 0.0f;

    std::vector<float> best;
    // Lies below the quality range, so the first candidate is kept even at quality 0.
    float bestQuality = -1.0f;
    for (int round = 0; round < numCandidates; ++round)
    {
        auto candidate = makeCandidate (normalised, r, n, set);
        const float q = weights.findNearest (candidate, set, k).quality;
        if (q >= acceptQuality)
            return candidate;
        if (q > bestQuality)
        {
            bestQuality = q;
            best = std::move (candidate);
        }
    }
    return best;
}
}
