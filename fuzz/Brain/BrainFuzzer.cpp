// Fuzz target: any bytes as the generator's data file. Loading it must not crash or change the
// file; the entries it gives hold values inside 0..1, the weights are finite, an evaluation gives a
// finite rating, and a generated state holds finite values inside each parameter's range. Saving
// afterwards may replace a file it couldn't read only after moving it aside whole.
#include "fuzz/support/FuzzSupport.h"

namespace
{
const juce::StringArray excludedIds { "mwtarget", "pe1", "masterpitch", "microtuner" };

struct FuzzTarget
{
    juce::ScopedJuceInitialiser_GUI juce;
    DrelinAudioProcessor processor;
    const juce::File folder = fuzz::freshFolder ("brain");
    const juce::File dataFile = folder.getChildFile ("brain_data.qrx");
};

void checkUnit (float v, const juce::String& what)
{
    if (! (v >= 0.0f && v <= 1.0f))
        fuzz::fail (what + " is " + juce::String (v));
}

void checkModel (const tarvelo::Brain& brain)
{
    for (const auto& e : brain.getTrainingSet().getEntries())
        for (float v : e.params)
            checkUnit (v, "a value of the entry \"" + e.name + "\"");
    for (float w : brain.getWeights().getWeights())
        if (! std::isfinite (w))
            fuzz::fail ("a weight is " + juce::String (w));
}

void checkGenerated (const juce::ValueTree& state, juce::AudioProcessorValueTreeState& apvts)
{
    for (const auto& child : state)
        if (auto* parameter = apvts.getParameter (child.getProperty ("id").toString()))
        {
            const auto v = (float) (double) child.getProperty ("value");   // the parameter holds a float
            const auto& range = parameter->getNormalisableRange();
            if (! std::isfinite (v) || v < range.start || v > range.end)
                fuzz::fail ("generated " + parameter->paramID + " = " + juce::String (v));
        }
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& target = fuzz::theTarget<FuzzTarget>();
    auto& p = target.processor;

    const auto before = fuzz::writeInput (target.dataFile, data, size);

    tarvelo::Brain brain (p.apvts, p.presetManager, target.dataFile, 12345u);
    brain.initialise (excludedIds);
    fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by loading");
    checkModel (brain);

    const auto rating = brain.evaluateCurrent();
    if (! std::isfinite (rating.quality) || rating.quality < 0.0f || rating.quality > 2.0f
        || ! std::isfinite (rating.distance) || rating.distance < 0.0f)
        fuzz::fail ("the evaluation gives quality " + juce::String (rating.quality) + " at distance "
                    + juce::String (rating.distance));

    tarvelo::GenerationRequest request;
    request.numCandidates = 8;
    for (const auto& tag : brain.getKnownTags())
        request.tagWeights.push_back ({ tag, 1.0f });
    if (auto generated = brain.generate (request); generated.isValid())
        checkGenerated (generated, p.apvts);
    fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by evaluating and generating");

    // A file that couldn't be read goes aside whole before anything is written in its place.
    const bool readable = size == 0 || brain.loadFromFile();
    const auto aside = brain.getUnreadableFile();
    if (brain.saveToFile() && ! readable)
    {
        juce::MemoryBlock kept;
        if (! aside.loadFileAsData (kept) || kept != before.begin()->second)
            fuzz::fail ("saving didn't keep the data file it couldn't read");
    }
    return 0;
}
