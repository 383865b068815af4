#pragma once

#include "Brain/BrainDatabase.h"
#include "Brain/SimilarityEngine.h"

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace tarvelo
{
/** One tag of a blend and its weight. */
struct TagWeight
{
    juce::String tag;
    float weight = 0.0f;
};

/** What the generator panel asks for. */
struct GenerationRequest
{
    std::vector<TagWeight> tagWeights;
    float randomness = 0.15f;   // scale of the random spread, 0..1 from the panel
    int numCandidates = 64;   // the most candidates tried
    float acceptQuality = 0.5f;   // a candidate scoring at least this is taken at once
    int numNeighbours = 5;   // k of the nearest-entry evaluation
};

/*  Draws candidate parameter vectors around the weighted means of a blend of tags, spread by the
    tags' standard deviations times a randomness, and keeps the first that the nearest-entry
    evaluation rates good enough, else the best.

    The uniform and normal draws are written out here rather than taken from the standard
    library's distributions, so a seed gives the same presets whatever the C++ library.
    Message thread only.
*/
class PresetGenerator
{
public:
    /** Seeds from the clock (milliseconds since 1970, reduced to 32 bits). */
    PresetGenerator();
    /** A fixed seed, for repeatable runs. */
    explicit PresetGenerator (std::uint32_t seed);

    /** One candidate of numParams values in 0..1; draws one deviate per position, also when the
        randomness is 0. */
    std::vector<float> makeCandidate (const std::map<juce::String, float>& normalisedWeights, float randomness,
                                      int numParams, const BrainDatabase& set);

    /** A new parameter vector for a blend of tags; empty when the map is empty, no weight is
        positive, or the set's first positive entry has no values. */
    std::vector<float> generate (const std::map<juce::String, float>& tagWeights, float randomness,
                                 const BrainDatabase& set, const SimilarityEngine& weights, float acceptQuality,
                                 int numCandidates, int k);

    /** One standard normal deviate (polar method; the second of each pair is kept for the next call). */
    float nextNormal();

private:
    /** 24 random bits as a float in [0, 1). */
    float nextUniform();

    std::mt19937 engine;
    float keptDeviate = 0.0f;
    bool hasKeptDeviate = false;
};
}
