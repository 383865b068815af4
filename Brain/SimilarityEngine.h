#pragma once

#include "Brain/BrainDatabase.h"

#include <vector>

namespace tarvelo
{
/** One training entry as seen from a query in the nearest-entry search. */
struct Neighbour
{
    float distance = 0.0f;
    int quality = 0;
    juce::String tag;
};

/** How a parameter vector rates against its nearest training entries. */
struct EvaluationResult
{
    float quality = 0.0f;   // inverse-distance weighted mean of the nearest ratings, 0..2
    juce::String closestTag;   // tag of the nearest entry (may be empty)
    float distance = 0.0f;   // distance to the nearest entry
};

/*  One weight per parameter position saying how well that parameter tells the tags apart
    (between-tag variance over mean within-tag variance, scaled so the largest is 1), weighted
    distances between parameter vectors, and the nearest-entry evaluation.

    A position beyond the weight vector weighs 1.0, so vectors longer than the parameter list
    (read from an older or newer data file) still compare. Message thread only.
*/
class SimilarityEngine
{
public:
    /** Recomputes the weights for numParams positions; fewer than 2 known tags give all 1.0. */
    void recompute (const BrainDatabase& set, int numParams);

    /** The weight of a position; 1.0 below 0 or beyond the vector. */
    float getWeight (int index) const noexcept;

    /** Weighted Euclidean distance over the positions both vectors have. */
    float getDistance (const std::vector<float>& a, const std::vector<float>& b) const;

    /** Rates a query by its k nearest entries (of every rating; Avoid pulls towards 0). Ratings
        outside 0..2, possible only from a hand-edited file, count as the nearest of 0 and 2, so
        the quality stays in 0..2. */
    EvaluationResult findNearest (const std::vector<float>& query, const BrainDatabase& set, int k) const;

    const std::vector<float>& getWeights() const noexcept { return weights; }

private:
    std::vector<float> weights;
};
}
