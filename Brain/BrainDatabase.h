#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace tarvelo
{
/** The rating of a training entry, stored as a plain int. Ratings read from a file are kept as
    they stand: a positive value other than Best weighs like OK, a negative one is neither
    positive nor Avoid. */
enum TrainingQuality : int
{
    Avoid = 0,
    OK = 1,
    Best = 2
};

/** One rated snapshot of the instrument's normalised parameter values. */
struct TrainingEntry
{
    juce::String uuid;   // written to and read from the file; never used to find an entry
    juce::String name;   // key for updates and duplicate removal (exact compare); may be empty
    juce::String tag;   // compared exactly
    int quality = OK;   // TrainingQuality
    std::vector<float> params;   // in the model's parameter order; from a file possibly of another length

    bool isPositive() const noexcept { return quality > 0; }
};

/** The identifier of a new entry, made from the current time. */
juce::String makeEntryUuid();

/** The identifier that makeEntryUuid gives at a clock value (milliseconds since 1970). */
juce::String makeEntryUuid (juce::int64 millisSinceEpoch);

/*  The generator's training set: rated entries in insertion order, their tag statistics, and
    their form in the data file.

    Reading is defensive: every value of a parameter vector is a finite number in 0..1, no vector
    holds more than maxVectorLength values and the whole set no more than maxTotalValues, so a
    hostile file can neither make the statistics NaN nor make the reader allocate without bound.

    Message thread only.
*/
class BrainDatabase
{
public:
    /** No vector read from a file is longer than this; "i" attributes at or beyond it are ignored. */
    static constexpr int maxVectorLength = 1024;
    /** A file whose vectors hold more values than this in total is refused as a whole. */
    static constexpr size_t maxTotalValues = size_t { 8 } << 20;

    BrainDatabase() = default;
    /** A set of these entries as they stand: no identifiers are given. */
    explicit BrainDatabase (std::vector<TrainingEntry> entriesToHold) : entries (std::move (entriesToHold)) {}

    /** Every entry, in set order. */
    const std::vector<TrainingEntry>& getEntries() const noexcept { return entries; }
    /** The first entry with exactly this name; null when there is none. */
    TrainingEntry* findEntryByName (const juce::String& name);

    /** Gives an entry with an empty uuid a fresh one, then appends it. */
    void add (TrainingEntry&& entry);
    void clear() { entries.clear(); }

    /** Removes the positive entries with exactly this tag; Avoid entries of the tag stay. */
    void removeTag (const juce::String& tag);
    /** Removes the entries whose quality is exactly Avoid. */
    void removeAvoidEntries();
    /** Keeps only the last entry of each non-empty name; entries without a name all stay. */
    void removeDuplicateNames();

    std::vector<const TrainingEntry*> getPositiveEntries() const;
    std::vector<const TrainingEntry*> getEntriesWithTag (const juce::String& tag) const;
    int countEntriesWithTag (const juce::String& tag) const;

    /** The distinct tags of the positive entries (the empty tag counts), sorted ignoring case. */
    juce::StringArray getKnownTags() const;
    int getNumKnownTags() const;

    /** Weighted mean of one parameter over a tag's positive entries (Best weighs 3, others 1);
        0.5 when no entry of the tag has a value there. */
    float getTagMean (const juce::String& tag, int index) const;
    /** Weighted variance of one parameter over a tag; 1.0 for a tag of fewer than 2 entries or
        when none of them has a value there. */
    float getTagVariance (const juce::String& tag, int index) const;
    /** Population variance of the known tags' means of one parameter; 0 for fewer than 2 tags. */
    float getBetweenTagVariance (int index) const;

    /** BRAIN_DATA with one ENTRY per entry, in set order. */
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** Replaces the entries with those of a BRAIN_DATA element. False, with the entries left as
        they were, for another root or a document too large to hold. */
    bool loadFromXml (const juce::XmlElement& root);

private:
    std::vector<TrainingEntry> entries;

    /** The values of one PARAMS element: sparse "i" positions, missing ones 0, a missing "v" 0.5. */
    static std::vector<float> readParams (const juce::XmlElement* params);
};
}
