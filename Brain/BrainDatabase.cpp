/*
 * Holds the rated entries in one vector and works out tag means and variances from it at each
 * call, with nothing cached, so a change shows in the next result. The queries return pointers
 * into that vector, which are valid only until entries are added, removed or replaced. Reading XML
 * limits indices, ratings and values, and builds a separate list that takes over only when the
 * whole document has been accepted. Repeated names survive loading; removeDuplicateNames is a
 * separate step for the caller.
 */
#include "Brain/BrainDatabase.h"

#include "platform/LocaleFreeNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace tarvelo
{
namespace
{
    /** The leading decimal integer of a text (after spaces, with an optional sign), 0 when there is
    none. Saturates instead of wrapping, so "4294967296" can't turn into a small valid index. */
    juce::int64 readLeadingInteger (const juce::String& text)
    {
        // The limit is tested before each multiplication, so a value below a sixteenth of the
        // maximum can grow tenfold and still fit. Further digits are then ignored.
        constexpr juce::int64 limit = std::numeric_limits<juce::int64>::max() / 16;
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;

        juce::int64 value = 0;
        // Stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0.
        while (juce::CharacterFunctions::isDigit (*p) && value < limit)
            value = value * 10 + (juce::int64) (p.getAndAdvance() - '0');
        return negative ? -value : value;
    }

    int readQuality (const juce::XmlElement& entry)
    {
        // Only a missing attribute means OK. One that is present without a number, such as "good",
        // reads as 0, which is Avoid.
        if (! entry.hasAttribute ("quality"))
            return OK;
        const auto q = readLeadingInteger (entry.getStringAttribute ("quality"));
        // Clamped before the cast, which could otherwise turn 4294967296 into 0 and so into an
        // Avoid rating.
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), q);
    }

    /** A stored parameter value as a normalised one: NaN and infinities read as if missing. */
    float readNormalisedValue (const juce::XmlElement& p)
    {
        if (! p.hasAttribute ("v"))
            return 0.5f;
        const double v = LocaleFreeNumbers::readDouble (p.getStringAttribute ("v"));
        // Infinity becomes 0.5 and not 1.0, while a finite 1.7 is clamped to 1.0. Testing first
        // also matters for NaN, which jlimit would hand through.
        return std::isfinite (v) ? (float) juce::jlimit (0.0, 1.0, v) : 0.5f;
    }

    float entryWeight (const TrainingEntry& e) noexcept { return e.quality == Best ? 3.0f : 1.0f; }
}   // namespace

//==============================================================================
juce::String makeEntryUuid (juce::int64 millisSinceEpoch)
{
    // Each group is the upper 32 bits of a 48-bit value computed from the one before, so the text
    // depends on the clock value alone. Two entries made in the same millisecond share it, which
    // is harmless as no lookup uses it. Groups aren't padded, so the length varies.
    constexpr std::uint64_t multiplier = 0x5DEECE66DULL;
    constexpr std::uint64_t mask48 = (std::uint64_t { 1 } << 48) - 1;

    auto s = (std::uint64_t) millisSinceEpoch;
    juce::StringArray groups;
    for (int i = 0; i < 4; ++i)
    {
        s = (s * multiplier + 11) & mask48;   // wrapping in 64 bits keeps the value mod 2^48 right
        groups.add (juce::String::toHexString ((juce::int64) (s >> 16)));
    }
    return groups.joinIntoString ("-");
}

juce::String makeEntryUuid() { return makeEntryUuid (juce::Time::currentTimeMillis()); }

//==============================================================================
TrainingEntry* BrainDatabase::findEntryByName (const juce::String& name)
{
    // The pointer leads into the vector, so it must not be kept across add() or a removal.
    auto found = std::find_if (entries.begin(), entries.end(), [&] (const TrainingEntry& e) { return e.name == name; });
    return found != entries.end() ? &*found : nullptr;
}

void BrainDatabase::add (TrainingEntry&& entry)
{
    if (entry.uuid.isEmpty())
        entry.uuid = makeEntryUuid();
    entries.push_back (std::move (entry));
}

void BrainDatabase::removeTag (const juce::String& tag)
{
    // remove_if keeps the remaining entries in order, which matters because the first of several
    // equal names is the one found.
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&] (const TrainingEntry& e) { return e.isPositive() && e.tag == tag; }),
                   entries.end());
}

void BrainDatabase::removeAvoidEntries()
{
    entries.erase (
        std::remove_if (entries.begin(), entries.end(), [] (const TrainingEntry& e) { return e.quality == Avoid; }),
        entries.end());
}

void BrainDatabase::removeDuplicateNames()
{
    std::set<juce::String> seen;
    std::vector<bool> keep (entries.size(), true);
    // Walking backwards meets the last entry of a name first, so that one is kept: A, B, A leaves
    // B and the second A. The decrement inside the condition also copes with an empty set, where
    // an unsigned index can't go below 0.
    for (size_t i = entries.size(); i-- > 0;)
    {
        const auto& name = entries[i].name;
        if (name.isEmpty())
            continue;
        if (! seen.insert (name).second)
            keep[i] = false;
    }

    // Moved over in forward order, so the survivors keep their relative positions.
    std::vector<TrainingEntry> survivors;
    survivors.reserve (entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (keep[i])
            survivors.push_back (std::move (entries[i]));
    entries = std::move (survivors);
}

std::vector<const TrainingEntry*> BrainDatabase::getPositiveEntries() const
{
    std::vector<const TrainingEntry*> result;
    for (const auto& e : entries)
        if (e.isPositive())
            result.push_back (&e);
    return result;
}

std::vector<const TrainingEntry*> BrainDatabase::getEntriesWithTag (const juce::String& tag) const
{
    std::vector<const TrainingEntry*> result;
    for (const auto& e : entries)
        if (e.isPositive() && e.tag == tag)
            result.push_back (&e);
    return result;
}

int BrainDatabase::countEntriesWithTag (const juce::String& tag) const { return (int) getEntriesWithTag (tag).size(); }

juce::StringArray BrainDatabase::getKnownTags() const
{
    juce::StringArray tags;
    // The comparison is case-sensitive although the sorting isn't: "Pad" and "pad" both stay in
    // the list, next to each other.
    for (const auto& e : entries)
        if (e.isPositive() && ! tags.contains (e.tag, false))
            tags.add (e.tag);
    tags.sort (true);
    return tags;
}

int BrainDatabase::getNumKnownTags() const { return getKnownTags().size(); }

//==============================================================================
float BrainDatabase::getTagMean (const juce::String& tag, int index) const
{
    float sum = 0.0f, weightSum = 0.0f;
    for (const auto* e : getEntriesWithTag (tag))
    {
        // A vector from a file may be shorter than the index asks for. Such an entry is left out
        // of both sums instead of counting as 0.
        if (index < 0 || (size_t) index >= e->params.size())
            continue;
        const float w = entryWeight (*e);
        sum += w * e->params[(size_t) index];
        weightSum += w;
    }
    // A Best entry at 0.8 and an OK entry at 0.4 give (3 * 0.8 + 0.4) / 4 = 0.7.
    return weightSum > 0.0f ? sum / weightSum : 0.5f;
}

float BrainDatabase::getTagVariance (const juce::String& tag, int index) const
{
    const auto members = getEntriesWithTag (tag);
    // One entry has no spread, and a variance of 0 would look like perfect agreement. For values
    // in 0..1 the variance can't exceed 0.25, so 1.0 stands clearly apart as "unknown".
    if (members.size() < 2)
        return 1.0f;

    const float mean = getTagMean (tag, index);
    float sum = 0.0f, weightSum = 0.0f;
    for (const auto* e : members)
    {
        if (index < 0 || (size_t) index >= e->params.size())
            continue;
        const float w = entryWeight (*e);
        const float d = e->params[(size_t) index] - mean;
        sum += w * d * d;
        weightSum += w;
    }
    // With 0.8 rated Best and 0.4 rated OK the mean is 0.7, and (3 * 0.01 + 0.09) / 4 gives 0.03.
    return weightSum > 0.0f ? sum / weightSum : 1.0f;
}

float BrainDatabase::getBetweenTagVariance (int index) const
{
    const auto tags = getKnownTags();
    const int n = tags.size();
    if (n < 2)
        return 0.0f;

    std::vector<float> means;
    float sum = 0.0f;
    for (const auto& tag : tags)
    {
        // Each tag counts once, however many entries it has. Means of 0.2 and 0.6 have their
        // centre at 0.4 and give (0.04 + 0.04) / 2 = 0.04.
        means.push_back (getTagMean (tag, index));
        sum += means.back();
    }
    const float centre = sum / (float) n;
    float spread = 0.0f;
    for (const float m : means)
        spread += (m - centre) * (m - centre);
    return spread / (float) n;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> BrainDatabase::createXml() const
{
    auto root = std::make_unique<juce::XmlElement> ("BRAIN_DATA");
    for (const auto& e : entries)
    {
        auto* entry = root->createNewChildElement ("ENTRY");
        entry->setAttribute ("uuid", e.uuid);
        entry->setAttribute ("name", e.name);
        entry->setAttribute ("tag", e.tag);
        entry->setAttribute ("quality", e.quality);

        auto* params = entry->createNewChildElement ("PARAMS");
        for (size_t i = 0; i < e.params.size(); ++i)
        {
            auto* p = params->createNewChildElement ("P");
            // The reader places values by this index and not by their order in the file.
            p->setAttribute ("i", (int) i);
            p->setAttribute ("v", LocaleFreeNumbers::writeDouble ((double) e.params[i]));
        }
    }
    return root;
}

// Works in two passes: the first finds the highest usable index, the second fills a vector of
// exactly that size. Index 0 with 0.3 and index 3 without "v" give 0.3, 0, 0, 0.5.
std::vector<float> BrainDatabase::readParams (const juce::XmlElement* params)
{
    if (params == nullptr)
        return {};

    juce::int64 highest = -1;
    for (const auto* p : params->getChildIterator())
    {
        const auto i = p->hasAttribute ("i") ? readLeadingInteger (p->getStringAttribute ("i")) : -1;
        // Larger indices are skipped, not clamped, so one absurd index can't set the size of the
        // allocation.
        if (i < maxVectorLength)
            highest = std::max (highest, i);
    }
    if (highest < 0)
        return {};

    std::vector<float> values ((size_t) highest + 1, 0.0f);
    for (const auto* p : params->getChildIterator())
    {
        if (! p->hasAttribute ("i"))
            continue;
        const auto i = readLeadingInteger (p->getStringAttribute ("i"));
        // When an index occurs twice, the later element wins.
        if (i >= 0 && i <= highest)
            values[(size_t) i] = readNormalisedValue (*p);
    }
    return values;
}

bool BrainDatabase::loadFromXml (const juce::XmlElement& root)
{
    if (root.getTagName() != "BRAIN_DATA")
        return false;

    std::vector<TrainingEntry> loaded;
    size_t totalValues = 0;
    for (const auto* element : root.getChildIterator())
    {
        if (element->getTagName() != "ENTRY")
            continue;

        TrainingEntry e;
        e.uuid = element->getStringAttribute ("uuid");
        e.name = element->getStringAttribute ("name");
        e.tag = element->getStringAttribute ("tag");
        e.quality = readQuality (*element);

        const juce::XmlElement* params = nullptr;
        for (const auto* child : element->getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("PARAMS"))
            {
                params = child;
                break;
            }
        // An entry without PARAMS is kept with an empty vector, which the statistics then skip.
        e.params = readParams (params);

        totalValues += e.params.size();
        // Checked after every entry. One entry adds at most maxVectorLength values, so the total
        // can't run far past the limit before loading stops.
        if (totalValues > maxTotalValues)
            return false;
        loaded.push_back (std::move (e));
    }

    entries = std::move (loaded);
    return true;
}
}
