/*
 * Runs the whole Brain against real files in a temporary folder: loading at start, adding and
 * rating sounds, naming, saving, clearing, evaluating and generating. Most tests use a processor
 * of four parameters, so that expected vectors and blends can be worked out by hand; the last one
 * uses the plugin's own. The fixture wires the Brain's callbacks to counters, and a test compares
 * those with the set in memory and the text on disk, since a change has to reach all three or
 * none. A second Brain on the same file shows what a later start would read. Two parameterised
 * suites feed in damaged files: those refused as a whole, and those loaded with their bad values
 * repaired.
 */
#include "Brain/Brain.h"
#include "plugin/PluginProcessor.h"
#include "presets/PresetManager.h"
#include "support/FullDisk.h"
#include "support/ParameterTreeHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

using namespace tarvelo;

namespace
{
/** A processor with four parameters, so vectors and written values can be worked out by hand. */
struct SmallProcessor : test::ParameterTreeHost
{
    SmallProcessor() : ParameterTreeHost (makeLayout()) {}

    // Static because the constructor calls it to build the argument of the base class, before the
    // object itself exists. The order of the parameters here is the order of the values in a
    // training vector: a, b, mwtarget, c.
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "a", 1 }, "a",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "b", 1 }, "b", juce::NormalisableRange<float> (0.0f, 10.0f, 1.0f), 5.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "mwtarget", 1 }, "mw", juce::NormalisableRange<float> (0.0f, 22.0f, 1.0f), 22.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "c", 1 }, "c",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.75f));
        return layout;
    }
};

/** A state tree as a preset holds it: PARAM children with plain values. */
juce::ValueTree state (float a, float b, float mw, float c)
{
    // The values go in as given, without snapping to a parameter's steps, so a test can hand over
    // something like 3.3 for "b". They are plain values: 5 for "b" becomes 0.5 in a vector.
    juce::ValueTree tree ("Brivane_Synth");
    const std::pair<const char*, float> values[] { { "a", a }, { "b", b }, { "mwtarget", mw }, { "c", c } };
    for (const auto& [id, v] : values)
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", v } }), nullptr);
    return tree;
}

// An id that isn't in the tree reads as 0, because an invalid ValueTree has no properties. It
// looks at direct children and doesn't go into nested ones.
float valueOf (const juce::ValueTree& tree, const juce::String& id)
{
    return (float) tree.getChildWithProperty ("id", id).getProperty ("value");
}

struct BrainTest : public ::testing::Test
{
    // The order of these members matters: presets is built from the processor and the folder, and
    // destruction runs backwards, so the folder goes last. dataFile can be pointed elsewhere as
    // long as that happens before makeBrain().
    test::TempFolder temp;
    SmallProcessor processor;
    PresetManager presets { processor.apvts, temp.folder.getChildFile ("presets") };
    juce::File dataFile = temp.folder.getChildFile ("brain_data.qrx");
    int dataChanges = 0, saveFailures = 0, tagLimits = 0;

    // The callbacks are set before initialise(), so a change reported while loading is counted
    // too. They hold a pointer to the fixture, and Brains made by one test share the counters and
    // the data file, while each has its own set in memory. "mwtarget" is excluded in each of them.
    std::unique_ptr<Brain> makeBrain (std::uint32_t seed = 1)
    {
        auto brain = std::make_unique<Brain> (processor.apvts, presets, dataFile, seed);
        brain->onDataChanged = [this] { ++dataChanges; };
        brain->onSaveFailed = [this] { ++saveFailures; };
        brain->onTagLimitReached = [this] { ++tagLimits; };
        brain->initialise ({ "mwtarget" });
        return brain;
    }

    // The host side takes values from 0 to 1, so the plain value is converted first: 7 for
    // "mwtarget", whose range ends at 22, is passed on as 7/22.
    void setParameter (const juce::String& id, float plain)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
};

/** Every value a consumer can see is a finite number in range. */
void expectSane (Brain& brain, SmallProcessor& processor)
{
    for (const auto& e : brain.getTrainingSet().getEntries())
    {
        EXPECT_LE (e.params.size(), (size_t) BrainDatabase::maxVectorLength);
        // A NaN fails both comparisons, so the range check rules it out as well.
        for (float v : e.params)
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << v;
    }
    for (float w : brain.getWeights().getWeights())
        ASSERT_TRUE (std::isfinite (w));

    const auto rating = brain.evaluateCurrent();
    EXPECT_TRUE (rating.quality >= 0.0f && rating.quality <= 2.0f) << rating.quality;
    EXPECT_TRUE (std::isfinite (rating.distance));

    // Asks for each known tag at once, with full randomness and a tag nobody has, to push the
    // generator as far from the stored vectors as a request can.
    GenerationRequest request;
    for (const auto& tag : brain.getKnownTags())
        request.tagWeights.push_back ({ tag, 1.0f });
    request.randomness = 1.0f;
    request.tagWeights.push_back ({ "no such tag", 1.0f });
    const auto generated = brain.generate (request);
    // An invalid tree is an accepted answer, as nothing can be read from it. When there is a
    // sound, each parameter is held against its own plain range, which also catches a NaN.
    if (generated.isValid())
        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const float v = valueOf (generated, ranged->getParameterID());
            const auto& range = ranged->getNormalisableRange();
            EXPECT_TRUE (v >= range.start && v <= range.end) << ranged->getParameterID() << " " << v;
        }
}
}   // namespace

//==============================================================================
TEST_F (BrainTest, WritesTheDataFileInItsExactFormat)
{
    // Loaded first, so the uuid is known; the update in place keeps it.
    dataFile.replaceWithText (
        R"(<BRAIN_DATA><ENTRY uuid="16eecd64-f8012b56-7f4ac65e-1501f918" name="A&amp;B" tag="pad"/></BRAIN_DATA>)");
    auto brain = makeBrain();
    // The name matches the loaded entry, so its tag, quality and values are replaced and no second
    // entry appears.
    ASSERT_TRUE (brain->addToTrainingSet (state (1.0f, 5.0f, 0.0f, 0.3f), Best, "pad \"1\"", "A&B"));

    // Values are normalised: 5 of 10 is written as 0.5. The float 0.3 is written as a double with
    // 15 digits, which is where 0.300000011920929 comes from. "mwtarget" has a value and a weight
    // although it is excluded: exclusion doesn't take a parameter out of the vector.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<BRAIN_DATA>\r\n"
        "  <ENTRY uuid=\"16eecd64-f8012b56-7f4ac65e-1501f918\" name=\"A&amp;B\" tag=\"pad &quot;1&quot;\"\r\n"
        "         quality=\"2\">\r\n"
        "    <PARAMS>\r\n"
        "      <P i=\"0\" v=\"1.0\"/>\r\n"
        "      <P i=\"1\" v=\"0.5\"/>\r\n"
        "      <P i=\"2\" v=\"0.0\"/>\r\n"
        "      <P i=\"3\" v=\"0.300000011920929\"/>\r\n"
        "    </PARAMS>\r\n"
        "  </ENTRY>\r\n"
        "  <WEIGHTS>\r\n"
        "    <W i=\"0\" id=\"a\" v=\"1.0\"/>\r\n"
        "    <W i=\"1\" id=\"b\" v=\"1.0\"/>\r\n"
        "    <W i=\"2\" id=\"mwtarget\" v=\"1.0\"/>\r\n"
        "    <W i=\"3\" id=\"c\" v=\"1.0\"/>\r\n"
        "  </WEIGHTS>\r\n"
        "</BRAIN_DATA>\r\n";
    EXPECT_EQ (dataFile.loadFileAsString(), expected);

    // An empty set keeps only the weights.
    brain->clearAllData();
    EXPECT_TRUE (dataFile.loadFileAsString().contains ("<BRAIN_DATA>\r\n  <WEIGHTS>"));
    EXPECT_FALSE (dataFile.loadFileAsString().contains ("ENTRY"));
}

TEST_F (BrainTest, LoadsAtStartKeepingTheLastOfTwoNamesAndInitialisesOnce)
{
    // The first "twin" is rated higher than the second, yet it is the one dropped: position in the
    // file decides, not quality. The unnamed entry is not a duplicate of anything.
    dataFile.replaceWithText (R"(<BRAIN_DATA>
        <ENTRY uuid="1" name="twin" tag="pad" quality="2"><PARAMS><P i="0" v="0.1"/></PARAMS></ENTRY>
        <ENTRY uuid="2" name="" tag="arp"><PARAMS><P i="0" v="0.2"/></PARAMS></ENTRY>
        <ENTRY uuid="3" name="twin" tag="bass" quality="1"><PARAMS><P i="0" v="0.3"/></PARAMS></ENTRY>
      </BRAIN_DATA>)");
    const auto before = dataFile.loadFileAsString();
    auto brain = makeBrain();

    EXPECT_EQ (dataChanges, 1);
    EXPECT_EQ (brain->getParameterIds(), (std::vector<juce::String> { "a", "b", "mwtarget", "c" }));
    const auto& entries = brain->getTrainingSet().getEntries();
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].uuid, "2");
    EXPECT_EQ (entries[1].uuid, "3");
    EXPECT_EQ (brain->getKnownTags(), juce::StringArray ({ "arp", "bass" }));
    EXPECT_EQ (brain->getNumTrainingPresets(), 2);

    // A second call is ignored as a whole. The excluded ids stay as they were, and the file isn't
    // read again, or dataChanges would be 2.
    brain->initialise ({ "a", "b" });
    EXPECT_EQ (brain->getExcludedIds(), juce::StringArray ({ "mwtarget" }));
    EXPECT_EQ (brain->getParameterIds().size(), 4u);
    EXPECT_EQ (dataChanges, 1);
    // The file still holds three entries while the set holds two. The dropped duplicate disappears
    // from disk with the next change that is saved.
    EXPECT_EQ (dataFile.loadFileAsString(), before);   // loading writes nothing

    // Without a file: empty, silent, and still nothing on disk.
    dataFile.deleteFile();
    dataChanges = 0;
    auto fresh = makeBrain();
    EXPECT_EQ (fresh->getNumTrainingPresets(), 0);
    EXPECT_EQ (dataChanges, 0);
    EXPECT_FALSE (dataFile.exists());
}

TEST_F (BrainTest, AddingByANameUpdatesInPlaceAndEmptyNamesAppend)
{
    auto brain = makeBrain();
    ASSERT_TRUE (brain->addToTrainingSet (state (0.1f, 1, 0, 0.1f), Avoid, "dark", "first"));
    ASSERT_TRUE (brain->addToTrainingSet (state (0.2f, 2, 0, 0.2f), OK, "pad", "second"));
    // Copied before the next additions, because replacing "first" must keep its identifier
    // although its other values change.
    const auto uuid = brain->getTrainingSet().getEntries()[0].uuid;

    ASSERT_TRUE (brain->addToTrainingSet (state (1.0f, 10, 22, 1.0f), Best, "lead", "first"));
    ASSERT_TRUE (brain->addToTrainingSet (state (0.5f, 5, 11, 0.5f), OK, "pad", ""));
    ASSERT_TRUE (brain->addToTrainingSet (state (0.5f, 5, 11, 0.5f), OK, "pad", ""));

    const auto& entries = brain->getTrainingSet().getEntries();
    ASSERT_EQ (entries.size(), 4u);
    EXPECT_EQ (entries[0].uuid, uuid);
    EXPECT_EQ (entries[0].name, "first");
    EXPECT_EQ (entries[0].quality, Best);
    EXPECT_EQ (entries[0].tag, "lead");
    // Each value given is the top of its parameter's range, so the normalised vector is all ones.
    EXPECT_EQ (entries[0].params, (std::vector<float> { 1.0f, 1.0f, 1.0f, 1.0f }));
    EXPECT_EQ (entries[1].name, "second");
    // "second" and the two unnamed entries. Unnamed sounds are appended each time, even when tag
    // and values are the same.
    EXPECT_EQ (brain->getNumPresetsWithTag ("pad"), 3);
    EXPECT_EQ (dataChanges, 5);

    // The file holds the same set.
    auto reread = std::make_unique<Brain> (processor.apvts, presets, dataFile, 1);
    reread->initialise ({});
    ASSERT_EQ (reread->getTrainingSet().getEntries().size(), 4u);
    EXPECT_EQ (reread->getTrainingSet().getEntries()[0].uuid, uuid);
    // Compared without a tolerance: a float has to survive the way through decimal text and back
    // exactly.
    EXPECT_EQ (reread->getTrainingSet().getEntries()[3].params, entries[3].params);
}

TEST_F (BrainTest, AddingTellsANewEntryFromAReplacedOne)
{
    auto brain = makeBrain();
    EXPECT_EQ (brain->addOrUpdateEntry (state (0.1f, 1, 0, 0), OK, "pad", "p"), Brain::AddOutcome::added);
    EXPECT_EQ (brain->addOrUpdateEntry (state (0.2f, 2, 0, 0), Best, "pad", "p"), Brain::AddOutcome::updated);
    EXPECT_EQ (brain->addOrUpdateEntry (state (0.2f, 2, 0, 0), Best, "pad", ""), Brain::AddOutcome::added);
    EXPECT_EQ (brain->addOrUpdateEntry (state (0.2f, 2, 0, 0), Best, "pad", ""), Brain::AddOutcome::added);
    // "pad" is already known, so starting at 1 brings the number of tags exactly to the limit.
    for (int i = 1; i < Brain::maxKnownTags; ++i)
        ASSERT_EQ (brain->addOrUpdateEntry (state (0.3f, 3, 0, 0), OK, "t" + juce::String (i), {}),
                   Brain::AddOutcome::added);
    // Renaming the tag of "p" wouldn't free "pad", which the two unnamed entries still use, so
    // this would be one tag above the limit. Updating an existing entry is refused just as adding
    // one is, and the entry keeps its old tag.
    EXPECT_EQ (brain->addOrUpdateEntry (state (0.3f, 3, 0, 0), OK, "one too many", "p"), Brain::AddOutcome::refused);
    EXPECT_EQ (brain->getTrainingSet().getEntries()[0].tag, "pad");
}

TEST_F (BrainTest, AChangedSoundIsNamedApartFromItsPreset)
{
    auto brain = makeBrain();
    // As loaded from its file; the parameters hand "b" back snapped to 3.
    const auto preset = state (0.2f, 3.3f, 0, 0.4f);
    // Equal to the preset once its 3.3 is snapped to the steps of "b". Without snapping both
    // sides, an untouched preset would already count as changed.
    const auto unchanged = state (0.2f, 3.0f, 0, 0.4f);
    const auto edited = state (0.9f, 3.0f, 0, 0.4f);
    const auto generated = state (0.5f, 7.0f, 0, 0.1f);

    EXPECT_EQ (brain->nameForSound (unchanged, "Pad", preset), "Pad");
    EXPECT_EQ (brain->nameForSound (edited, "Pad", preset), "Pad (variant 1)");
    EXPECT_EQ (brain->nameForSound (unchanged, "Pad", {}), "Pad (variant 1)");   // no preset to compare with

    // One changed sound keeps its name however often it is rated; another gets the next one.
    ASSERT_TRUE (brain->addToTrainingSet (edited, OK, "pad", brain->nameForSound (edited, "Pad", preset)));
    // The set now holds this sound as variant 1, and it is recognised by its values. Otherwise
    // each rating would create another variant of the same sound.
    EXPECT_EQ (brain->nameForSound (edited, "Pad", preset), "Pad (variant 1)");
    EXPECT_EQ (brain->nameForSound (generated, "Pad", preset), "Pad (variant 2)");

    // A gap is filled; a sound that is already there is found behind it.
    ASSERT_TRUE (brain->addToTrainingSet (generated, OK, "pad", "Pad (variant 3)"));
    // Variants 1 and 3 are taken by other sounds, so a new one gets the free 2.
    EXPECT_EQ (brain->nameForSound (state (0.6f, 1.0f, 0, 0.1f), "Pad", preset), "Pad (variant 2)");
    // The search for the same sound has to go on past the free number 2. If it stopped at the
    // first gap, this sound would be stored twice.
    EXPECT_EQ (brain->nameForSound (generated, "Pad", preset), "Pad (variant 3)");
    // The same sound under another preset's name is that preset's own business.
    EXPECT_EQ (brain->nameForSound (generated, "Lead", preset), "Lead (variant 1)");
}

TEST_F (BrainTest, ReadsAStateByIdSnappedAndNormalised)
{
    auto brain = makeBrain();
    setParameter ("c", 0.6f);
    // Built by hand, since state() can't leave out a parameter, a value or a level. The lookup
    // goes into nested elements in document order, so the "b" inside GROUP is met before the one
    // beside it.
    juce::ValueTree nested ("Brivane_Synth");
    juce::ValueTree group ("GROUP");
    group.appendChild (juce::ValueTree ("ANY", { { "id", "b" }, { "value", 7.4 } }), nullptr);   // any element type
    nested.appendChild (group, nullptr);
    nested.appendChild (juce::ValueTree ("PARAM", { { "id", "b" }, { "value", 1.0 } }), nullptr);   // later: not used
    nested.appendChild (juce::ValueTree ("PARAM", { { "id", "a" } }), nullptr);   // no value: 0
    nested.appendChild (juce::ValueTree ("PARAM", { { "id", "mwtarget" }, { "value", "nan" } }), nullptr);

    // Set before the sound is added, because that is when current values are fetched for what the
    // tree doesn't supply. 11 of 22 gives the 0.5 expected below.
    setParameter ("mwtarget", 11.0f);
    ASSERT_TRUE (brain->addToTrainingSet (nested, OK, "x", "n"));
    const auto& v = brain->getTrainingSet().getEntries()[0].params;
    ASSERT_EQ (v.size(), 4u);
    EXPECT_FLOAT_EQ (v[0], 0.0f);
    EXPECT_FLOAT_EQ (v[1], 0.7f);   // 7.4 snapped to 7
    EXPECT_FLOAT_EQ (v[2], 0.5f);   // no number: the parameter's current value
    EXPECT_FLOAT_EQ (v[3], 0.6f);   // missing: the parameter's current value
}

TEST_F (BrainTest, TheTagLimitRefusesAnEleventhTagButNotAnAvoidEntry)
{
    auto brain = makeBrain();
    // Ten different tags with a positive rating bring the set to its limit. The empty names keep
    // these entries apart, so none replaces another.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (brain->addToTrainingSet (state (0.1f * (float) i, 1, 0, 0), OK, "tag" + juce::String (i), {}));
    const auto before = dataFile.loadFileAsString();
    dataChanges = 0;

    // A refusal reaches the tag limit callback but not the change callback, and it leaves both the
    // set and the file as they were.
    EXPECT_FALSE (brain->addToTrainingSet (state (0.5f, 1, 0, 0), Best, "eleventh", "x"));
    EXPECT_EQ (tagLimits, 1);
    EXPECT_EQ (dataChanges, 0);
    EXPECT_EQ (brain->getTrainingSet().getEntries().size(), 10u);
    EXPECT_EQ (dataFile.loadFileAsString(), before);

    EXPECT_TRUE (brain->addToTrainingSet (state (0.5f, 1, 0, 0), OK, "tag3", "known tag"));
    // An Avoid entry doesn't make its tag known, so the same tag that was just refused adds
    // nothing to the count. Together with the entry for "tag3" this makes twelve.
    EXPECT_TRUE (brain->addToTrainingSet (state (0.5f, 1, 0, 0), Avoid, "eleventh", "x"));
    EXPECT_EQ (tagLimits, 1);
    EXPECT_EQ (brain->getTrainingSet().getEntries().size(), 12u);
}

TEST_F (BrainTest, RemovingATagOrTheAvoidEntriesRewritesTheFile)
{
    auto brain = makeBrain();
    brain->addToTrainingSet (state (0.1f, 1, 0, 0), OK, "pad", "p1");
    brain->addToTrainingSet (state (0.2f, 1, 0, 0), Avoid, "pad", "p2");
    brain->addToTrainingSet (state (0.3f, 1, 0, 0), Best, "arp", "a1");

    // Takes "p1" but leaves "p2", which carries the same tag and is rated Avoid. The file is
    // checked by name, because both the removal and what it spares have to reach the disk.
    brain->removeTag ("pad");
    EXPECT_EQ (brain->getKnownTags(), juce::StringArray ({ "arp" }));
    EXPECT_TRUE (dataFile.loadFileAsString().contains ("name=\"p2\""));
    EXPECT_FALSE (dataFile.loadFileAsString().contains ("name=\"p1\""));

    brain->clearAvoidData();
    EXPECT_EQ (brain->getTrainingSet().getEntries().size(), 1u);
    EXPECT_FALSE (dataFile.loadFileAsString().contains ("name=\"p2\""));
    EXPECT_EQ (saveFailures, 0);
}

TEST_F (BrainTest, ClearAllKeepsAGoodBackup)
{
    auto brain = makeBrain();
    brain->addToTrainingSet (state (0.1f, 1, 0, 0), OK, "pad", "p1");
    brain->addToTrainingSet (state (0.9f, 9, 0, 1), Best, "arp", "a1");
    // The text before clearing, which the backup has to match exactly.
    const auto full = dataFile.loadFileAsString();
    const auto backup = temp.folder.getChildFile ("brain_data_backup.qrx");
    EXPECT_EQ (brain->getBackupFile(), backup);

    EXPECT_TRUE (brain->clearAllData());
    EXPECT_EQ (backup.loadFileAsString(), full);
    EXPECT_EQ (brain->getTrainingSet().getEntries().size(), 0u);
    EXPECT_FALSE (dataFile.loadFileAsString().contains ("ENTRY"));

    // A second clear has nothing to keep and leaves the good backup alone.
    EXPECT_TRUE (brain->clearAllData());
    EXPECT_EQ (backup.loadFileAsString(), full);

    // The backup can't be written (a folder is in its way): nothing is cleared.
    brain->addToTrainingSet (state (0.5f, 5, 0, 0), OK, "pad", "p3");
    // Read after "p3" is saved, so the comparison at the end shows that the failed clear didn't
    // touch the data file.
    const auto withP3 = dataFile.loadFileAsString();
    backup.deleteFile();
    backup.getChildFile ("in the way").create();   // a folder that can't simply be replaced
    EXPECT_FALSE (brain->clearAllData());
    EXPECT_EQ (saveFailures, 1);
    EXPECT_EQ (brain->getTrainingSet().getEntries().size(), 1u);
    EXPECT_EQ (dataFile.loadFileAsString(), withP3);
}

TEST_F (BrainTest, ClearAllWithoutAFileStillWritesTheEmptySet)
{
    auto brain = makeBrain();
    // With no data file there is nothing to back up, so no backup appears. The clear still counts
    // as a change and creates the file.
    EXPECT_TRUE (brain->clearAllData());
    EXPECT_EQ (dataChanges, 1);
    EXPECT_TRUE (dataFile.existsAsFile());
    EXPECT_FALSE (brain->getBackupFile().exists());
}

TEST_F (BrainTest, AChangeTheFileCannotTakeIsReportedWithItsReasonAndUndone)
{
    auto brain = makeBrain();
    ASSERT_TRUE (brain->addToTrainingSet (state (0.1f, 1, 0, 0), OK, "pad", "p1"));
    // An Avoid entry, so that clearing the Avoid entries has something to remove and really gets
    // as far as writing.
    ASSERT_TRUE (brain->addToTrainingSet (state (0.2f, 2, 0, 0), Avoid, "", "p2"));
    ASSERT_TRUE (brain->getLastSaveResult().wasOk());
    const auto onDisk = dataFile.loadFileAsString();
    // The whole set as text, which covers order, identifiers, names, tags, ratings and values in
    // one comparison.
    const auto set = brain->getTrainingSet().createXml()->toString();
    const auto weights = brain->getWeights().getWeights();
    const int changes = dataChanges;

    // Every kind of change, each refused by the disk: nothing of it stays, in memory or on disk.
    const std::pair<const char*, std::function<bool()>> attempts[] {
        { "a new entry", [&] { return brain->addToTrainingSet (state (0.9f, 9, 0, 1), Best, "arp", "a1"); } },
        { "a new rating", [&] { return brain->addToTrainingSet (state (0.1f, 1, 0, 0), Best, "pad", "p1"); } },
        { "a removed tag", [&] { return brain->removeTag ("pad"); } },
        { "cleared Avoid entries", [&] { return brain->clearAvoidData(); } },
        { "clear all", [&] { return brain->clearAllData(); } },
    };
    int failures = 0;
    for (const auto& [what, attempt] : attempts)
    {
        SCOPED_TRACE (what);
        bool done = true;
        {
            // The disk is full just for the attempt. The block ends before the checks, which then
            // read the files under normal conditions.
            test::FullDisk full;
            // Without this, an attempt on a disk that isn't really full would succeed and the
            // failures below would point at the wrong cause.
            ASSERT_TRUE (full.active);
            done = attempt();
        }
        EXPECT_FALSE (done);
        // One report for each attempt: a failure told twice, or not at all, puts the two counters
        // out of step.
        EXPECT_EQ (saveFailures, ++failures);
        EXPECT_EQ (dataChanges, changes);   // no change to hear of
        EXPECT_EQ (brain->getTrainingSet().createXml()->toString(), set);
        EXPECT_EQ (brain->getWeights().getWeights(), weights);
        EXPECT_EQ (dataFile.loadFileAsString(), onDisk);
        EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles), 1);   // no backup, no leftovers
    }
    // The last attempt was clear all, which writes the backup before the data file. That is why
    // the message names the backup.
    EXPECT_EQ (brain->getLastSaveResult().getErrorMessage(), "brain_data_backup.qrx: File too large");
    {
        test::FullDisk full;
        EXPECT_EQ (brain->addOrUpdateEntry (state (0.9f, 9, 0, 1), Best, "arp", "a1"), Brain::AddOutcome::notSaved);
    }
    // An addition makes no backup, so here the data file is the one named. The entry was tried
    // twice by now and must have been undone both times, or the next outcome would be an update.
    EXPECT_EQ (brain->getLastSaveResult().getErrorMessage(), "brain_data.qrx: File too large");

    // Once the disk takes it, the same change stands.
    EXPECT_EQ (brain->addOrUpdateEntry (state (0.9f, 9, 0, 1), Best, "arp", "a1"), Brain::AddOutcome::added);
    EXPECT_TRUE (brain->getLastSaveResult().wasOk());
    EXPECT_TRUE (dataFile.loadFileAsString().contains ("name=\"a1\""));
    EXPECT_EQ (dataChanges, changes + 1);
}

TEST_F (BrainTest, AFileInPlaceOfItsFolderStopsTheFirstWriteWithTheSystemsReason)
{
    // An ordinary file stands where the data file's folder would have to be. Creating the Brain
    // isn't affected, because loading writes nothing; the first save is what fails.
    auto blocker = temp.folder.getChildFile ("not a folder");
    blocker.replaceWithText ("x");
    dataFile = blocker.getChildFile ("brain_data.qrx");
    auto brain = makeBrain();
    EXPECT_FALSE (brain->addToTrainingSet (state (0.1f, 1, 0, 0), OK, "pad", "p1"));
    EXPECT_EQ (saveFailures, 1);
    EXPECT_EQ (brain->getNumTrainingPresets(), 0);
    EXPECT_EQ (brain->getLastSaveResult().getErrorMessage(), "brain_data.qrx: Not a directory");
    EXPECT_FALSE (brain->saveToFile());
    // The file in the way belongs to somebody else and must not be deleted or replaced to make
    // room.
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}

//==============================================================================
struct UnreadableCase
{
    // Also becomes the name of the test once its spaces are turned into underscores, so it has to
    // be unique and consist of letters, digits and spaces.
    const char* what;
    // A function instead of the bytes themselves, so the large inputs are built when their own
    // test runs and not when the suite is registered.
    std::function<juce::MemoryBlock()> contents;
};

// GoogleTest finds this by argument type and prints the case's name with it. Without it, a failure
// would show the raw bytes of the struct.
void PrintTo (const UnreadableCase& c, std::ostream* os) { *os << c.what; }

class UnreadableDataFile : public BrainTest, public ::testing::WithParamInterface<UnreadableCase>
{};

TEST_P (UnreadableDataFile, IsMovedAsideBeforeANewFileIsWritten)
{
    const auto original = GetParam().contents();
    ASSERT_TRUE (dataFile.replaceWithData (original.getData(), original.getSize()));
    // Occupies the first name a file moved aside would get. The Brain has to choose another one,
    // as overwriting this would lose data saved earlier.
    const auto earlier = temp.folder.getChildFile ("brain_data_unreadable.qrx");
    earlier.replaceWithText ("kept from an earlier start");

    auto brain = makeBrain();
    EXPECT_EQ (brain->getTrainingSet().getEntries().size(), 0u);
    // A file that can't be read is no change of the set, so nobody is notified. The explicit load
    // below fails in the same way.
    EXPECT_EQ (dataChanges, 0);
    EXPECT_FALSE (brain->loadFromFile());

    juce::MemoryBlock onDisk;
    dataFile.loadFileAsData (onDisk);
    EXPECT_EQ (onDisk, original);   // start-up leaves it alone

    // The first save is the moment the old file is moved. Until then it stays where it was, so
    // starting and closing changes nothing on disk.
    ASSERT_TRUE (brain->addToTrainingSet (state (0.3f, 3, 0, 0.3f), OK, "pad", "new"));
    EXPECT_EQ (saveFailures, 0);
    EXPECT_EQ (earlier.loadFileAsString(), "kept from an earlier start");

    const auto aside = temp.folder.findChildFiles (juce::File::findFiles, false, "brain_data_unreadable*.qrx");
    // The earlier file and the new one. Their order isn't fixed, so the one that isn't "earlier"
    // is picked for the comparison.
    ASSERT_EQ (aside.size(), 2);
    juce::MemoryBlock moved;
    (aside[0] == earlier ? aside[1] : aside[0]).loadFileAsData (moved);
    EXPECT_EQ (moved, original);

    auto reread = std::make_unique<Brain> (processor.apvts, presets, dataFile, 1);
    reread->initialise ({});
    EXPECT_EQ (reread->getNumTrainingPresets(), 1);
}

INSTANTIATE_TEST_SUITE_P (
    Files, UnreadableDataFile,
    ::testing::Values (
        UnreadableCase { "not xml", [] { return juce::MemoryBlock ("\x01\x02 not <xml at all", 18); } },
        UnreadableCase { "another root",
                         [] {
                             // Well-formed XML that even contains an ENTRY, but under another
                             // root.
                             const juce::String text ("<PRESET><ENTRY name=\"x\"/></PRESET>");
                             return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
                         } },
        UnreadableCase {
            "entity expansion",
            [] {
                // Expands to a mere 80 characters, eight times ten, so the size isn't what makes
                // it unreadable: declaring entities is enough.
                const juce::String text (
                    "<?xml version=\"1.0\"?><!DOCTYPE BRAIN_DATA [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                    "<BRAIN_DATA><ENTRY name=\"&b;\"/></BRAIN_DATA>");
                return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
            } },
        UnreadableCase { "an instruction inside an element",
                         [] {   // the parser never returned
                             const juce::String text ("<BRAIN_DATA><ENTRY name=\"x\"/><?pi?>text</BRAIN_DATA>");
                             return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
                         } },
        UnreadableCase { "nested a million deep",
                         [] {
                             // Elements that are opened and never closed. A reader that calls
                             // itself for each level would run out of stack long before the end.
                             juce::MemoryOutputStream out;
                             out << "<BRAIN_DATA>";
                             for (int i = 0; i < 1000000; ++i)
                                 out << "<ENTRY>";
                             return out.getMemoryBlock();
                         } },
        UnreadableCase { "too large",
                         [] {
                             juce::MemoryOutputStream out;
                             out << "<BRAIN_DATA>";
                             const juce::String entry (
                                 "<ENTRY name=\"\" tag=\"pad\"><PARAMS><P i=\"0\" v=\"0.5\"/></PARAMS></ENTRY>\r\n");
                             // Stops with the first entry that takes the text past the limit. The
                             // root is closed afterwards, so the content is well-formed and its
                             // size alone is the reason to refuse it.
                             while (out.getDataSize() <= (size_t) Brain::maxDataFileBytes)
                                 out << entry;
                             out << "</BRAIN_DATA>";
                             return out.getMemoryBlock();
                         } },
        UnreadableCase { "values of more than the set may hold",
                         [] {
                             juce::MemoryOutputStream out;
                             out << "<BRAIN_DATA>";
                             // The division rounds down and one is added, so the vectors together
                             // exceed the total by at most one vector. Each entry names index 1023
                             // alone, and filling the gap before it makes 1024 values out of a few
                             // bytes of text.
                             const auto entries = BrainDatabase::maxTotalValues / BrainDatabase::maxVectorLength + 1;
                             for (size_t i = 0; i < entries; ++i)
                                 out << "<ENTRY><PARAMS><P i=\"1023\"/></PARAMS></ENTRY>";
                             out << "</BRAIN_DATA>";
                             return out.getMemoryBlock();
                         } }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).replaceCharacter (' ', '_').toStdString(); });

//==============================================================================
struct HostileCase
{
    const char* what;
    // XML for exactly one ENTRY, which is placed in front of a good one. The test counts two
    // entries and looks at the first.
    const char* entries;
    // How many values the entry has after loading, with unusable indices dropped and gaps filled.
    size_t expectedLength;
};

void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.what; }

class HostileDataFile : public BrainTest, public ::testing::WithParamInterface<HostileCase>
{};

TEST_P (HostileDataFile, LoadsSafelyAndNeverYieldsAnOutOfRangeValue)
{
    // The good entry comes last, so loading has to get past the damaged one to reach it. It also
    // gives the set a full vector to evaluate and generate from.
    dataFile.replaceWithText (
        juce::String ("<BRAIN_DATA>") + GetParam().entries
        + "<ENTRY name=\"ok\" tag=\"arp\" quality=\"1\"><PARAMS><P i=\"0\" v=\"0.5\"/><P i=\"1\" v=\"0.5\"/>"
          "<P i=\"2\" v=\"0.5\"/><P i=\"3\" v=\"0.5\"/></PARAMS></ENTRY></BRAIN_DATA>");
    auto brain = makeBrain();
    ASSERT_EQ (brain->getTrainingSet().getEntries().size(), 2u);
    EXPECT_EQ (brain->getTrainingSet().getEntries()[0].params.size(), GetParam().expectedLength);
    expectSane (*brain, processor);

    // The repaired set is what the next write keeps.
    ASSERT_TRUE (brain->addToTrainingSet (state (0.5f, 5, 0, 0.5f), OK, "arp", "ok"));
    // Updating "ok" rewrites the damaged entry too, so its repaired values are in this text. The
    // search covers the whole file, so a case must not use a name or tag containing "nan" or
    // "inf".
    EXPECT_FALSE (dataFile.loadFileAsString().containsIgnoreCase ("nan"));
    EXPECT_FALSE (dataFile.loadFileAsString().containsIgnoreCase ("inf"));
}

// Each case sits at an edge of number parsing. 4294967296 would wrap to index 0 in 32 bits, and
// the expected length of 0 shows that it is dropped instead. -1e999 is too large for a double,
// while 1e300 fits a double but not a float. Values that aren't usable numbers still keep their
// place, so three of them give a length of 3, whereas a bad index removes its value altogether.
INSTANTIATE_TEST_SUITE_P (
    Files, HostileDataFile,
    ::testing::Values (
        HostileCase { "index of two billion",
                      R"(<ENTRY tag="pad"><PARAMS><P i="2000000000" v="0.5"/><P i="1" v="0.2"/></PARAMS></ENTRY>)", 2 },
        HostileCase { "index past 2 to the 32",
                      R"(<ENTRY tag="pad"><PARAMS><P i="4294967296" v="0.9"/></PARAMS></ENTRY>)", 0 },
        HostileCase { "negative index",
                      R"(<ENTRY tag="pad"><PARAMS><P i="-5" v="0.5"/><P i="-2147483648"/></PARAMS></ENTRY>)", 0 },
        HostileCase {
            "not a number",
            R"(<ENTRY tag="pad"><PARAMS><P i="0" v="nan"/><P i="1" v="NaN"/><P i="2" v="-nan"/></PARAMS></ENTRY>)", 3 },
        HostileCase {
            "infinities",
            R"(<ENTRY tag="pad"><PARAMS><P i="0" v="inf"/><P i="1" v="-1e999"/><P i="2" v="1e300"/><P i="3" v="-3"/></PARAMS></ENTRY>)",
            4 },
        HostileCase { "huge quality",
                      R"(<ENTRY tag="pad" quality="99999999999"><PARAMS><P i="0" v="0.1"/></PARAMS></ENTRY>)", 1 },
        HostileCase { "negative quality",
                      R"(<ENTRY tag="pad" quality="-2147483649"><PARAMS><P i="0" v="0.1"/></PARAMS></ENTRY>)", 1 },
        HostileCase { "too long a vector",
                      R"(<ENTRY tag="pad"><PARAMS><P i="1023" v="1"/><P i="1024" v="1"/></PARAMS></ENTRY>)", 1024 },
        HostileCase { "too short a vector",
                      R"(<ENTRY tag="pad" quality="2"><PARAMS><P i="0" v="0.9"/></PARAMS></ENTRY>)", 1 }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).replaceCharacter (' ', '_').toStdString(); });

//==============================================================================
TEST_F (BrainTest, EvaluatesAStateByItsNearestEntries)
{
    auto brain = makeBrain();
    brain->addToTrainingSet (state (0.9f, 9, 0, 0.9f), Best, "bright", "b");
    brain->addToTrainingSet (state (0.1f, 1, 0, 0.1f), Avoid, "dull", "d");

    // The same values as the Best entry, at distance 0, so its rating of 2 outweighs the Avoid
    // entry almost entirely.
    const auto atBest = brain->evaluate (state (0.9f, 9, 0, 0.9f));
    EXPECT_NEAR (atBest.quality, 2.0f, 1e-4f);
    EXPECT_EQ (atBest.closestTag, "bright");

    // evaluateCurrent() reads the live parameters, so each of the four is set to what the second
    // entry holds. Left at its default of 22, "mwtarget" would differ from the stored 0.
    setParameter ("a", 0.1f);
    setParameter ("b", 1.0f);
    setParameter ("mwtarget", 0.0f);
    setParameter ("c", 0.1f);
    const auto current = brain->evaluateCurrent();
    EXPECT_NEAR (current.quality, 0.0f, 1e-4f);
    EXPECT_EQ (current.closestTag, "dull");
    EXPECT_NEAR (current.distance, 0.0f, 1e-6f);
}

TEST_F (BrainTest, GeneratesTheBlendWithoutTouchingExcludedParameters)
{
    auto brain = makeBrain();
    brain->addToTrainingSet (state (0.2f, 2, 0, 0.0f), OK, "pad", "p");
    brain->addToTrainingSet (state (0.6f, 8, 22, 1.0f), OK, "arp", "a");
    setParameter ("mwtarget", 7.0f);

    GenerationRequest request;
    // The later weight makes both tags count equally, so "a" is (0.2 + 0.6) / 2 = 0.4 and "b" is
    // halfway between 2 and 8. With the 5 in force, "a" would come out near 0.49.
    request.tagWeights = { { "pad", 2.0f }, { "arp", 5.0f }, { "arp", 2.0f } };   // the later weight counts
    request.randomness = 0.0f;
    const auto tree = brain->generate (request);
    ASSERT_TRUE (tree.isValid());
    // Comparing trees with == asks whether they are the same object, not whether their contents
    // match.
    EXPECT_FALSE (tree == processor.apvts.state);   // a copy of its own
    EXPECT_NEAR (valueOf (tree, "a"), 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ (valueOf (tree, "b"), 5.0f);
    EXPECT_FLOAT_EQ (valueOf (tree, "mwtarget"), 7.0f);   // its blend would be 11
    EXPECT_NEAR (valueOf (tree, "c"), 0.5f, 1e-6f);
    EXPECT_TRUE (tree.getChildWithProperty ("id", "a").getProperty ("value").isDouble());

    // "Same result each time at Randomness=0".
    EXPECT_TRUE (brain->generate (request).isEquivalentTo (tree));

    // With no tags, or none with a weight above 0, there is nothing to blend, and the answer is an
    // invalid tree.
    for (const auto& weights :
         { std::vector<TagWeight> {}, std::vector<TagWeight> { { "pad", 0.0f }, { "arp", -1.0f } } })
    {
        request.tagWeights = weights;
        EXPECT_FALSE (brain->generate (request).isValid());
    }
}

TEST_F (BrainTest, TheSameSeedGeneratesTheSameSounds)
{
    auto first = makeBrain (42);
    first->addToTrainingSet (state (0.2f, 2, 0, 0.0f), OK, "pad", "p1");
    first->addToTrainingSet (state (0.4f, 3, 0, 0.3f), Best, "pad", "p2");
    first->addToTrainingSet (state (0.9f, 8, 0, 1.0f), OK, "arp", "a");
    // Made after the first Brain has saved its entries, so both load the same set from the shared
    // file. Created earlier they would be empty, and the comparison would say nothing about the
    // seed.
    auto second = makeBrain (42), other = makeBrain (43);

    GenerationRequest request;
    request.tagWeights = { { "pad", 1.0f }, { "arp", 0.5f } };
    request.randomness = 0.8f;
    // Several rounds, because each result moves the random sequence on. The Brains have to
    // generate equally often, or those with the same seed would drift apart.
    for (int round = 0; round < 3; ++round)
    {
        const auto a = first->generate (request), b = second->generate (request);
        ASSERT_TRUE (a.isValid());
        EXPECT_TRUE (a.isEquivalentTo (b));
        EXPECT_FALSE (a.isEquivalentTo (other->generate (request)));
    }
}

TEST_F (BrainTest, NumbersInTheFileDoNotDependOnTheLocale)
{
    // Makes C++ streams write a decimal comma without depending on what locales the machine has
    // installed. The locale takes ownership of the new object and deletes it.
    struct CommaDecimal : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal));
    // Kept as a copy, since the text setlocale returns can be overwritten by a later call. A
    // locale built from a custom facet has no name, so the C functions need their own switch.
    const std::string previousC = std::setlocale (LC_NUMERIC, nullptr);
    // Takes the first of these that is installed. If none is, the C side stays as it was and the
    // stream side is still tested.
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
            break;

    auto brain = makeBrain();
    brain->addToTrainingSet (state (0.5f, 2, 0, 0.3f), OK, "pad", "p");
    const auto text = dataFile.loadFileAsString();
    auto reread = std::make_unique<Brain> (processor.apvts, presets, dataFile, 1);
    reread->initialise ({});

    // Both locales are restored before the first check, so a failed assertion that leaves the test
    // can't carry the comma into later tests.
    std::setlocale (LC_NUMERIC, previousC.c_str());
    std::locale::global (previous);

    EXPECT_TRUE (text.contains ("v=\"0.5\"")) << text;
    EXPECT_TRUE (text.contains ("v=\"0.300000011920929\""));
    ASSERT_EQ (reread->getTrainingSet().getEntries().size(), 1u);
    EXPECT_EQ (reread->getTrainingSet().getEntries()[0].params, brain->getTrainingSet().getEntries()[0].params);
}

//==============================================================================
TEST (ProcessorBrain, IsBuiltWithTheParameterOrderAndTheDataFileOfTheProductFolder)
{
    test::TempFolder temp;
    // Has to come before the product folder is asked for, so that the path resolves inside the
    // temporary folder.
    test::ScopedHome home { temp.folder };
    const auto file = getProductDataFolder().getChildFile ("brain_data.qrx");
    // An assertion rather than an expectation: if the redirection didn't work, the test stops here
    // instead of writing over the user's own data file.
    ASSERT_TRUE (file.isAChildOf (temp.folder));
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // Written before the processor exists, because its Brain loads the file while the processor is
    // being built.
    file.replaceWithText (
        R"(<BRAIN_DATA><ENTRY name="saved" tag="pad" quality="0"><PARAMS><P i="0" v="0.5"/></PARAMS></ENTRY></BRAIN_DATA>)");

    {
        DrelinAudioProcessor processor;
        auto& brain = processor.brain;
        ASSERT_EQ (brain.getTrainingSet().getEntries().size(), 1u);
        EXPECT_EQ (brain.getTrainingSet().getEntries()[0].name, "saved");
        EXPECT_EQ (brain.getExcludedIds(), juce::StringArray ({ "mwtarget", "pe1", "masterpitch", "microtuner" }));
        ASSERT_EQ (brain.getParameterIds().size(), (size_t) numParameters);
        // The P elements of the data file carry an index and no id, so it is this order that ties
        // a stored value to its parameter.
        for (int row = 0; row < numParameters; ++row)
            EXPECT_EQ (brain.getParameterIds()[(size_t) row], parameterTable[row].id);

        // A generated sound leaves the excluded parameters where they are.
        brain.addToTrainingSet (processor.apvts.copyState(), OK, "pad", "current");
        const auto before = processor.apvts.copyState();
        // The saved entry is rated 0, which doesn't make "pad" a known tag. The current sound,
        // just added as OK, is what this request draws on.
        GenerationRequest request;
        request.tagWeights = { { "pad", 1.0f } };
        request.randomness = 1.0f;
        const auto tree = brain.generate (request);
        ASSERT_TRUE (tree.isValid());
        // Compared exactly, even at full randomness: an excluded parameter is carried over from
        // the current state and gets neither a blend nor a random offset.
        for (const char* id : { "mwtarget", "pe1", "masterpitch", "microtuner" })
            EXPECT_EQ (valueOf (tree, id), valueOf (before, id)) << id;
    }
}
