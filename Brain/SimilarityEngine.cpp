/*
 * Learns which parameters separate the tags and measures closeness with that knowledge. The
 * weights describe the set as it was at the last recompute(); getDistance() reads them through
 * getWeight(), and findNearest() sorts the entries by that distance to rate a query.
 */
#include "Brain/SimilarityEngine.h"

#include <algorithm>
#include <cmath>

namespace tarvelo
{
namespace
{
    constexpr float epsilon = 1e-6f;
}

void SimilarityEngine::recompute (const BrainDatabase& set, int numParams)
{
    if (numParams < 1)
        return;

    weights.assign ((size_t) numParams, 1.0f);
    const auto tags = set.getKnownTags();
    if (tags.size() < 2)
        return;

    for (int i = 0; i < numParams; ++i)
    {
        const float between = set.getBetweenTagVariance (i);
        float within = 0.0f;
        for (const auto& tag : tags)
            within += set.getTagVariance (tag, i);
        within /= (float) tags.size();
        // A between-tag variance of 0.04 over a mean within-tag variance of 0.01 gives about 4;
        // epsilon keeps the ratio finite when a parameter never varies within its tags.
        weights[(size_t) i] = between / (within + epsilon);
    }

    const float largest = std::max (0.0f, *std::max_element (weights.begin(), weights.end()));
    // When no parameter separates the tags, dividing by a near-zero maximum would only magnify
    // noise, so all count equally.
    if (largest > epsilon)
        for (auto& w : weights)
            w /= largest;
    else
        std::fill (weights.begin(), weights.end(), 1.0f);
}

float SimilarityEngine::getWeight (int index) const noexcept
{
    if (index < 0 || (size_t) index >= weights.size())
        return 1.0f;
    return weights[(size_t) index];
}

float SimilarityEngine::getDistance (const std::vector<float>& a, const std::vector<float>& b) const
{
    const size_t n = std::min (a.size(), b.size());
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const float d = (a[i] - b[i]) * getWeight ((int) i);
        sum += d * d;
    }
    return std::sqrt (sum);
}

EvaluationResult SimilarityEngine::findNearest (const std::vector<float>& query, const BrainDatabase& set, int k) const
{
    std::vector<Neighbour> neighbours;
    neighbours.reserve (set.getEntries().size());
    for (const auto& e : set.getEntries())
        if (! e.params.empty())
            neighbours.push_back ({ getDistance (query, e.params), e.quality, e.tag });

    if (neighbours.empty())
        return {};

    std::sort (neighbours.begin(), neighbours.end(),
               [] (const Neighbour& a, const Neighbour& b) { return a.distance < b.distance; });

    // With k at 0 or below, the quality is 0, but the nearest tag and distance are still reported.
    const size_t m = (size_t) juce::jlimit (0, (int) neighbours.size(), k);
    float weightedSum = 0.0f, weightSum = 0.0f;
    for (size_t i = 0; i < m; ++i)
    {
        // Distances 0.1 and 0.3 with ratings 2 and 0 weigh about 10 and 3.33, giving 1.5; an exact
        // match weighs 1e6.
        const float u = 1.0f / (neighbours[i].distance + epsilon);
        weightedSum += u * (float) juce::jlimit ((int) Avoid, (int) Best, neighbours[i].quality);
        weightSum += u;
    }

    EvaluationResult result;
    result.quality = weightSum > 0.0f ? weightedSum / weightSum : 0.0f;
    result.closestTag = neighbours.front().tag;
    result.distance = neighbours.front().distance;
    return result;
}
}
