#pragma once

#include "Brain/BrainDatabase.h"
#include "Brain/PresetGenerator.h"
#include "Brain/SimilarityEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tarvelo
{
class PresetManager;

/*  The learned preset generator, "Quarrix - Preset Generator": a training set of rated and
    tagged snapshots of the parameters, kept in its data file and rewritten after every change;
    per-parameter weights derived from it; evaluation of a sound against its nearest entries;
    and generation of new parameter states from a blend of tags.

    Every parameter vector holds one normalised value per ID of getParameterIds(), in the
    processor's parameter order. The excluded IDs take part in every vector and distance but are
    never written by generate().

    The data file is never lost: one that can't be read is left alone at start-up and moved aside
    (to "<name>_unreadable.qrx", never over an earlier one) before the first new file is written;
    "Clear all" clears only once a backup of the entries is safely on disk.

    Every change of the set is kept only once the data file holds it: when the file can't be
    written, the set and the weights stay as they were, onSaveFailed is called instead of
    onDataChanged, and getLastSaveResult() says why.

    The processor constructs the model before its parameter tree and preset manager exist, so
    the constructor only stores the references; initialise() does the rest. Message thread only.
*/
class Brain
{
public:
    /** Stores the references and the file. The random source is seeded from the clock unless a
        seed is given (for repeatable runs). */
    Brain (juce::AudioProcessorValueTreeState& apvts, PresetManager& presetManager, const juce::File& dataFile,
           std::optional<std::uint32_t> randomSeed = std::nullopt);

    /** Once only: keeps the excluded IDs, collects the parameter IDs, loads the data file when it exists. */
    void initialise (const juce::StringArray& excludedIDs);

    /** What adding a sound did. */
    enum class AddOutcome
    {
        refused,   // a new tag would go beyond the limit of 10
        notSaved,   // the data file couldn't be written: the set is as it was
        added,
        updated
    };

    /** Adds an entry made from the state, or updates the entry of that name in place. Refused only
        when a new tag would go beyond the limit of 10 (Avoid entries never meet it). */
    AddOutcome addOrUpdateEntry (const juce::ValueTree& state, int quality, const juce::String& tag,
                                 const juce::String& name);

    /** addOrUpdateEntry; true when the entry is in the set and in the data file. */
    bool addToTrainingSet (const juce::ValueTree& state, int quality, const juce::String& tag,
                           const juce::String& name);

    /** The name under which a sound is added, since entries are keyed by name. While the sound is
        the loaded preset's own (presetState, the state as loaded, holds the same values) it is
        presetName, so rating that preset again updates its entry. A changed sound (edited or
        generated; also any sound when there is no presetState) gets a name of its own,
        "<presetName> (variant N)": that of the variant entry holding exactly this sound, else the
        first N no entry has. So one changed sound rated twice keeps one entry, and a new sound
        never replaces the entry of another. */
    juce::String nameForSound (const juce::ValueTree& state, const juce::String& presetName,
                               const juce::ValueTree& presetState) const;

    EvaluationResult evaluateCurrent();
    EvaluationResult evaluate (const juce::ValueTree& state);

    /** A copy of the current state with generated values; an invalid tree when nothing could be made. */
    juce::ValueTree generate (const GenerationRequest& request);

    /** Removes the OK and Best entries of the tag; Avoid entries of it stay. False, with nothing
        removed, when the data file couldn't be written. */
    bool removeTag (juce::String tag);
    /** Removes the Avoid entries; false, with nothing removed, when the data file couldn't be written. */
    bool clearAvoidData();

    /** Writes the entries to the backup file "<name>_backup.qrx", then removes them all. When the
        backup or the data file can't be written nothing is cleared, onSaveFailed is called and the
        result is false. An empty set writes no backup, so a second "Clear all" keeps the good one. */
    bool clearAllData();

    juce::StringArray getKnownTags() const;
    int getNumTrainingPresets() const;
    int getNumPresetsWithTag (const juce::String& tag) const;

    /** Writes the data file (where it points, when it is a symlink). An unreadable file is moved
        aside first; a read-only one is left alone. False when it couldn't be written
        (getLastSaveResult says why). */
    bool saveToFile();
    bool loadFromFile();

    /** What the last write of the data file or of its backup came to: the file and the system's
        reason when it failed. */
    const juce::Result& getLastSaveResult() const noexcept { return lastSaveResult; }

    const std::vector<juce::String>& getParameterIds() const noexcept { return paramIds; }
    const juce::StringArray& getExcludedIds() const noexcept { return excludedIDs; }
    const BrainDatabase& getTrainingSet() const noexcept { return trainingSet; }
    const SimilarityEngine& getWeights() const noexcept { return weights; }

    /** Where clearAllData keeps the previous entries, and where an unreadable data file is moved. */
    juce::File getBackupFile() const;
    juce::File getUnreadableFile() const;

    std::function<void()> onDataChanged = [] {};
    std::function<void()> onSaveFailed = [] {};
    std::function<void()> onTagLimitReached = [] {};

    static constexpr int maxKnownTags = 10;
    /** A data file larger than this is not read (it would hold thousands of entries). */
    static constexpr juce::int64 maxDataFileBytes = juce::int64 { 16 } << 20;

private:
    std::vector<float> extractParamVector (const juce::ValueTree& state) const;
    void recomputeWeights();
    /** Recomputes the weights and rewrites the file, then tells the listener. When the file can't
        be written, puts back the set as it was before the change and reports the failure instead. */
    bool commitChange (BrainDatabase setBeforeChange);
    /** Writes a document through a temporary file that then replaces target, keeping the reason
        of a failure in lastSaveResult. */
    bool writeDocument (const juce::XmlElement& document, const juce::File& target);
    /** The data file's document: the entries and, for readers of the file, the weights. */
    std::unique_ptr<juce::XmlElement> createDocument() const;
    /** Reads and applies the data file; remembers when it exists but can't be used. */
    bool readDataFile();

    juce::AudioProcessorValueTreeState& apvts;
    PresetManager& presetManager;   // kept for the panel's sake; no operation of the model uses it
    juce::File dataFile;
    BrainDatabase trainingSet;
    SimilarityEngine weights;
    PresetGenerator sampler;
    std::vector<juce::String> paramIds;
    bool initialised = false;
    juce::StringArray excludedIDs;
    bool dataFileUnreadable = false;   // the file on disk must be moved aside before it is replaced
    juce::Result lastSaveResult = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Brain)
};
}
