/*
 * Pins down the training set on its own, without a processor or a file: how entries come out of
 * XML, which of them survive a removal, and the numbers worked out per tag. Sets are built from
 * literal entries or through loaded(), then read back by position, because the order of entries is
 * part of what the set promises. Ratings matter throughout: entries above Avoid make a tag known
 * and feed its statistics.
 */
#include "Brain/BrainDatabase.h"
#include "TrainingEntries.h"

#include <gtest/gtest.h>

using namespace tarvelo;
using test::entry;

namespace
{
// The null check stands beside the expectation because EXPECT doesn't stop the function, and
// ASSERT can't be used in one that returns a value.
BrainDatabase loaded (const juce::String& xmlText)
{
    BrainDatabase set;
    auto xml = juce::parseXML (xmlText);
    EXPECT_NE (xml, nullptr);
    if (xml != nullptr)
    {
        EXPECT_TRUE (set.loadFromXml (*xml));
    }
    return set;
}
}   // namespace

// The groups are plain hex without leading zeros, so their lengths vary: a clock of 0 gives "0"
// and "40942d".
TEST (EntryUuid, FollowsTheLinearCongruentialStepsFromTheClock)
{
    EXPECT_EQ (makeEntryUuid (1000), "16eecd64-f8012b56-7f4ac65e-1501f918");
    EXPECT_EQ (makeEntryUuid (0), "0-40942d-aa8544e-2d3873c4");
}

TEST (BrainDatabase, ReadsSparseParamsMissingValuesAndMissingQuality)
{
    // Indices 0 and 3 give a vector of four with the gap filled by 0, while a value without v
    // reads 0.5. The P without an index is dropped, and WEIGHTS and OTHER don't count as entries.
    const auto set = loaded (R"(<BRAIN_DATA>
        <ENTRY uuid="u1" name="sparse" tag="pad" quality="2">
          <PARAMS><P i="0" v="0.25"/><P i="3" v="0.75"/><P v="0.9"/></PARAMS>
        </ENTRY>
        <ENTRY name="no v" tag="bass"><params><X i="1"/><P i="0"/></params></ENTRY>
        <ENTRY name="none" tag="lead" quality="junk"/>
        <WEIGHTS><W i="0" id="a" v="0.5"/></WEIGHTS>
        <OTHER/>
      </BRAIN_DATA>)");

    ASSERT_EQ (set.getEntries().size(), 3u);
    EXPECT_EQ (set.getEntries()[0].uuid, "u1");
    EXPECT_EQ (set.getEntries()[0].quality, Best);
    EXPECT_EQ (set.getEntries()[0].params, (std::vector<float> { 0.25f, 0.0f, 0.0f, 0.75f }));

    EXPECT_EQ (set.getEntries()[1].uuid, "");   // stays empty: only add() makes identifiers
    EXPECT_EQ (set.getEntries()[1].quality, OK);   // a missing quality reads as OK
    EXPECT_EQ (set.getEntries()[1].params, (std::vector<float> { 0.5f, 0.5f }));   // PARAMS in any case, any child name

    EXPECT_EQ (set.getEntries()[2].quality, Avoid);   // text without a number reads 0
    EXPECT_TRUE (set.getEntries()[2].params.empty());
}

TEST (BrainDatabase, AnotherRootIsRefusedAndKeepsTheEntries)
{
    BrainDatabase set;
    set.add (entry ("kept", "pad", OK, { 0.5f }));
    // The root starts with the right name, so a comparison by prefix would wrongly accept it.
    auto xml = juce::parseXML ("<BRAIN_DATA_X><ENTRY name=\"new\"/></BRAIN_DATA_X>");
    EXPECT_FALSE (set.loadFromXml (*xml));
    ASSERT_EQ (set.getEntries().size(), 1u);
    EXPECT_EQ (set.getEntries()[0].name, "kept");
    EXPECT_FALSE (set.getEntries()[0].uuid.isEmpty());
}

TEST (BrainDatabase, KeepsTheLastOfEachNameAndEveryUnnamedEntry)
{
    BrainDatabase set ({ entry ("dup", "pad", Best, { 0.1f }), entry ("", "pad", OK, { 0.2f }),
                         entry ("other", "arp", OK, { 0.3f }), entry ("", "pad", OK, { 0.4f }),
                         entry ("dup", "bass", OK, { 0.5f }) });
    // The last "dup" wins even though the first is rated higher, and it stays at its own place at
    // the end instead of moving up to the first one's.
    set.removeDuplicateNames();

    ASSERT_EQ (set.getEntries().size(), 4u);
    EXPECT_EQ (set.getEntries()[0].params[0], 0.2f);
    EXPECT_EQ (set.getEntries()[1].name, "other");
    EXPECT_EQ (set.getEntries()[2].params[0], 0.4f);
    EXPECT_EQ (set.getEntries()[3].tag, "bass");
    EXPECT_EQ (set.getEntries()[3].quality, OK);
}

TEST (BrainDatabase, KnownTagsAreThePositiveOnesSortedIgnoringCase)
{
    BrainDatabase set ({ entry ("", "bass", OK, {}), entry ("", "Pad", Best, {}), entry ("", "arp", OK, {}),
                         entry ("", "bass", Best, {}), entry ("", "fx", Avoid, {}), entry ("", "odd", -3, {}) });
    // A case-sensitive sort would put "Pad" first. "fx" and "odd" are left out because their
    // entries are rated 0 and below.
    EXPECT_EQ (set.getKnownTags(), juce::StringArray ({ "arp", "bass", "Pad" }));
    EXPECT_EQ (set.getNumKnownTags(), 3);
    EXPECT_EQ (set.countEntriesWithTag ("bass"), 2);
    EXPECT_EQ (set.countEntriesWithTag ("fx"), 0);

    set.add (entry ("", "", OK, {}));
    EXPECT_TRUE (set.getKnownTags().contains (""));
}

TEST (BrainDatabase, TagStatisticsWeighBestThreeTimes)
{
    BrainDatabase set ({ entry ("", "pad", Best, { 0.2f, 0.4f }), entry ("", "pad", Best, { 0.8f, 0.4f }),
                         entry ("", "pad", OK, { 0.5f }), entry ("", "pad", Avoid, { 0.0f, 0.0f }),
                         entry ("", "solo", OK, { 0.9f, 0.1f }) });

    // Worked out: (0.6 + 2.4 + 0.5) / 7 = 0.5. The Avoid entry adds neither its value nor a
    // weight.
    EXPECT_NEAR (set.getTagMean ("pad", 0), (3 * 0.2 + 3 * 0.8 + 0.5) / 7, 1e-6);
    EXPECT_NEAR (set.getTagMean ("pad", 1), 0.4, 1e-6);   // the short entry doesn't count there
    EXPECT_FLOAT_EQ (set.getTagMean ("pad", 7), 0.5f);   // nobody has a value there
    EXPECT_FLOAT_EQ (set.getTagMean ("none", 0), 0.5f);

    // Around the mean of 0.5 both Best values lie 0.3 away, which squares to 0.09, and the OK
    // value lies on it.
    EXPECT_NEAR (set.getTagVariance ("pad", 0), (3 * 0.09 + 3 * 0.09 + 0.0) / 7, 1e-6);
    EXPECT_NEAR (set.getTagVariance ("pad", 1), 0.0, 1e-9);   // two equal values
    EXPECT_FLOAT_EQ (set.getTagVariance ("pad", 7), 1.0f);
    EXPECT_FLOAT_EQ (set.getTagVariance ("solo", 0), 1.0f);   // a single entry

    // tag means 0.5 and 0.9 at position 0: their population variance
    EXPECT_NEAR (set.getBetweenTagVariance (0), 0.04, 1e-6);
    set.removeTag ("solo");
    EXPECT_FLOAT_EQ (set.getBetweenTagVariance (0), 0.0f);   // fewer than two tags
}

TEST (BrainDatabase, RemovalsKeepTheOrderOfTheRest)
{
    BrainDatabase set ({ entry ("1", "pad", OK, {}), entry ("2", "pad", Avoid, {}), entry ("3", "arp", Best, {}),
                         entry ("4", "pad", Best, {}), entry ("5", "arp", Avoid, {}) });
    // Takes entries 1 and 4, leaving 2, 3 and 5; the next removal then drops 2 and 5.
    set.removeTag ("pad");
    ASSERT_EQ (set.getEntries().size(), 3u);
    EXPECT_EQ (set.getEntries()[0].name, "2");   // an Avoid entry of the tag stays
    EXPECT_EQ (set.getEntries()[1].name, "3");

    set.removeAvoidEntries();
    ASSERT_EQ (set.getEntries().size(), 1u);
    EXPECT_EQ (set.getEntries()[0].name, "3");
}

TEST (BrainDatabase, AnEntryWithoutValuesWritesAnEmptyParamsElement)
{
    BrainDatabase set ({ entry ("n", "t", Best, {}) });
    auto xml = set.createXml();
    auto* e = xml->getChildByName ("ENTRY");
    ASSERT_NE (e, nullptr);
    ASSERT_NE (e->getChildByName ("PARAMS"), nullptr);
    EXPECT_EQ (e->getChildByName ("PARAMS")->getNumChildElements(), 0);
    EXPECT_EQ (e->getStringAttribute ("quality"), "2");
}
