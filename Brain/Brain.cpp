/*
 * Turns parameter states into normalised vectors, keeps them as rated entries and makes new states
 * from what was learned. Each edit of the set takes one path: copy the set, change it in memory,
 * then let commitChange recompute the weights and write the file, or put the copy back when
 * writing fails. The ID list filled by initialise() ties each vector position to a parameter, and
 * extraction, weights, saving and generation all index by it. So initialise() has to run first:
 * until then each vector is empty.
 */
#include "Brain/Brain.h"

#include "platform/UntrustedXml.h"
#include "platform/LocaleFreeNumbers.h"
#include "platform/UserFiles.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvelo
{
namespace
{
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    /** The first tree below root (depth first, each child before its own children) with this "id". */
    juce::ValueTree findChildWithId (const juce::ValueTree& root, const juce::String& id)
    {
        // An explicit stack replaces recursion, so a deeply nested state can't exhaust the call
        // stack. Children are pushed last to first, so the first is popped first: with children A
        // and B, the order is A, everything below A, then B.
        std::vector<juce::ValueTree> pending;
        for (int i = root.getNumChildren(); --i >= 0;)
            pending.push_back (root.getChild (i));

        while (! pending.empty())
        {
            auto tree = pending.back();
            pending.pop_back();
            if (tree.getProperty (idProperty).toString() == id)
                return tree;
            for (int i = tree.getNumChildren(); --i >= 0;)
                pending.push_back (tree.getChild (i));
        }
        return {};
    }

    // The four levels are BRAIN_DATA, ENTRY, PARAMS and P; the rest is headroom.
    constexpr int maxElementDepth = 16;   // the file itself nests four deep
}   // namespace

//==============================================================================
Brain::Brain (juce::AudioProcessorValueTreeState& parameterTree, PresetManager& presets, const juce::File& file,
              std::optional<std::uint32_t> randomSeed)
    : apvts (parameterTree), presetManager (presets), dataFile (file),
      sampler (randomSeed.has_value() ? PresetGenerator (*randomSeed) : PresetGenerator())
{}

void Brain::initialise (const juce::StringArray& excluded)
{
    // A second pass would append every ID again and double the length of all vectors made
    // afterwards.
    if (initialised)
        return;
    initialised = true;
    excludedIDs = excluded;

    // This order is part of the file format: an entry stores its values by position, without IDs.
    // A parameter inserted in the middle would shift the meaning of all later values in existing
    // files.
    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            paramIds.push_back (ranged->getParameterID());

    // Without ranged parameters in the processor, the IDs come from the PARAM trees of the state,
    // in document order.
    if (paramIds.empty())
    {
        const auto state = apvts.copyState();
        std::vector<juce::ValueTree> pending { state };
        while (! pending.empty())
        {
            auto tree = pending.back();
            pending.pop_back();
            // The root is passed over whatever its type, since only trees below it can stand for a
            // parameter.
            if (tree != state && tree.hasType ("PARAM"))
            {
                const auto id = tree.getProperty (idProperty).toString();
                if (id.isNotEmpty())
                    paramIds.push_back (id);
            }
            for (int i = tree.getNumChildren(); --i >= 0;)
                pending.push_back (tree.getChild (i));
        }
    }

    if (dataFile.getFullPathName().isNotEmpty() && dataFile.existsAsFile())
        readDataFile();
}

//==============================================================================
bool Brain::readDataFile()
{
    // A missing file isn't an unreadable one, so this returns before the flag is raised and a
    // later save has nothing to move aside.
    if (dataFile.getFullPathName().isEmpty() || ! dataFile.existsAsFile())
        return false;

    // From here on the file is there: whatever keeps it from loading, it is kept aside before
    // anything is written in its place.
    dataFileUnreadable = true;

    // Only through the scan that refuses what the parser can't survive: deep nesting, a document
    // type (entities could expand without end), an instruction inside an element (it never returns).
    auto root = UntrustedXml::parseUntrustedFile (dataFile, maxDataFileBytes, maxElementDepth);
    // loadFromXml replaces the entries only on success, so on either failure the set in memory
    // stays as it was, while the flag stays raised for the next save.
    if (root == nullptr || ! trainingSet.loadFromXml (*root))
        return false;

    dataFileUnreadable = false;
    // Duplicates go before the weights are computed, or a repeated name would count more than
    // once. The weights stored in the file are not read back; they always follow from the entries.
    trainingSet.removeDuplicateNames();
    recomputeWeights();
    if (onDataChanged)
        onDataChanged();
    return true;
}

bool Brain::loadFromFile() { return readDataFile(); }

std::unique_ptr<juce::XmlElement> Brain::createDocument() const
{
    auto root = trainingSet.createXml();
    // The list sits beside the ENTRY elements, and loadFromXml skips children of any other name,
    // so it doesn't disturb reading.
    auto* weightList = root->createNewChildElement ("WEIGHTS");
    const auto& w = weights.getWeights();
    for (size_t i = 0; i < w.size() && i < paramIds.size(); ++i)
    {
        auto* element = weightList->createNewChildElement ("W");
        element->setAttribute ("i", (int) i);
        element->setAttribute ("id", paramIds[i]);
        element->setAttribute ("v", LocaleFreeNumbers::writeDouble ((double) w[i]));
    }
    return root;
}

bool Brain::saveToFile()
{
    if (dataFile.getFullPathName().isEmpty())
    {
        lastSaveResult = juce::Result::fail ("there is no data folder");
        return false;
    }

    // The file may have been deleted since it failed to load; then there is nothing to keep and
    // saving goes straight on.
    if (dataFileUnreadable && dataFile.existsAsFile())
    {
        const auto aside = getUnreadableFile();
        if (! dataFile.moveFileTo (aside))   // never write over a file that couldn't be kept
        {
            lastSaveResult = juce::Result::fail (dataFile.getFileName() + ": could not be moved aside to "
                                                 + aside.getFileName());
            return false;
        }
    }
    // Cleared even though the write below may still fail: the old file is out of the way by now,
    // and a raised flag would make a later save move a good file aside.
    dataFileUnreadable = false;

    return writeDocument (*createDocument(), dataFile);
}

// Shared by the data file and the backup, so lastSaveResult speaks of whichever was written last,
// and a success wipes out an earlier failure.
bool Brain::writeDocument (const juce::XmlElement& document, const juce::File& target)
{
    juce::String reason;
    if (UserFiles::writeXml (document, target, &reason) != UserFiles::WriteOutcome::written)
    {
        lastSaveResult = juce::Result::fail (target.getFileName() + ": "
                                             + (reason.isNotEmpty() ? reason : juce::String ("could not be written")));
        return false;
    }
    lastSaveResult = juce::Result::ok();
    return true;
}

juce::File Brain::getBackupFile() const
{
    // For "model.qrx" this is "model_backup.qrx" in the same folder. The name is fixed, so each
    // new backup takes the place of the one before.
    return dataFile.getSiblingFile (dataFile.getFileNameWithoutExtension() + "_backup.qrx");
}

juce::File Brain::getUnreadableFile() const
{
    const auto file = dataFile.getSiblingFile (dataFile.getFileNameWithoutExtension() + "_unreadable.qrx");
    // exists() is also true for a folder of that name, which would block the move just as a file
    // would.
    return file.exists() ? file.getNonexistentSibling() : file;
}

//==============================================================================
std::vector<float> Brain::extractParamVector (const juce::ValueTree& state) const
{
    // Gives one finite value in 0..1 per ID, in the order of paramIds. An ID the parameter tree
    // doesn't know gets 0.5, so the positions after it don't shift.
    std::vector<float> values;
    values.reserve (paramIds.size());
    for (const auto& id : paramIds)
    {
        float v = 0.5f;
        if (auto* parameter = apvts.getParameter (id))
        {
            // The live value stands in when the state has no tree for this ID, so an incomplete
            // state is filled up from the current sound.
            v = parameter->getValue();
            const auto child = findChildWithId (state, id);
            if (child.isValid())
            {
                // A tree without the property reads as 0.0, which the clamp below then brings into
                // the range: for 20 to 20000 it becomes 20, normalised 0.
                const double stored = child.getProperty (valueProperty, 0.0);
                if (std::isfinite (stored))   // a value that is no number keeps the parameter's own
                {
                    // Clamping happens in double, before the cast, because a huge stored number
                    // may not fit a float. On a linear range of 0 to 10, a stored 12 becomes 10
                    // and then 1.0.
                    const auto& range = parameter->getNormalisableRange();
                    v = parameter->convertTo0to1 (
                        (float) juce::jlimit ((double) range.start, (double) range.end, stored));
                }
            }
        }
        // The finite test has to come first: jlimit compares, and a NaN fails both comparisons and
        // would pass through into the distances.
        values.push_back (std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.5f);
    }
    return values;
}

void Brain::recomputeWeights() { weights.recompute (trainingSet, (int) paramIds.size()); }

bool Brain::commitChange (BrainDatabase setBeforeChange)
{
    // The caller has already changed the set and hands over the copy it took before. The weights
    // are recomputed ahead of saving because the document contains them.
    const auto weightsBeforeChange = weights;
    recomputeWeights();
    if (! saveToFile())
    {
        // Only what the file holds is kept: the set and the panel stay as they were.
        trainingSet = std::move (setBeforeChange);
        // Set and weights are put back together, since the weights are only valid for the entries
        // they were computed from.
        weights = weightsBeforeChange;
        if (onSaveFailed)
            onSaveFailed();
        return false;
    }
    if (onDataChanged)
        onDataChanged();
    return true;
}

//==============================================================================
bool Brain::addToTrainingSet (const juce::ValueTree& state, int quality, const juce::String& tag,
                              const juce::String& name)
{
    const auto outcome = addOrUpdateEntry (state, quality, tag, name);
    return outcome == AddOutcome::added || outcome == AddOutcome::updated;
}

Brain::AddOutcome Brain::addOrUpdateEntry (const juce::ValueTree& state, int quality, const juce::String& tag,
                                           const juce::String& name)
{
    // The tag comparison is case-sensitive, so "Bass" and "bass" are two tags. With ten known tags
    // an eleventh is refused, while another sound under one of the ten still goes in.
    if (quality > 0 && tag.isNotEmpty() && ! getKnownTags().contains (tag, false)
        && trainingSet.getNumKnownTags() >= maxKnownTags)
    {
        if (onTagLimitReached)
            onTagLimitReached();
        return AddOutcome::refused;
    }

    // The copy has to be taken before the lookup result is written through, because that pointer
    // changes the set directly.
    auto setBeforeChange = trainingSet;
    TrainingEntry entry;
    entry.name = name;
    entry.tag = tag;
    entry.quality = quality;
    entry.params = extractParamVector (state);

    // An empty name is no key: such entries are appended each time and never update one another.
    auto* existing = name.isNotEmpty() ? trainingSet.findEntryByName (name) : nullptr;
    const bool replacing = existing != nullptr;
    if (replacing)
    {
        // Only rating, tag and values change; the entry keeps its uuid and its place in the set.
        existing->quality = entry.quality;
        existing->tag = entry.tag;
        existing->params = std::move (entry.params);
    }
    else
    {
        trainingSet.add (std::move (entry));
    }

    if (! commitChange (std::move (setBeforeChange)))
        return AddOutcome::notSaved;
    return replacing ? AddOutcome::updated : AddOutcome::added;
}

juce::String Brain::nameForSound (const juce::ValueTree& state, const juce::String& presetName,
                                  const juce::ValueTree& presetState) const
{
    // Equal within what a float round trip through a skewed range may change: a preset's values
    // come back from the parameters snapped and rounded.
    const auto sameSound = [] (const std::vector<float>& a, const std::vector<float>& b) {
        constexpr float tolerance = 1.0e-5f;
        return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (float x, float y) {
                   return std::abs (x - y) <= tolerance;
               });
    };

    const auto sound = extractParamVector (state);
    if (presetState.isValid() && sameSound (sound, extractParamVector (presetState)))
        return presetName;

    // The first entry of each name, as an update finds it.
    std::map<juce::String, const TrainingEntry*> entryNamed;
    for (const auto& e : trainingSet.getEntries())
        entryNamed.emplace (e.name, &e);

    const auto variantName = [&] (size_t n) {
        return presetName + " (variant " + juce::String ((juce::int64) n) + ")";
    };
    size_t firstFree = 0;
    // With k entries at most k variant names are taken, so k + 1 tries are sure to find a free
    // one. If variants 1 and 3 exist, a sound equal to 3 returns 3, and an unknown sound gets 2.
    // The search goes on past the first gap because a match may follow it.
    for (size_t n = 1; n <= trainingSet.getEntries().size() + 1; ++n)
    {
        const auto found = entryNamed.find (variantName (n));
        if (found == entryNamed.end())
            firstFree = firstFree == 0 ? n : firstFree;
        else if (sameSound (sound, found->second->params))
            return found->first;
    }
    return variantName (firstFree);
}

// The tag is taken by value, so a caller may pass a string held by an entry: erasing would
// otherwise change it during the comparison.
bool Brain::removeTag (juce::String tag)
{
    auto setBeforeChange = trainingSet;
    trainingSet.removeTag (tag);
    return commitChange (std::move (setBeforeChange));
}

bool Brain::clearAvoidData()
{
    auto setBeforeChange = trainingSet;
    trainingSet.removeAvoidEntries();
    return commitChange (std::move (setBeforeChange));
}

bool Brain::clearAllData()
{
    // Nothing to keep when the set is already empty: writing then would replace a good backup
    // with an empty one.
    if (! trainingSet.getEntries().empty() && ! writeDocument (*createDocument(), getBackupFile()))
    {
        // commitChange hasn't run at this point, so the failure of the backup has to be reported
        // here.
        if (onSaveFailed)
            onSaveFailed();
        return false;
    }

    auto setBeforeChange = trainingSet;
    trainingSet.clear();
    return commitChange (std::move (setBeforeChange));
}

//==============================================================================
EvaluationResult Brain::evaluate (const juce::ValueTree& state)
{
    return weights.findNearest (extractParamVector (state), trainingSet, 5);
}

EvaluationResult Brain::evaluateCurrent() { return evaluate (apvts.copyState()); }

juce::ValueTree Brain::generate (const GenerationRequest& request)
{
    if (request.tagWeights.empty())
        return {};

    // A tag listed twice keeps its last weight: 0.3 followed by 0.7 gives 0.7, not 1.0.
    std::map<juce::String, float> blend;
    for (const auto& tw : request.tagWeights)
        blend[tw.tag] = tw.weight;

    const auto values = sampler.generate (blend, request.randomness, trainingSet, weights, request.acceptQuality,
                                          request.numCandidates, request.numNeighbours);
    if (values.empty())
        return {};

    // Work goes on in a copy, so the live parameters don't move; whatever isn't overwritten below
    // keeps its current value.
    auto result = apvts.copyState().createCopy();
    for (size_t i = 0; i < values.size() && i < paramIds.size(); ++i)
    {
        const auto& id = paramIds[i];
        if (excludedIDs.contains (id, false))
            continue;
        auto* parameter = apvts.getParameter (id);
        // Looks at direct children of the state only, unlike the search in extractParamVector.
        auto child = result.getChildWithProperty (idProperty, id);
        if (parameter == nullptr || ! child.isValid())
            continue;
        // The state holds values in the parameter's own units: 0.5 on a linear range of 0 to 10 is
        // stored as 5.0. The null undo manager keeps this out of the undo history.
        child.setProperty (valueProperty, (double) parameter->convertFrom0to1 (values[i]), nullptr);
    }
    return result;
}

//==============================================================================
juce::StringArray Brain::getKnownTags() const { return trainingSet.getKnownTags(); }

// Avoid entries are not counted, so this can be 0 while the set isn't empty.
int Brain::getNumTrainingPresets() const { return (int) trainingSet.getPositiveEntries().size(); }

int Brain::getNumPresetsWithTag (const juce::String& tag) const { return trainingSet.countEntriesWithTag (tag); }
}
