/*
 * Drives the generator panel as a user would: the fixture's helpers rate, type, click and choose
 * from menus, and the tests then read the status line, the entries, the data file and the
 * parameters. A click goes from the panel to processor.brain, which saves to dataFile; changes
 * made straight on processor.brain reach the panel too, which rebuilds its tag rows. That resets
 * the blend, so weights must be set after the last change to the training set. Parameter edits
 * join the undo history once the value tree has taken them up, hence the copyState calls before
 * the history is looked at.
 */
#include "Brain/ui/BrainComponent.h"

#include "plugin/PluginProcessor.h"
#include "controls/PresetPanelLook.h"
#include "support/ProcessorFixture.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"
#include "tests/Brain/ui/GeneratorPanelRig.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvelo;
using test::plainValues;

namespace
{
/** Counts what a host hears of the parameters while it is attached. */
struct HostRecorder : juce::AudioProcessorListener
{
    // Listens for as long as the object lives, so its scope decides what is counted; the processor
    // must outlive it.
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        ++changes;
        // An index is in open between the begin and the end of its gesture. A change that doesn't
        // find its index there came outside a gesture of its own.
        changesOutsideAGesture += open.count (index) == 0 ? 1 : 0;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begun;
        open.insert (index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++ended;
        open.erase (index);
    }

    juce::AudioProcessor& processor;
    std::set<int> open;
    int changes = 0, changesOutsideAGesture = 0, begun = 0, ended = 0;
};

// The parameters a generation must leave alone; the undo test expects them unchanged. Ids are
// matched exactly, case included.
bool isExcluded (const juce::String& id)
{
    return juce::StringArray { "mwtarget", "pe1", "masterpitch", "microtuner" }.contains (id);
}

// The status of an empty training set. The trailing space belongs to it, because the whole text is
// compared.
const juce::String trainingLine0 = "Training set: 0 presets  |  Tags: ";
}   // namespace

using GeneratorPanel = test::GeneratorPanelRig;

//==============================================================================
TEST_F (GeneratorPanel, RatingAndAddingWritesTheEntryToDiskAndSaysWhetherItWasNew)
{
    EXPECT_EQ (status(), trainingLine0);
    EXPECT_FALSE (dataFile.exists());

    rate (panel->controls().bestButton);
    // The blanks around the tag are dropped before it is stored. The status shows the rating as a
    // number: 0 for Avoid, 1 for OK, 2 for Best.
    typeTag ("  pad ");
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Added: \"Brivane Space\" q=2 [pad]");
    const auto onDisk = juce::parseXML (dataFile);
    ASSERT_NE (onDisk, nullptr);
    const auto* entry = onDisk->getChildByName ("ENTRY");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getStringAttribute ("name"), "Brivane Space");
    EXPECT_EQ (entry->getStringAttribute ("tag"), "pad");
    EXPECT_EQ (entry->getIntAttribute ("quality"), 2);
    ASSERT_NE (entry->getChildByName ("PARAMS"), nullptr);
    EXPECT_EQ (entry->getChildByName ("PARAMS")->getNumChildElements(), numParameters);

    // The preset's own sound again: its entry is replaced, and the line says so.
    rate (panel->controls().okButton);
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Updated: \"Brivane Space\" q=1 [pad]");
    EXPECT_EQ (entries().size(), 1u);

    // OK or Best needs a tag; nothing is written without one.
    const auto before = dataFile.loadFileAsString();
    // Blanks alone are trimmed to nothing and so count as a missing tag.
    typeTag ("   ");
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Please enter a type tag.");
    EXPECT_EQ (dataFile.loadFileAsString(), before);

    // Avoid needs none. A second sound grows the file.
    selectPreset ("Deep Bass");
    rate (panel->controls().avoidButton);
    EXPECT_FALSE (panel->controls().okButton.getToggleState());
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Added: \"Deep Bass\" q=0");
    EXPECT_GT (dataFile.getSize(), (juce::int64) before.getNumBytesAsUTF8());
    ASSERT_EQ (entries().size(), 2u);
    EXPECT_EQ (entries()[1].quality, Avoid);

    // Clicking the lit rating turns it off; the last rating stays in force.
    click (panel->controls().avoidButton);
    EXPECT_FALSE (panel->controls().avoidButton.getToggleState() || panel->controls().okButton.getToggleState()
                  || panel->controls().bestButton.getToggleState());
    typeTag ("bass");
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Updated: \"Deep Bass\" q=0 [bass]");
}

TEST_F (GeneratorPanel, AChangedSoundIsAddedUnderANameOfItsOwn)
{
    // Leaves Deep Bass as the second entry and as the loaded preset, from which the variants below
    // take their names.
    trainBothPresetsAs ("pad");
    const auto deepBass = entries()[1].params;

    // Generate, rate, add, again and again: every new sound is a new entry.
    juce::StringArray added;
    for (int round = 0; round < 3; ++round)
    {
        // Needed in each round: adding an entry resets the blend, and Generate is disabled without
        // a positive weight.
        setWeight (0, 1.0);
        click (panel->controls().generateButton);
        ASSERT_EQ (status(), "Generated and applied. Use 'original' to revert.");
        rate (panel->controls().bestButton);
        click (panel->controls().addCurrentButton);
        added.add (status());
    }
    EXPECT_EQ (added, juce::StringArray ({ "Added: \"Deep Bass (variant 1)\" q=2 [pad]",
                                           "Added: \"Deep Bass (variant 2)\" q=2 [pad]",
                                           "Added: \"Deep Bass (variant 3)\" q=2 [pad]" }));
    ASSERT_EQ (entries().size(), 5u);
    EXPECT_EQ (entries()[1].params, deepBass);   // the preset's own entry is untouched

    // Rated again, the same changed sound keeps its one entry.
    rate (panel->controls().okButton);
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Updated: \"Deep Bass (variant 3)\" q=1 [pad]");
    EXPECT_EQ (entries().size(), 5u);
    EXPECT_EQ (entries()[4].quality, OK);

    // Back to the preset's own sound: its own entry again.
    selectPreset ("Deep Bass");
    // OK is still the rating in force from the step before, hence q=1.
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Updated: \"Deep Bass\" q=1 [pad]");
    EXPECT_EQ (entries().size(), 5u);
}

TEST_F (GeneratorPanel, EvaluateReportsTheNearestEntriesOfAKnownSet)
{
    click (panel->controls().evaluateButton);
    EXPECT_EQ (status(), "No training data yet.");

    // Avoid entries alone are no training data.
    addPreset ("Deep Bass", panel->controls().avoidButton, "");
    click (panel->controls().evaluateButton);
    EXPECT_EQ (status(), "No training data yet.");

    // Leaves this preset loaded, so the current sound is now that of the second entry.
    addPreset ("Brivane Space", panel->controls().bestButton, "pad");

    // The Best entry itself: distance 0 outweighs the far Avoid entry.
    click (panel->controls().evaluateButton);
    EXPECT_EQ (status(), "Quality (max 2.0): 2.00  Closest tag: pad  Dist: 0.000");

    // The Avoid sound, which has no tag.
    selectPreset ("Deep Bass");
    click (panel->controls().evaluateButton);
    EXPECT_EQ (status(), "Quality (max 2.0): 0.00  Closest tag: n/a  Dist: 0.000");

    // Half-way between them each is as near as the other (with one tag every weight is 1): the
    // ratings average, and the distance is half the way.
    const auto& best = entries()[1].params;
    const auto& avoid = entries()[0].params;
    float squares = 0.0f;
    for (size_t i = 0; i < best.size(); ++i)
    {
        // Position i of an entry belongs to row i of parameterTable and holds a normalised value,
        // which is what setValueNotifyingHost takes. Parameters on which the two agree add nothing
        // to the distance and aren't touched.
        squares += (best[i] - avoid[i]) * (best[i] - avoid[i]);
        if (best[i] != avoid[i])
            processor.apvts.getParameter (parameterTable[i].id)->setValueNotifyingHost (0.5f * (best[i] + avoid[i]));
    }
    click (panel->controls().evaluateButton);
    // (2 + 0) / 2 = 1.00. The tag isn't compared, since between two equal distances rounding
    // decides which entry is the nearest.
    EXPECT_TRUE (status().startsWith ("Quality (max 2.0): 1.00  Closest tag: ")) << status();
    // Halving each difference halves the root of the summed squares, so the expected distance is
    // 0.5 * sqrt (squares).
    EXPECT_TRUE (status().endsWith ("  Dist: " + juce::String (0.5f * std::sqrt (squares), 3))) << status();
}

// One move of a weight slider and the state it must lead to. The steps aren't independent: each
// starts from the blend that the one before it left.
struct WeightStep
{
    size_t row;
    double value;
    std::vector<double> expected;
    bool generateEnabled;
};

TEST_F (GeneratorPanel, WeightsAreRescaledToAddUpToOne)
{
    // The tag doubles as the name, so one and the same sound gives three separate entries. The
    // rows come out sorted by tag, not in the order of adding.
    for (const auto* tag : { "bass", "pad", "lead" })
        ASSERT_TRUE (processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, tag, tag));
    ASSERT_EQ (panel->controls().tagRows.size(), 3u);   // bass, lead, pad
    EXPECT_FALSE (panel->controls().generateButton.isEnabled());

    // From (1, 0, 0), row 2 at 1.0 gives a sum of 2 and so 0.5 for each of the two. Row 1 at 0.5
    // then gives a sum of 1.5 and a third each, which the sliders hold as 0.33, so the three add
    // up to 0.99. A sum of 0 can't be scaled and leaves all rows at 0.
    const WeightStep steps[] {
        { 0, 0.6, { 1.00, 0.00, 0.00 }, true },   // 0.6 / 0.6
        { 0, 0.0, { 0.00, 0.00, 0.00 }, false },   // nothing left to blend
        { 0, 0.5, { 1.00, 0.00, 0.00 }, true },  { 2, 1.0, { 0.50, 0.00, 0.50 }, true },   // two at 0.5 ...
        { 1, 0.5, { 0.33, 0.33, 0.33 }, true },   // ... and a third at 0.5: each 0.5 / 1.5
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE ("row " + std::to_string (step.row) + " set to " + std::to_string (step.value));
        setWeight (step.row, step.value);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR (panel->controls().tagRows[i]->weightSlider.getValue(), step.expected[i], 1e-9) << "row " << i;
        EXPECT_EQ (panel->controls().generateButton.isEnabled(), step.generateEnabled);
    }

    // A change of the training set starts the blend again.
    ASSERT_TRUE (processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "pad", "another"));
    EXPECT_EQ (panel->controls().tagRows[2]->weightSlider.getValue(), 0.0);
    EXPECT_FALSE (panel->controls().generateButton.isEnabled());
}

TEST_F (GeneratorPanel, AGenerationIsOneUndoStepInHostGesturesAndUndoRestoresTheSoundExactly)
{
    trainBothPresetsAs ("pad");
    // A change the parameter tree hasn't yet written into its state: it belongs before the step.
    setPlain ("qafilter1", 0.9f);
    const auto before = plainValues (processor);

    setWeight (0, 1.0);
    // Sent synchronously, so the panel has heard of the value before the click.
    panel->controls().randomnessSlider.setValue (1.0, juce::sendNotificationSync);
    {
        // Detaches at the end of the block, so the changes that undo and redo make further down
        // aren't counted.
        HostRecorder host (processor);
        click (panel->controls().generateButton);
        EXPECT_GT (host.changes, 0);
        EXPECT_EQ (host.changesOutsideAGesture, 0);
        // With no change outside a gesture, equal counts fit one begin, one change and one end for
        // each parameter that was set.
        EXPECT_EQ (host.begun, host.changes);
        EXPECT_EQ (host.ended, host.begun);
    }
    EXPECT_EQ (status(), "Generated and applied. Use 'original' to revert.");

    // Every generated value is on its parameter, inside its range; the excluded ones stay.
    const auto generated = plainValues (processor);
    for (int row = 0; row < numParameters; ++row)
    {
        const juce::String id = parameterTable[row].id;
        SCOPED_TRACE (id.toStdString());
        auto* parameter = processor.apvts.getParameter (id);
        const auto& range = parameter->getNormalisableRange();
        EXPECT_GE (generated[(size_t) row], range.start);
        EXPECT_LE (generated[(size_t) row], range.end);
        // lastGenerated holds plain values that may lie between a parameter's steps. Setting them
        // snaps them to the range, so the comparison has to snap them in the same way.
        if (isExcluded (id))
            EXPECT_EQ (generated[(size_t) row], before[(size_t) row]);
        else
            EXPECT_FLOAT_EQ (
                generated[(size_t) row],
                range.snapToLegalValue (
                    (float) panel->controls().lastGenerated.getChildWithProperty ("id", id).getProperty ("value")));
    }
    EXPECT_NE (generated, before);

    auto& undo = processor.undoManager;
    EXPECT_EQ (undo.getUndoDescription(), "Brain Generate");
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (undo.canUndo());   // the generation was the only step
    EXPECT_EQ (plainValues (processor), before);

    // Redone, then a later change is a step of its own: one undo takes back only that.
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (plainValues (processor), generated);
    setPlain ("qafilter1", 0.1f);
    // Writes the edit into the tree and thereby onto the undo history. It has to open a step there
    // and not join the generation just redone, or the first undo would take back both.
    processor.apvts.copyState();
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (plainValues (processor), generated);
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (plainValues (processor), before);
}

TEST_F (GeneratorPanel, AFailedGenerationAppliesNothingAndKeepsTheHistory)
{
    // A positive entry without values comes first: the sampler has nothing to start from.
    dataFile.replaceWithText (
        R"(<BRAIN_DATA><ENTRY name="empty" tag="pad" quality="1"><PARAMS/></ENTRY></BRAIN_DATA>)");
    // Quality 1 makes the tag a known one, so it gets a row and Generate can be enabled. The
    // generation fails only later, because the first positive entry sets a candidate length of 0.
    ASSERT_TRUE (processor.brain.loadFromFile());
    ASSERT_EQ (panel->controls().tagRows.size(), 1u);

    setPlain ("qafilter1", 0.9f);
    // Puts the edit on the undo history, so there is something that a failed generation could
    // lose.
    processor.apvts.copyState();
    ASSERT_TRUE (processor.undoManager.canUndo());
    const auto before = plainValues (processor);

    setWeight (0, 1.0);
    click (panel->controls().generateButton);
    EXPECT_EQ (status(), "Generation failed -- try adding more training presets.");
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_TRUE (processor.undoManager.canUndo());
}

TEST_F (GeneratorPanel, TheStatusLineReportsTheTrainingSetAndTheTagLimit)
{
    // Five presets over two tags, Avoid entries not counted.
    const std::pair<const char*, int> set[] { { "bass", OK }, { "pad", Best }, { "bass", Best },
                                              { "pad", OK },  { "pad", OK },   { "", Avoid } };
    // Keeps the names apart. The sound is the same throughout, so a repeated name could replace an
    // entry and spoil the counts.
    int n = 0;
    for (const auto& [tag, rating] : set)
        ASSERT_TRUE (
            processor.brain.addToTrainingSet (processor.apvts.copyState(), rating, tag, "entry " + juce::String (n++)));
    EXPECT_EQ (status(), "Training set: 5 presets  |  Tags: bass(2) pad(3) ");
    EXPECT_EQ (panel->controls().tagEditor.getTooltip(), "Known tags: bass, pad");

    // Starts at 2 because two tags exist already; tags 2 to 9 then fill the limit of ten. These
    // entries have no name and still don't replace one another.
    for (int i = 2; i < Brain::maxKnownTags; ++i)
        ASSERT_TRUE (processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "tag " + juce::String (i), {}));
    setWeight (0, 1.0);
    ASSERT_TRUE (panel->controls().generateButton.isEnabled());
    const auto count = entries().size();

    rate (panel->controls().bestButton);
    typeTag ("eleventh");
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Tag limit reached (max 10). Right-click a tag to remove it first.");
    // A refusal for the tag limit resets the blend, unlike a failed write to disk, which leaves it
    // as it was set.
    EXPECT_FALSE (panel->controls().generateButton.isEnabled());
    EXPECT_EQ (entries().size(), count);
}

//==============================================================================
TEST_F (GeneratorPanel, ClearingAllHappensOnlyWithTheBackupSafelyWritten)
{
    SKIP_WITHOUT_WINDOWS();
    trainBothPresetsAs ("pad");
    processor.brain.addToTrainingSet (processor.apvts.copyState(), Avoid, "", "dark");
    ASSERT_EQ (entries().size(), 3u);

    click (panel->controls().clearButton);
    chooseFromMenu (1);   // Clear "Avoid" training data
    EXPECT_EQ (status(), "Training set: 2 presets  |  Tags: pad(2) ");
    EXPECT_EQ (entries().size(), 2u);

    // The backup can't be written: nothing is cleared, and the panel says so.
    const auto backup = processor.brain.getBackupFile();
    // Creating a file below the backup's path turns that path into a folder, which can't be
    // written as a file. The backup is saved before anything is cleared, so its failure stops the
    // whole action.
    ASSERT_TRUE (backup.getChildFile ("in the way").create());
    const auto onDisk = dataFile.loadFileAsString();
    click (panel->controls().clearButton);
    chooseFromMenu (2);   // Clear ALL training data (backup will be saved)
    EXPECT_EQ (status(), "WARNING: could not save Quarrix data to disk (brain_data_backup.qrx: not a regular "
                         "file). Nothing was changed.");
    EXPECT_EQ (entries().size(), 2u);
    EXPECT_EQ (panel->controls().tagRows.size(), 1u);
    EXPECT_EQ (dataFile.loadFileAsString(), onDisk);

    // With the obstacle gone the same choice goes through, and the backup then holds the text the
    // data file had just before.
    ASSERT_TRUE (backup.deleteRecursively());
    click (panel->controls().clearButton);
    chooseFromMenu (2);
    EXPECT_EQ (status(), trainingLine0);
    EXPECT_TRUE (entries().empty());
    EXPECT_TRUE (panel->controls().tagRows.empty());
    EXPECT_EQ (backup.loadFileAsString(), onDisk);

    // A dismissed menu does nothing.
    trainBothPresetsAs ("pad");
    click (panel->controls().clearButton);
    dismissMenu();
    EXPECT_EQ (entries().size(), 2u);

    // A menu still up when the panel goes goes with it, and its answer reaches no one.
    click (panel->controls().clearButton);
    // Makes sure that the menu is open; otherwise destroying the panel would show nothing about a
    // pending answer.
    ASSERT_NE (waitForMenu(), nullptr);
    panel.reset();
    // Gives the menu's answer time to arrive. If it still acted for the destroyed panel, that
    // would come out here.
    afterMenu();
    EXPECT_EQ (entries().size(), 2u);
}

//==============================================================================
enum class Block
{
    readOnlyFolder,
    fullDisk
};

// One way of blocking writes, with the error text that the warning must quote word for word.
struct BlockedWritesCase
{
    const char* what;
    Block block;
    const char* reason;   // as the system words it
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// type. Without it a failing case would be listed by its raw bytes.
void PrintTo (const BlockedWritesCase& c, std::ostream* os) { *os << c.what; }

/** Stops every write into the product folder while it lives: by taking away the folder's write
    permission (which root doesn't need), or as a full disk does. */
struct BlockedWrites
{
    // A folder's write permission governs creating, renaming and deleting files in it, not writing
    // into a file that exists. The read-only case therefore relies on a save needing a new file in
    // the folder.
    BlockedWrites (Block way, const juce::File& productFolder) : folder (productFolder)
    {
        if (way == Block::fullDisk)
            full.emplace();
        else
            readOnly = chmod (folder.getFullPathName().toRawUTF8(), 0555) == 0;
    }
    ~BlockedWrites()
    {
        // Only a chmod that worked is undone. Without this the folder would stay read-only, and
        // the write that the test makes after the blocked part would fail too.
        if (readOnly)
            chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    const juce::File folder;
    // Filled only for Block::fullDisk; destroying it lets writes through again.
    std::optional<test::FullDisk> full;
    bool readOnly = false;
};

class GeneratorPanelOnABlockedDisk : public test::GeneratorPanelRig,
                                     public ::testing::WithParamInterface<BlockedWritesCase>
{};

TEST_P (GeneratorPanelOnABlockedDisk, EveryWriteThatFailsSaysWhyAndLeavesTheSetThePanelAndTheFilesAsTheyWere)
{
    SKIP_WITHOUT_WINDOWS();
    const auto c = GetParam();
    if (c.block == Block::readOnlyFolder && geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";

    // Two tags, an Avoid entry, and a blend set up for Generate.
    addPreset ("Brivane Space", panel->controls().bestButton, "pad");
    addPreset ("Deep Bass", panel->controls().okButton, "bass");
    // Moves the sound away from the preset's own, so the next add becomes a variant. That variant
    // is the Avoid entry which the clearing step tries to remove.
    setPlain ("qafilter1", 0.9f);
    rate (panel->controls().avoidButton);
    click (panel->controls().addCurrentButton);
    ASSERT_EQ (status(), "Added: \"Deep Bass (variant 1)\" q=0 [bass]");
    setWeight (0, 1.0);
    ASSERT_TRUE (panel->controls().generateButton.isEnabled());

    // Taken once, after the last successful save. asBefore compares with these after each failed
    // step, so a step that left a trace would also fail the checks of the steps after it.
    const auto files = home.files();   // the presets and the data file
    const auto set = processor.brain.getTrainingSet().createXml()->toString();
    const auto warning = [&c] (const char* file) {
        return "WARNING: could not save Quarrix data to disk (" + juce::String (file) + ": " + c.reason
               + "). Nothing was changed.";
    };
    const auto asBefore = [&] (const juce::String& expectedStatus) {
        EXPECT_EQ (status(), expectedStatus);
        EXPECT_EQ (processor.brain.getTrainingSet().createXml()->toString(), set);
        EXPECT_EQ (home.files(), files);
        // ASSERT leaves only this lambda, not the test, but that is enough to keep the row
        // accesses below within bounds.
        ASSERT_EQ (panel->controls().tagRows.size(), 2u);   // not rebuilt: the blend stays as it was set
        EXPECT_EQ (panel->controls().tagRows[0]->weightSlider.getValue(), 1.0);
        EXPECT_EQ (panel->controls().tagRows[1]->weightSlider.getValue(), 0.0);
        EXPECT_TRUE (panel->controls().generateButton.isEnabled());
    };

    {
        // Lives to the end of this block; the write after the block relies on it being gone.
        BlockedWrites blocked (c.block, productFolder);

        // The traces add up within the block, so a failure lists the steps taken so far, the
        // newest first.
        SCOPED_TRACE ("a new sound");
        setPlain ("qafilter1", 0.3f);
        rate (panel->controls().okButton);
        typeTag ("lead");
        click (panel->controls().addCurrentButton);
        asBefore (warning ("brain_data.qrx"));

        SCOPED_TRACE ("a new rating of a preset's own sound");
        // This sound has an entry already, rated Best. A change wrongly kept in memory would show
        // in the XML as a rating of OK.
        selectPreset ("Brivane Space");
        typeTag ("pad");
        click (panel->controls().addCurrentButton);
        asBefore (warning ("brain_data.qrx"));

        SCOPED_TRACE ("clearing the Avoid entries");
        click (panel->controls().clearButton);
        chooseFromMenu (1);
        asBefore (warning ("brain_data.qrx"));

        SCOPED_TRACE ("clearing all");
        click (panel->controls().clearButton);
        // The backup is written first, so the warning names that file and the data file isn't
        // reached.
        chooseFromMenu (2);
        asBefore (warning ("brain_data_backup.qrx"));

        SCOPED_TRACE ("removing a tag");
        // Rows are sorted by tag, so row 1 is pad, after bass.
        auto& padLabel = panel->controls().tagRows[1]->label;
        padLabel.mouseDown (test::mouseAt (padLabel, { 5, 5 }, test::rightButton));
        chooseFromMenu (1);
        asBefore (warning ("brain_data.qrx"));
    }

    // Once the disk takes it again, the same click rates the preset, on disk.
    click (panel->controls().addCurrentButton);
    EXPECT_EQ (status(), "Updated: \"Brivane Space\" q=1 [pad]");
    const auto onDisk = juce::parseXML (dataFile);
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (onDisk->getChildByAttribute ("name", "Brivane Space")->getIntAttribute ("quality"), OK);
}

// The full disk is expected to answer with the system's text for a write beyond the largest
// allowed file size.
INSTANTIATE_TEST_SUITE_P (Ways, GeneratorPanelOnABlockedDisk,
                          ::testing::Values (BlockedWritesCase { "read-only folder", Block::readOnlyFolder,
                                                                 "Permission denied" },
                                             BlockedWritesCase { "full disk", Block::fullDisk, "File too large" }));

TEST_F (GeneratorPanel, ATagRowsLabelOffersToRemoveItsTag)
{
    SKIP_WITHOUT_WINDOWS();
    processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "bass", "b");
    processor.brain.addToTrainingSet (processor.apvts.copyState(), Avoid, "pad", "p0");
    processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "pad", "p1");
    // Only OK and Best entries give a tag its row, so pad has one through p1 and not through p0.
    // Removing the tag takes p1 away and keeps p0, and the row goes even though an entry with that
    // tag remains.
    ASSERT_EQ (panel->controls().tagRows.size(), 2u);
    auto& padLabel = panel->controls().tagRows[1]->label;
    ASSERT_EQ (padLabel.getText(), "pad");
    EXPECT_EQ (padLabel.getTooltip(), "Right-click to remove this tag");

    padLabel.mouseDown (test::mouseAt (padLabel, { 5, 5 }, test::rightButton));
    chooseFromMenu (1);   // Remove tag "pad"
    ASSERT_EQ (panel->controls().tagRows.size(), 1u);
    EXPECT_EQ (panel->controls().tagRows[0]->tag, "bass");
    EXPECT_EQ (entries().size(), 2u);   // the Avoid entry of the tag stays
    EXPECT_EQ (status(), "Training set: 1 presets  |  Tags: bass(1) ");
}

//==============================================================================
TEST_F (GeneratorPanel, APresetLoadReachesThePanelWhileItIsShownAndItsHookGoesWithIt)
{
    int toolbarLoads = 0;   // another panel's hook, made before this one
    // Hears of each load whether the panel is hidden, shown or gone; its count matters only at the
    // end.
    PresetLoadedHook toolbar (processor.presetManager, [&] (const Preset*) { ++toolbarLoads; });

    EXPECT_EQ (panel->controls().tagEditor.getText(), "Pad");   // the loaded preset's type, in place of "type tag here"

    // Hidden, the panel takes no notice.
    typeTag ("mine");
    selectPreset ("Deep Bass");
    EXPECT_EQ (panel->controls().tagEditor.getText(), "mine");

    // Showing the panel makes up for the load it ignored while hidden: the typed tag gives way to
    // the type of the current preset.
    panel->toggleVisibility();
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->controls().tagEditor.getText(), "Bass");
    EXPECT_EQ (status(), trainingLine0);

    selectPreset ("Brivane Space");
    EXPECT_EQ (panel->controls().tagEditor.getText(), "Pad");
    processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "Pad", "x");
    // Overwritten so that the check below passes only if the preset load itself writes the line
    // anew.
    panel->controls().statusLabel.setText ("something else", juce::dontSendNotification);
    selectPreset ("Deep Bass");
    EXPECT_EQ (status(), "Training set: 1 presets  |  Tags: Pad(1) ");

    panel->toggleVisibility();
    EXPECT_FALSE (panel->isVisible());

    // Gone, it leaves the neighbour's hook and the model's callbacks in working order.
    panel.reset();
    const int loads = toolbarLoads;
    selectPreset ("Brivane Space");
    EXPECT_EQ (toolbarLoads, loads + 1);
    EXPECT_TRUE (processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "pad", "after"));
    processor.brain.clearAvoidData();
}

TEST_F (GeneratorPanel, PaintsInTheThemeItIsGivenAndLeavesTheEditorsLookAlone)
{
    // The expected background, made without the panel: the theme's palette, the preset panel's
    // colours on top, and an opacity of 0xf2 / 0xff, about 95 %.
    const auto panelColour = [] (bool dark) {
        MolvexLookAndFeel_V2 reference;
        reference.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme()
                                       : MolvexLookAndFeel_V1::makeLightScheme());
        applyPresetPanelColours (&reference);
        return reference.findColour (presetPanelBackgroundColourId).withAlpha ((juce::uint8) 0xf2);
    };

    for (const bool setOnThePanel : { false, true })
    {
        SCOPED_TRACE (setOnThePanel ? "set on the panel, as the main window does" : "inherited from the parent");
        MolvexLookAndFeel_V2 shared;   // the editor's
        // Changes the shared look without telling any component, so the panel has to pick up the
        // new palette when resized is called.
        const auto setTheme = [&] (bool dark) {
            shared.darkTheme = dark;
            shared.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme()
                                        : MolvexLookAndFeel_V1::makeLightScheme());
        };
        setTheme (false);

        juce::Component editor;
        editor.setLookAndFeel (&shared);
        editor.setSize (500, 400);
        juce::TextButton neighbour ("Neighbour");
        // Starts at x = 360, to the right of the panel's 345, so the panel can't cover it and a
        // changed pixel would mean a changed look.
        neighbour.setBounds (360, 10, 120, 24);
        editor.addAndMakeVisible (neighbour);
        const auto neighbourBefore = neighbour.createComponentSnapshot (neighbour.getLocalBounds());

        const int ids[] { juce::ResizableWindow::backgroundColourId,
                          juce::TextButton::buttonColourId,
                          juce::TextButton::buttonOnColourId,
                          juce::TextButton::textColourOffId,
                          juce::Label::textColourId,
                          juce::Slider::thumbColourId,
                          juce::TextEditor::backgroundColourId,
                          juce::ListBox::textColourId };
        // Recorded in the light theme. The comparison at the end of the round holds only because
        // the theme is switched back before it.
        std::vector<juce::Colour> sharedBefore;
        for (int id : ids)
            sharedBefore.push_back (shared.findColour (id));

        editor.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 345, 378);
        if (setOnThePanel)
            panel->setLookAndFeel (&shared);

        // The tag's text is drawn in the theme's text colour (black in the light theme).
        const auto textPixels = [&] (juce::Colour text) {
            const auto image = panel->controls().tagEditor.createComponentSnapshot (
                panel->controls().tagEditor.getLocalBounds().reduced (2));   // inside the outline
            test::Canvas canvas (image.getWidth(), image.getHeight());
            canvas.g.drawImageAt (image, 0, 0);
            return canvas.count (text, 40);
        };

        // Pixel (340, 370) lies in an empty corner of the panel, below its controls. The editor
        // component paints nothing itself, so the panel's own opacity is still there in the
        // snapshot.
        auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
        EXPECT_TRUE (test::Canvas::near (shot.getPixelAt (340, 370), panelColour (false), 2))
            << shot.getPixelAt (340, 370).toString();
        EXPECT_GT (textPixels (juce::Colours::black), 10);

        // The main window's theme switch: the flag, the palette, then a new layout and paint of the panel.
        setTheme (true);
        panel->resized();
        shot = editor.createComponentSnapshot (editor.getLocalBounds());
        EXPECT_TRUE (test::Canvas::near (shot.getPixelAt (340, 370), panelColour (true), 2))
            << shot.getPixelAt (340, 370).toString();
        // A JUCE text editor doesn't recolour text it already holds when its text colour is set,
        // so a switch that changed only the setting would leave black pixels behind.
        EXPECT_GT (textPixels (juce::Colour (0xffdddddd)), 10);
        EXPECT_EQ (textPixels (juce::Colours::black), 0);

        setTheme (false);
        panel->resized();
        shot = editor.createComponentSnapshot (editor.getLocalBounds());
        EXPECT_TRUE (test::Canvas::near (shot.getPixelAt (340, 370), panelColour (false), 2));

        // The editor's look-and-feel and its other controls are as they were.
        for (size_t i = 0; i < std::size (ids); ++i)
            EXPECT_EQ (shared.findColour (ids[i]), sharedBefore[i]) << "colour id " << std::hex << ids[i];
        // The panel's background colour must be set on a look of the panel's own; on the shared
        // one it would reach the other components as well.
        EXPECT_FALSE (shared.isColourSpecified (presetPanelBackgroundColourId));
        const auto neighbourAfter = neighbour.createComponentSnapshot (neighbour.getLocalBounds());
        test::Canvas expected (neighbourBefore.getWidth(), neighbourBefore.getHeight());
        for (int y = 0; y < neighbourBefore.getHeight(); ++y)
            for (int x = 0; x < neighbourBefore.getWidth(); ++x)
                ASSERT_EQ (neighbourAfter.getPixelAt (x, y), neighbourBefore.getPixelAt (x, y)) << x << "," << y;

        // A look-and-feel must not be deleted while a component still uses it. The panel belongs
        // to the fixture and outlives both editor and shared, so it is detached from them before
        // they go out of scope.
        panel->setLookAndFeel (nullptr);
        editor.removeChildComponent (panel.get());
        editor.setLookAndFeel (nullptr);
    }
}

TEST_F (GeneratorPanel, TheHelpLabelDrawsAComputerMouseWhereAFontWithoutOneDrawsABox)
{
    const auto font = panel->controls().helpLabel.getFont();
    auto typeface = font.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    // Gives the bounds of the first glyph the face has for a character; they are empty when there
    // is no glyph or when it draws nothing.
    const auto outline = [&] (juce::juce_wchar c) {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        juce::Path path;
        if (! glyphs.isEmpty())
            typeface->getOutlineForGlyph (glyphs.getFirst(), path);
        return path.getBounds();
    };

    const auto text = panel->controls().helpLabel.getText();
    // JUCE counts characters and not bytes, so the mouse, although beyond the 16-bit range, is a
    // single one of the four.
    ASSERT_EQ (text.length(), 4);
    EXPECT_EQ (text[2], (juce::juce_wchar) 0x1F5B1);
    EXPECT_EQ (text[3], (juce::juce_wchar) 0xFE0F);
    const auto box = outline (0xE123);   // a character the face lacks
    const auto mouse = outline (0x1F5B1);
    EXPECT_FALSE (mouse.isEmpty());
    // A character the face lacks is drawn as its box, so bounds unlike the box's show that the
    // mouse has a glyph of its own.
    EXPECT_NE (mouse, box);
    EXPECT_GT (mouse.getHeight(), mouse.getWidth());   // upright, as a mouse seen from above
    // The variation selector takes no room and draws nothing.
    EXPECT_TRUE (outline (0xFE0F).isEmpty());
    EXPECT_EQ (font.getStringWidthFloat (text), font.getStringWidthFloat (text.dropLastCharacters (1)));

    EXPECT_EQ (panel->controls().helpLabel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::WaitCursor));
    EXPECT_TRUE (
        panel->controls().helpLabel.getTooltip().startsWith ("1) Rate the current preset: Avoid, OK, or Best.\n"));
}

TEST_F (GeneratorPanel, LaysOutItsControlsWhereTheMainWindowExpectsThem)
{
    using R = juce::Rectangle<int>;
    // Bounds within the panel while there are no tags. createLabel ends at y = 120; the randomness
    // controls and the Generate button below it are what tag rows push down.
    const std::pair<juce::Component*, R> fixed[] {
        { &panel->controls().closeButton, { 323, 2, 20, 14 } },
        { &panel->controls().titleLabel, { 0, 0, 321, 18 } },
        { &panel->controls().statusLabel, { 0, 20, 345, 28 } },
        { &panel->controls().trainLabel, { 0, 50, 345, 14 } },
        { &panel->controls().avoidButton, { 2, 65, 48, 16 } },
        { &panel->controls().okButton, { 54, 65, 48, 16 } },
        { &panel->controls().bestButton, { 106, 65, 48, 16 } },
        { &panel->controls().tagEditor, { 158, 65, 94, 16 } },
        { &panel->controls().addCurrentButton, { 256, 65, 84, 16 } },
        { &panel->controls().helpLabel, { 6, 85, 48, 16 } },
        { &panel->controls().clearButton, { 169, 85, 72, 14 } },
        { &panel->controls().evaluateButton, { 256, 83, 84, 16 } },
        { &panel->controls().createLabel, { 0, 106, 345, 14 } },
        { &panel->controls().randomnessLabel, { 0, 126, 90, 20 } },
        { &panel->controls().randomnessSlider, { 92, 127, 156, 16 } },
        { &panel->controls().generateButton, { 124, 147, 96, 16 } },
    };
    for (const auto& [component, bounds] : fixed)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // Ten tags, the most there can be: the rows push the randomness strip down, and it all still fits.
    for (int i = 0; i < Brain::maxKnownTags; ++i)
        processor.brain.addToTrainingSet (processor.apvts.copyState(), OK, "tag " + juce::String (i), {});
    ASSERT_EQ (panel->controls().tagRows.size(), 10u);
    // Rows are 18 high and 20 apart: 121 + 9 * 20 = 301. The strip moves down by 10 * 20, the
    // slider from 127 to 327 and the button from 147 to 347, which ends at 363, within the height
    // of 378.
    EXPECT_EQ (panel->controls().tagRows[0]->getBounds(), R (2, 121, 341, 18));
    EXPECT_EQ (panel->controls().tagRows[9]->getBounds(), R (2, 301, 341, 18));
    EXPECT_EQ (panel->controls().randomnessSlider.getBounds(), R (92, 327, 156, 16));
    EXPECT_EQ (panel->controls().generateButton.getBounds(), R (124, 347, 96, 16));
    EXPECT_LE (panel->controls().generateButton.getBottom(), 378);
}
