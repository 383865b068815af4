/*
 * Feeds hand-made MIDI buffers and map files to a MidiCCLearnManager and checks what comes out:
 * parameter values, the table of bindings and the files left on disk. The fixture gives a test its
 * own folder, parameter tree and manager. Bindings are made directly with bind, by storing
 * learnTarget and then passing a controller message to processMidi, or by loading a map. Tests
 * that save on the timer first call initialise with the map path, then call timerCallback by hand,
 * so a save happens at a known point and isDirty can be read before and after it. The last groups
 * run several threads on one manager and repeat saving and loading under a decimal-comma locale.
 */
#include "engine/midi/MidiCCLearnManager.h"

#include "support/DecimalCommaLocale.h"
#include "support/ParameterTreeHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <vector>

using tarvelo::MidiCCLearnManager;

namespace
{
juce::MidiBuffer controller (int channel, int cc, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), 0);
    return midi;
}

/** A manager over a tree of the parameter table's parameters, with a scratch folder for map files. */
class LearnManager : public ::testing::Test
{
protected:
    // Each test starts without the folder. Tests that write a file must create it first, and
    // AFailedSaveStaysDirtyAndIsTriedAgain relies on its absence.
    void SetUp() override { folder.deleteRecursively(); }
    // Runs before the fixture's members are destroyed, so the folder is already gone when the
    // manager's destructor runs.
    void TearDown() override { folder.deleteRecursively(); }

    // Gives a pointer into the processor's tree, which keeps ownership. An ID that is not in the
    // tree gives nullptr, so the IDs used here must exist in the parameter table.
    juce::RangedAudioParameter* param (const char* id) { return processor.apvts.getParameter (id); }

    // The message is handled before this returns, so a test can check parameter values on the next
    // line.
    void send (int cc, int value, int channel = 1)
    {
        const auto midi = controller (channel, cc, value);
        manager.processMidi (midi);
    }

    // Only names the path. Nothing is created until a test or the manager writes there.
    juce::File mapFile() const { return folder.getChildFile ("midiCCMap.svd"); }

    /** The (cc, paramID, min, max) rows of a table, in file order. */
    static juce::StringArray rowsOf (const MidiCCLearnManager& m)
    {
        // Empty slots are passed over, so two tables that differ only by gaps give the same rows.
        // Nine decimals show the float that is really stored: 0.2f on controller 5 reads "5 pl1
        // 0.200000003 ...".
        juce::StringArray rows;
        for (int cc = 0; cc < MidiCCLearnManager::numControllers; ++cc)
            for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
                if (auto* p = m.getBinding (cc, slot).parameter.load())
                    rows.add (juce::String (cc) + " " + p->paramID + " "
                              + juce::String (m.getBinding (cc, slot).min.load(), 9) + " "
                              + juce::String (m.getBinding (cc, slot).max.load(), 9));
        return rows;
    }

    // Declared before the manager so that it is destroyed after it: the manager's slots hold raw
    // pointers to this tree's parameters.
    test::ParameterTableHost processor;
    test::TempFolder scratch;   // one folder per test: test processes and whole test runs may overlap
    juce::File folder = scratch.folder;
    MidiCCLearnManager manager;
};

//==============================================================================
TEST_F (LearnManager, LearnBindsTheFirstControllerWithoutApplyingItsValue)
{
    auto* warp = param ("wr1");
    manager.learnTarget.store (warp);

    // A note and a pitch bend come before the controller to show that neither one ends learning.
    // The controller carries 127, which would move wr1 from 0 to 1 if the learning message were
    // also applied.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 3000), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (10, 21, 127), 2);
    const auto before = midi.getNumEvents();
    manager.processMidi (midi);

    EXPECT_EQ (midi.getNumEvents(), before) << "the buffer is only read";
    EXPECT_EQ (manager.learnTarget.load(), nullptr);
    EXPECT_EQ (manager.findMappedCC (warp), 21);
    EXPECT_FLOAT_EQ (warp->getValue(), 0.0f) << "the learning message moves nothing";

    send (21, 127, 3);   // any channel
    EXPECT_FLOAT_EQ (warp->getValue(), 1.0f);
}

// The expected value is min + (max - min) * value / 127, held to 0..1. With 0.2..0.8 and value 64
// that is 0.2 + 0.6 * 64 / 127, about 0.5024.
struct MappingCase
{
    float min, max;
    int value;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure, so
// it must stay in the same namespace as the struct.
void PrintTo (const MappingCase& c, std::ostream* os) { *os << c.min << ".." << c.max << " at " << c.value; }

class LearnValueMapping : public LearnManager, public ::testing::WithParamInterface<MappingCase>
{};

TEST_P (LearnValueMapping, ControllerValueSweepsTheRange)
{
    const auto c = GetParam();
    auto* warp = param ("wr2");
    // The range belongs to the binding, and a new binding starts at 0..1, so bind comes before
    // setRange.
    ASSERT_TRUE (manager.bind (warp, 30));
    manager.setRange (warp, c.min, c.max);
    send (30, c.value);
    EXPECT_NEAR (warp->getValue(), c.expected, 1.0e-6);
}

// Both ends and a point between are tried in each direction. Reversed, 0.8..0.2 at 100 gives 0.8 -
// 0.6 * 100 / 127, about 0.3276.
INSTANTIATE_TEST_SUITE_P (
    Ranges, LearnValueMapping,
    ::testing::Values (
        MappingCase { 0.0f, 1.0f, 0, 0.0f }, MappingCase { 0.0f, 1.0f, 127, 1.0f }, MappingCase { 0.2f, 0.8f, 0, 0.2f },
        MappingCase { 0.2f, 0.8f, 64, 0.2f + 0.6f * 64.0f / 127.0f }, MappingCase { 0.2f, 0.8f, 127, 0.8f },
        MappingCase { 0.8f, 0.2f, 0, 0.8f },   // reversed: the parameter falls as the controller rises
        MappingCase { 0.8f, 0.2f, 100, 0.8f - 0.6f * 100.0f / 127.0f }, MappingCase { 0.8f, 0.2f, 127, 0.2f },
        MappingCase { -0.5f, 7.0f, 127, 1.0f }));   // ends held to 0..1

TEST_F (LearnManager, TwoParametersOnOneControllerEachFollowWithTheirOwnRange)
{
    auto* a = param ("wr1");
    auto* b = param ("wr2");
    ASSERT_TRUE (manager.bind (a, 7));
    ASSERT_TRUE (manager.bind (b, 7));
    // Reverses only wr2. The single message below must then drive wr1 to 1 and wr2 to 0, which
    // shows that both slots are served and that neither uses the other's range.
    manager.setRange (b, 1.0f, 0.0f);
    send (7, 127);
    EXPECT_FLOAT_EQ (a->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (b->getValue(), 0.0f);
}

TEST_F (LearnManager, RangeCarriesOverOnlyWithinTheSameController)
{
    auto* p = param ("pl1");
    ASSERT_TRUE (manager.bind (p, 5));
    manager.setRange (p, 0.2f, 0.8f);

    // Binding again to the controller it already has must not reset the range to 0..1.
    ASSERT_TRUE (manager.bind (p, 5));
    EXPECT_EQ (rowsOf (manager),
               juce::StringArray ({ "5 pl1 " + juce::String (0.2f, 9) + " " + juce::String (0.8f, 9) }));

    // Moving to another controller starts again at 0..1 and gives up the slot on controller 5, so
    // the parameter stands in the table once.
    ASSERT_TRUE (manager.bind (p, 7));
    EXPECT_EQ (rowsOf (manager),
               juce::StringArray ({ "7 pl1 " + juce::String (0.0f, 9) + " " + juce::String (1.0f, 9) }));
    send (5, 127);
    EXPECT_FLOAT_EQ (p->getValue(), 0.0f) << "no longer answers controller 5";
}

TEST_F (LearnManager, FullControllerRefusesAFifthAndLeavesItsOldBinding)
{
    // A map path is needed here because the test clears the dirty flag through a timer save. The
    // folder is made afterwards, in time for that save.
    manager.initialise (mapFile(), processor.apvts);
    folder.createDirectory();
    for (auto* id : { "ps1", "pt1", "pe1", "hr1" })
        ASSERT_TRUE (manager.bind (param (id), 20));
    auto* fifth = param ("qt1");
    ASSERT_TRUE (manager.bind (fifth, 3));
    // Saves the five bindings and clears the flag. Without this, the isDirty check after the
    // refused bind could not tell a new change from the earlier ones.
    manager.timerCallback();
    ASSERT_FALSE (manager.isDirty());

    EXPECT_FALSE (manager.bind (fifth, 20));
    EXPECT_EQ (manager.findMappedCC (fifth), 3) << "a refused bind changes nothing";
    EXPECT_FALSE (manager.isDirty());

    manager.learnTarget.store (fifth);
    // Controller 20 is full, so learning is refused, yet the target is still cleared and no later
    // message is taken for learning. The message is used up as well: value 90 would otherwise move
    // ps1 from 0.5 to about 0.71.
    send (20, 90);
    EXPECT_EQ (manager.learnTarget.load(), nullptr);
    EXPECT_EQ (manager.findMappedCC (fifth), 3);
    EXPECT_FLOAT_EQ (param ("ps1")->getValue(), 0.5f) << "the learning message moves nothing";
}

TEST_F (LearnManager, ForgettingFreesSlotsAndMarksTheMapChanged)
{
    ASSERT_TRUE (manager.bind (param ("wr1"), 1));
    ASSERT_TRUE (manager.bind (param ("wr2"), 1));
    manager.forgetParameter (param ("wr1"));
    EXPECT_EQ (manager.findMappedCC (param ("wr1")), -1);
    EXPECT_EQ (manager.findMappedCC (param ("wr2")), 1);

    // Forgetting everything counts as a change even with no map path set. The resulting document
    // is still a valid map: the root element with no children and no attributes.
    manager.forgetAll();
    EXPECT_TRUE (manager.isDirty());
    auto xml = manager.createXml();
    EXPECT_TRUE (xml->hasTagName ("MIDICCMap"));
    EXPECT_EQ (xml->getNumChildElements(), 0);
    EXPECT_EQ (xml->getNumAttributes(), 0);
}

TEST_F (LearnManager, MalformedMidiEventsAreIgnored)
{
    // Bound to controller 0 because that is the number in the short message below, so the missing
    // value byte is the only reason for wr1 to stay put.
    ASSERT_TRUE (manager.bind (param ("wr1"), 0));
    juce::MidiBuffer midi;
    const juce::uint8 shortController[] = { 0xB0, 0x00 };
    // The second byte is 200, above 127, the highest controller number, so it must not be used to
    // look up a slot.
    const juce::uint8 badNumber[] = { 0xB0, 0xC8, 0x7F };
    midi.addEvent (shortController, 2, 0);
    midi.addEvent (badNumber, 3, 0);
    manager.processMidi (midi);
    EXPECT_FLOAT_EQ (param ("wr1")->getValue(), 0.0f);
}

//==============================================================================
TEST_F (LearnManager, MapFileHasTheExactFormat)
{
    // saveToFile is given its path directly, so this test never calls initialise. The folder must
    // already exist.
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (manager.bind (param ("wr1"), 12));
    ASSERT_TRUE (manager.bind (param ("pl1"), 12));
    manager.setRange (param ("pl1"), 0.3f, 0.5f);
    // Bound last but expected first in the file: rows go by controller number, and within one
    // controller by slot.
    ASSERT_TRUE (manager.bind (param ("ps1"), 3));
    ASSERT_TRUE (manager.saveToFile (mapFile()));

    // Compares the whole text, so line endings, attribute order and number form are all fixed.
    // 0.3f is written as 0.300000011920929, enough digits for the same float to be read back.
    EXPECT_EQ (mapFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<MIDICCMap>\r\n"
               "  <Binding cc=\"3\" paramID=\"ps1\" min=\"0.0\" max=\"1.0\"/>\r\n"
               "  <Binding cc=\"12\" paramID=\"wr1\" min=\"0.0\" max=\"1.0\"/>\r\n"
               "  <Binding cc=\"12\" paramID=\"pl1\" min=\"0.300000011920929\" max=\"0.5\"/>\r\n"
               "</MIDICCMap>\r\n");
}

TEST_F (LearnManager, SavedMapLoadsBackWithSlotOrderAndExactRanges)
{
    ASSERT_TRUE (folder.createDirectory());
    // Controllers 127 and 0 are the two ends of the valid range, so an off-by-one in saving or
    // loading would lose one of them.
    ASSERT_TRUE (manager.bind (param ("ps1"), 127));
    ASSERT_TRUE (manager.bind (param ("pt1"), 127));
    ASSERT_TRUE (manager.bind (param ("pe1"), 127));
    ASSERT_TRUE (manager.bind (param ("wr1"), 0));
    manager.setRange (param ("pt1"), 0.123456789f, 0.987654321f);
    manager.setRange (param ("wr1"), 0.9f, 0.1f);
    // Controller 127 is left with pt1 in slot 1 and pe1 in slot 2. Loading fills slots from 0
    // upwards, so they come back in slots 0 and 1 with their order kept.
    manager.forgetParameter (param ("ps1"));   // a gap at slot 0 closes up on loading
    ASSERT_TRUE (manager.saveToFile (mapFile()));

    MidiCCLearnManager loaded;
    loaded.initialise (mapFile(), processor.apvts);
    EXPECT_EQ (rowsOf (loaded), rowsOf (manager));
    EXPECT_EQ (loaded.getBinding (127, 0).parameter.load(), param ("pt1"));
    EXPECT_EQ (loaded.getBinding (127, 1).parameter.load(), param ("pe1"));
    // Compared with EXPECT_EQ and not EXPECT_FLOAT_EQ: the stored float must be identical, not
    // merely close.
    EXPECT_EQ (loaded.getBinding (127, 0).min.load(), 0.123456789f);
    EXPECT_TRUE (loaded.isTimerRunning());
    EXPECT_EQ (loaded.getTimerInterval(), 2000);
}

TEST_F (LearnManager, CleanMapIsRewrittenInTheWritersFormAtTheFirstTick)
{
    ASSERT_TRUE (folder.createDirectory());
    // The tags are in lower case and the layout is not the writer's, but each part of the file can
    // be taken without loss. That makes a rewrite harmless, unlike the maps in
    // LearnHostileMapFiles.
    ASSERT_TRUE (mapFile().replaceWithText (
        "<midiccmap><binding cc=\"4\" paramID=\"wr1\" min=\"0.25\" max=\"0.75\"/></midiccmap>"));
    manager.initialise (mapFile(), processor.apvts);
    // Loading alone marks the map as changed because the text differs from what the writer would
    // produce. The file itself is replaced only at the tick.
    EXPECT_TRUE (manager.isDirty());
    manager.timerCallback();
    EXPECT_FALSE (manager.isDirty());
    EXPECT_TRUE (mapFile().loadFileAsString().contains ("<MIDICCMap>"));
    EXPECT_TRUE (
        mapFile().loadFileAsString().contains ("<Binding cc=\"4\" paramID=\"wr1\" min=\"0.25\" max=\"0.75\"/>"));
}

struct LoadCase
{
    // Also becomes the test's name suffix, so it may hold only letters, digits and underscores and
    // must be unique within the suite.
    const char* name;
    const char* element;
    const char* expectedRow;   // empty: skipped
};

void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.name; }

class LearnMapElements : public LearnManager, public ::testing::WithParamInterface<LoadCase>
{};

TEST_P (LearnMapElements, LoadAsTheFormatSays)
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (mapFile().replaceWithText (juce::String ("<MIDICCMap>") + GetParam().element + "</MIDICCMap>"));
    manager.initialise (mapFile(), processor.apvts);

    // A StringArray made from one string has one entry, so a skipped binding is compared with a
    // default-built array that has none.
    const juce::String expected (GetParam().expectedRow);
    EXPECT_EQ (rowsOf (manager), expected.isEmpty() ? juce::StringArray() : juce::StringArray (expected));
}

// A controller that isn't a number reads as 0 and binds there, while a missing, negative, too high
// or overflowing one skips the element. A bad range never costs the binding: -0.5 and 7 are held
// to 0 and 1, and nan and inf fall back to 0 and 1. Parameter IDs are matched by exact case,
// although tag names are not.
INSTANTIATE_TEST_SUITE_P (
    Elements, LearnMapElements,
    ::testing::Values (LoadCase { "NoRange", "<Binding cc=\"12\" paramID=\"wr1\"/>", "12 wr1 0.000000000 1.000000000" },
                       LoadCase { "RangeClamped", "<Binding cc=\"12\" paramID=\"wr1\" min=\"-0.5\" max=\"7\"/>",
                                  "12 wr1 0.000000000 1.000000000" },
                       LoadCase { "RangeNotANumber", "<Binding cc=\"12\" paramID=\"wr1\" min=\"nan\" max=\"inf\"/>",
                                  "12 wr1 0.000000000 1.000000000" },
                       LoadCase { "CcNotANumber", "<Binding cc=\"abc\" paramID=\"wr1\"/>",
                                  "0 wr1 0.000000000 1.000000000" },
                       LoadCase { "CcTooHigh", "<Binding cc=\"200\" paramID=\"wr1\"/>", "" },
                       LoadCase { "CcNegative", "<Binding cc=\"-3\" paramID=\"wr1\"/>", "" },
                       LoadCase { "CcMissing", "<Binding paramID=\"wr1\"/>", "" },
                       LoadCase { "CcHuge", "<Binding cc=\"99999999999999\" paramID=\"wr1\"/>", "" },
                       LoadCase { "UnknownId", "<Binding cc=\"12\" paramID=\"nosuchparam\"/>", "" },
                       LoadCase { "IdInWrongCase", "<Binding cc=\"12\" paramID=\"WR1\"/>", "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (LearnManager, AFifthBindingOfAControllerIsDroppedWithoutTouchingTheOthers)
{
    ASSERT_TRUE (folder.createDirectory());
    // qt1 is first bound to controller 9, then named as the fifth binding of controller 1. The
    // refusal must leave it on 9, the same rule that bind follows, and must not push hr1 out of
    // the fourth slot.
    ASSERT_TRUE (mapFile().replaceWithText ("<MIDICCMap>"
                                            "<Binding cc=\"9\" paramID=\"qt1\"/>"
                                            "<Binding cc=\"1\" paramID=\"ps1\"/><Binding cc=\"1\" paramID=\"pt1\"/>"
                                            "<Binding cc=\"1\" paramID=\"pe1\"/><Binding cc=\"1\" paramID=\"hr1\"/>"
                                            "<Binding cc=\"1\" paramID=\"qt1\"/>"
                                            "</MIDICCMap>"));
    manager.initialise (mapFile(), processor.apvts);
    EXPECT_EQ (manager.findMappedCC (param ("qt1")), 9);
    EXPECT_EQ (manager.findMappedCC (param ("hr1")), 1);
}

//==============================================================================
struct HostileFile
{
    // Used as the test's name suffix and in failure output.
    const char* name;
    // A function and not a text, since one case writes raw bytes and another creates a folder
    // where the file should be.
    std::function<void (const juce::File&)> write;
    // Listed in controller order, then slot order, as the test walks the table.
    std::vector<const char*> loadedIds;   // what the table may take from it
};

void PrintTo (const HostileFile& f, std::ostream* os) { *os << f.name; }

class LearnHostileMapFiles : public LearnManager, public ::testing::WithParamInterface<HostileFile>
{};

// Collects in a std::string, which knows its length, so an append doesn't have to walk the text
// already there. That matters at 200000 repeats.
juce::String repeated (const juce::String& s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s.toStdString();
    return out;
}

// Whatever the load takes or rejects, loading, one timer tick and destruction must together leave
// the bytes on disk as they were. Only a later change by the user may replace such a file.
TEST_P (LearnHostileMapFiles, LeaveTheUsersFileUntouched)
{
    ASSERT_TRUE (folder.createDirectory());
    GetParam().write (mapFile());
    juce::MemoryBlock before;
    // Remembered before the manager runs. In the folder case there are no bytes to compare, only
    // the fact that the folder is still there.
    const bool isFile = mapFile().existsAsFile();
    if (isFile)
    {
        ASSERT_TRUE (mapFile().loadFileAsData (before));
    }

    {
        // Lives in its own block so that its destructor has run before the file is read again.
        MidiCCLearnManager m;
        m.initialise (mapFile(), processor.apvts);

        juce::StringArray ids;
        for (int cc = 0; cc < MidiCCLearnManager::numControllers; ++cc)
            for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
                if (auto* p = m.getBinding (cc, slot).parameter.load())
                    ids.add (p->paramID);
        juce::StringArray expected;
        for (auto* id : GetParam().loadedIds)
            expected.add (id);
        EXPECT_EQ (ids, expected);

        // Not dirty even when some bindings were taken: a rewrite now would drop the parts of the
        // file that could not be loaded.
        EXPECT_FALSE (m.isDirty());
        m.timerCallback();
    }   // destruction saves too, unless the file must be kept

    if (isFile)
    {
        juce::MemoryBlock after;
        ASSERT_TRUE (mapFile().loadFileAsData (after));
        EXPECT_TRUE (after == before);
    }
    else
    {
        EXPECT_TRUE (mapFile().isDirectory());
    }
    // The map must be the only entry, so a leftover temporary file would fail here as well as a
    // backup.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no backup without a change";
}

// Stands beside the faulty part in many cases, which shows whether a fault costs the whole map or
// just its own element. It is at namespace scope, so the lambdas can use it without a capture.
const juce::String goodBinding = "<Binding cc=\"12\" paramID=\"wr1\" min=\"0.0\" max=\"1.0\"/>";

// Two outcomes are expected. A file that is not a readable map as a whole loads nothing. A
// well-formed map with a part that can't be taken as written still gives wr1, but is kept from
// being rewritten.
INSTANTIATE_TEST_SUITE_P (
    Files, LearnHostileMapFiles,
    ::testing::Values (
        HostileFile { "Garbage",
                      [] (const juce::File& f) { f.replaceWithText ("\x01\x02 not xml at all <<<>>"); },
                      {} },
        HostileFile { "Truncated",
                      [] (const juce::File& f) { f.replaceWithText ("<MIDICCMap>" + goodBinding + "<Binding cc=\"1"); },
                      {} },
        HostileFile {
            "WrongRoot",
            [] (const juce::File& f) { f.replaceWithText ("<Brivane_Synth>" + goodBinding + "</Brivane_Synth>"); },
            {} },
        HostileFile { "UnknownId",
                      [] (const juce::File& f) {
                          f.replaceWithText ("<MIDICCMap>" + goodBinding
                                             + "<Binding cc=\"3\" paramID=\"future\"/></MIDICCMap>");
                      },
                      { "wr1" } },
        HostileFile { "CcOutOfRange",
                      [] (const juce::File& f) {
                          // 128 is the first number past the valid 0..127. The bad element comes
                          // first, so the good one after it shows that loading carries on.
                          f.replaceWithText ("<MIDICCMap><Binding cc=\"128\" paramID=\"wr2\"/>" + goodBinding
                                             + "</MIDICCMap>");
                      },
                      { "wr1" } },
        HostileFile { "RangeOutOfRange",
                      [] (const juce::File& f) {
                          // The binding is taken with its range held to 0..1. Writing it back
                          // would lose the file's own numbers, so this too counts as a file to
                          // leave alone.
                          f.replaceWithText (
                              "<MIDICCMap><Binding cc=\"12\" paramID=\"wr1\" min=\"-3\" max=\"1e300\"/></MIDICCMap>");
                      },
                      { "wr1" } },
        HostileFile { "ForeignChild",
                      [] (const juce::File& f) {
                          f.replaceWithText ("<MIDICCMap>" + goodBinding + "<Note text=\"mine\"/></MIDICCMap>");
                      },
                      { "wr1" } },
        HostileFile { "SameParameterTwice",
                      [] (const juce::File& f) {
                          // wr1 is named for controllers 12 and 40 but may stand in the table
                          // once, so the expected list has a single entry.
                          f.replaceWithText ("<MIDICCMap>" + goodBinding
                                             + "<Binding cc=\"40\" paramID=\"wr1\"/></MIDICCMap>");
                      },
                      { "wr1" } },
        HostileFile { "DeepNesting",
                      [] (const juce::File& f) { f.replaceWithText ("<MIDICCMap>" + repeated ("<a>", 200000)); },
                      {} },
        HostileFile {
            "EntityBomb",
            [] (const juce::File& f) {
                // The entity refers to itself twice, so expanding it would double the text without
                // end. The load has to give up on it.
                f.replaceWithText (
                    "<!DOCTYPE m [<!ENTITY a \"&a;&a;\">]><MIDICCMap><Binding cc=\"1\" paramID=\"&a;\"/></MIDICCMap>");
            },
            {} },
        HostileFile {
            "InstructionInsideAnElement",
            [] (const juce::File& f) { f.replaceWithText ("<MIDICCMap>" + goodBinding + "<?pi?>text</MIDICCMap>"); },
            {} },   // the parser never returned
        HostileFile { "Huge",
                      [] (const juce::File& f) {
                          // Each element is valid, but 40000 copies of 52 characters make about 2
                          // MB. Nothing is loaded, whereas the small map with a repeated parameter
                          // still gives wr1.
                          f.replaceWithText ("<MIDICCMap>" + repeated (goodBinding, 40000) + "</MIDICCMap>");
                      },
                      {} },
        HostileFile { "BinaryZeros",
                      [] (const juce::File& f) {
                          juce::MemoryBlock zeros (4096, true);
                          f.replaceWithData (zeros.getData(), zeros.getSize());
                      },
                      {} },
        HostileFile { "FolderInItsPlace", [] (const juce::File& f) { f.createDirectory(); }, {} }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (LearnManager, AChangeAfterABadFileBacksTheFileUpBeforeReplacingIt)
{
    ASSERT_TRUE (folder.createDirectory());
    const juce::String original = "<MIDICCMap>" + goodBinding + "<Binding cc=\"3\" paramID=\"future\"/></MIDICCMap>";
    ASSERT_TRUE (mapFile().replaceWithText (original));
    manager.initialise (mapFile(), processor.apvts);

    // The bind is the first change since loading, and it is what permits the file to be replaced
    // at the next tick.
    ASSERT_TRUE (manager.bind (param ("wr2"), 50));
    manager.timerCallback();

    // The backup must equal the original text, because the entry for "future" survives only there.
    // The new map holds just wr1 and wr2.
    EXPECT_EQ (manager.getBackupFile().loadFileAsString(), original);
    EXPECT_EQ (manager.getBackupFile().getParentDirectory(), folder);
    MidiCCLearnManager reloaded;
    reloaded.initialise (mapFile(), processor.apvts);
    EXPECT_EQ (reloaded.findMappedCC (param ("wr2")), 50);
    EXPECT_EQ (reloaded.findMappedCC (param ("wr1")), 12);
}

TEST_F (LearnManager, ASymlinkedMapIsWrittenWhereItPointsAndStaysALink)
{
    const auto elsewhere = folder.getChildFile ("dotfiles");
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto target = elsewhere.getChildFile ("map.svd");
    ASSERT_TRUE (target.replaceWithText ("<MIDICCMap>" + goodBinding + "</MIDICCMap>"));
    // The call is made on the target and its argument is the link to create, so the map path
    // becomes a link to dotfiles/map.svd.
    ASSERT_TRUE (target.createSymbolicLink (mapFile(), false));

    manager.initialise (mapFile(), processor.apvts);
    EXPECT_EQ (manager.findMappedCC (param ("wr1")), 12);
    ASSERT_TRUE (manager.bind (param ("wr2"), 50));
    manager.timerCallback();

    // Renaming a new file over the map path would replace the link with a plain file and leave the
    // target stale. The link must remain and the new text must appear in the target.
    EXPECT_TRUE (mapFile().isSymbolicLink());
    EXPECT_EQ (mapFile().getLinkedTarget(), target);
    EXPECT_TRUE (target.loadFileAsString().contains ("paramID=\"wr2\""));
    // One entry means that the save left neither a temporary file nor a backup beside the target.
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE (manager.takeUnreportedSaveFailure());
}

TEST_F (LearnManager, AReadOnlyMapIsLeftAloneAndAFailedSaveIsToldOnce)
{
    ASSERT_TRUE (folder.createDirectory());
    const juce::String original = "<MIDICCMap>" + goodBinding + "</MIDICCMap>";
    ASSERT_TRUE (mapFile().replaceWithText (original));
    // Renaming another file over this one needs write permission on the folder only, so the
    // unchanged bytes checked below show that the file's own mode is respected.
    ASSERT_EQ (::chmod (mapFile().getFullPathName().toRawUTF8(), 0444), 0);

    manager.initialise (mapFile(), processor.apvts);
    EXPECT_EQ (manager.findMappedCC (param ("wr1")), 12);
    EXPECT_FALSE (manager.isDirty()) << "a read-only map is not rewritten in the writer's form";

    ASSERT_TRUE (manager.bind (param ("wr2"), 50));
    manager.timerCallback();
    EXPECT_TRUE (manager.isDirty()) << "kept for a later try";
    // Reading the failure also clears it. The two ticks that follow fail again for the same
    // change, and the second read must stay false.
    EXPECT_TRUE (manager.takeUnreportedSaveFailure());
    manager.timerCallback();
    manager.timerCallback();
    EXPECT_FALSE (manager.takeUnreportedSaveFailure()) << "told once, not at every try";
    EXPECT_EQ (mapFile().loadFileAsString(), original);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Writable again: the next try saves, and a later failure is told again.
    ASSERT_EQ (::chmod (mapFile().getFullPathName().toRawUTF8(), 0644), 0);
    // Succeeds without a new edit because the change was kept as dirty. This success also ends the
    // run of failures, so the one provoked below is reported afresh.
    manager.timerCallback();
    EXPECT_FALSE (manager.isDirty());
    EXPECT_TRUE (mapFile().loadFileAsString().contains ("paramID=\"wr2\""));
    ASSERT_EQ (::chmod (mapFile().getFullPathName().toRawUTF8(), 0444), 0);
    // Gives the map a new change to save, since a tick with nothing dirty would not try to write
    // and so could not fail.
    manager.forgetAll();
    manager.timerCallback();
    EXPECT_TRUE (manager.takeUnreportedSaveFailure());
    ::chmod (mapFile().getFullPathName().toRawUTF8(), 0644);
}

TEST_F (LearnManager, AFailedSaveStaysDirtyAndIsTriedAgain)
{
    manager.initialise (mapFile(), processor.apvts);   // its folder doesn't exist yet
    ASSERT_TRUE (manager.bind (param ("wr1"), 8));
    manager.timerCallback();
    EXPECT_TRUE (manager.isDirty());
    // Neither initialise nor a failed save may create the missing folder or the file.
    EXPECT_FALSE (mapFile().exists());

    ASSERT_TRUE (folder.createDirectory());
    manager.timerCallback();
    EXPECT_FALSE (manager.isDirty());
    EXPECT_TRUE (mapFile().loadFileAsString().contains ("paramID=\"wr1\""));
}

TEST_F (LearnManager, DestructionWritesTheMapWheneverAFileIsSet)
{
    ASSERT_TRUE (folder.createDirectory());
    {
        // Nothing is bound and the map is not dirty, yet leaving this block must write an empty
        // map. The destructor's save therefore does not depend on the dirty flag.
        MidiCCLearnManager m;
        m.initialise (mapFile(), processor.apvts);   // no file yet
        EXPECT_FALSE (m.isDirty());
    }
    auto xml = juce::parseXML (mapFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("MIDICCMap"));
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

TEST_F (LearnManager, ForeignDocumentLeavesTheTableAsItWas)
{
    // Gives the table something to lose. Both a wrong root tag and a null document must be turned
    // down before any binding is cleared.
    ASSERT_TRUE (manager.bind (param ("wr1"), 2));
    juce::XmlElement foreign ("PRESET");
    EXPECT_FALSE (manager.restoreFromXml (&foreign, processor.apvts).accepted);
    EXPECT_FALSE (manager.restoreFromXml (nullptr, processor.apvts).accepted);
    EXPECT_EQ (manager.findMappedCC (param ("wr1")), 2);
}

//==============================================================================
/** Starts every thread's work at once, so the claims really race. */
struct StartLine
{
    // Counts arrivals and is never reset, so one StartLine serves a single start. The number
    // passed to wait must equal the number of threads, or those that arrive would wait forever.
    std::atomic<int> waiting { 0 };
    void wait (int parties)
    {
        waiting.fetch_add (1);
        while (waiting.load() < parties)
            std::this_thread::yield();
    }
};

TEST_F (LearnManager, ConcurrentClaimsOfOneControllerNeverShareASlot)
{
    // Eight parameters compete for the four slots of one controller, so half of the claims have to
    // fail.
    const std::vector<const char*> ids { "ps1", "pt1", "pe1", "hr1", "qt1", "pl1", "plv", "wr1" };
    for (int round = 0; round < 200; ++round)
    {
        // Empties the table so that all slots are open again. The round is repeated because
        // threads meet in a different order each time.
        manager.forgetAll();
        StartLine start;
        std::vector<std::thread> threads;
        std::atomic<int> successes { 0 };
        for (auto* id : ids)
            threads.emplace_back ([&, p = param (id)] {
                start.wait ((int) ids.size());
                if (manager.bind (p, 64))
                    successes.fetch_add (1);
            });
        for (auto& t : threads)
            t.join();

        // Fewer successes would mean a claim was refused while a slot was free, and more would
        // mean that two threads believed they held the same slot.
        ASSERT_EQ (successes.load(), MidiCCLearnManager::slotsPerController) << "round " << round;
        juce::Array<juce::RangedAudioParameter*> seen;
        for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
        {
            auto* p = manager.getBinding (64, slot).parameter.load();
            ASSERT_NE (p, nullptr);
            // A parameter found twice would mean that one claim had filled two slots.
            EXPECT_FALSE (seen.contains (p));
            seen.add (p);
        }
    }
}

TEST_F (LearnManager, AudioThreadLearnsAndDrivesWhileTheMessageThreadEditsAndSaves)
{
    ASSERT_TRUE (folder.createDirectory());
    manager.initialise (mapFile(), processor.apvts);
    const std::vector<const char*> ids { "ps1", "pt1", "pe1", "hr1", "qt1", "pl1", "plv", "wr1", "wr2" };
    std::vector<juce::RangedAudioParameter*> params;
    for (auto* id : ids)
        params.push_back (param (id));

    std::atomic<bool> done { false };
    std::thread audio ([&] {
        juce::MidiBuffer midi;
        // Runs until the other thread has finished its edits, so the two overlap for the whole
        // loop. Controllers stay within 0..23, the range the binds below use: i = 1 and k = 2 give
        // (7 + 26) % 24 = 9.
        for (int i = 0; ! done.load(); ++i)
        {
            midi.clear();
            for (int k = 0; k < 8; ++k)
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + k, (i * 7 + k * 13) % 24, (i + k) % 128), k);
            manager.processMidi (midi);
        }
    });

    // This thread plays the message thread. Six kinds of edit take turns, so learning, binding,
    // ranges, forgetting, saving and export all meet the running audio thread.
    for (int i = 0; i < 3000; ++i)
    {
        auto* p = params[(size_t) i % params.size()];
        switch (i % 6)
        {
            case 0: manager.learnTarget.store (p); break;
            case 1: manager.bind (p, i % 24); break;
            case 2: manager.setRange (p, 0.1f * (float) (i % 10), 0.5f); break;
            case 3: manager.forgetParameter (p); break;
            case 4: manager.timerCallback(); break;
            default:
                // True for i = 5, 605, 1205, 1805 and 2405, just five times in the run, so the
                // table is not kept empty for most of it.
                if (i % 600 == 5)
                    manager.forgetAll();
                EXPECT_NE (manager.createXml(), nullptr);
                break;
        }
    }
    // The audio thread must have stopped before the table is checked, because it can still
    // complete a pending learn.
    done.store (true);
    audio.join();

    juce::Array<juce::RangedAudioParameter*> seen;   // a parameter stands in one slot at most
    for (int cc = 0; cc < MidiCCLearnManager::numControllers; ++cc)
        for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
            if (auto* p = manager.getBinding (cc, slot).parameter.load())
            {
                EXPECT_FALSE (seen.contains (p)) << "cc " << cc;
                seen.add (p);
                EXPECT_GE (manager.getBinding (cc, slot).min.load(), 0.0f);
                EXPECT_LE (manager.getBinding (cc, slot).max.load(), 1.0f);
            }
    // Writes out any change still pending. Whatever saves took place during the run, the file must
    // parse as XML.
    manager.timerCallback();
    EXPECT_NE (juce::parseXML (mapFile()), nullptr);
}
}   // namespace

// A host may set a decimal-comma locale as the global C++ locale: the map is written as under
// any other, and its ranges come back exactly.
TEST_F (LearnManager, UnderADecimalCommaLocaleTheMapIsTheSameAndLoadsBackExactly)
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (manager.bind (param ("pt1"), 12));
    ASSERT_TRUE (manager.bind (param ("wr1"), 90));
    manager.setRange (param ("pt1"), 0.123456789f, 0.5f);
    manager.setRange (param ("wr1"), 0.9f, 1.0e-6f);
    ASSERT_TRUE (manager.saveToFile (mapFile()));
    // Saved before the locale changes, as the reference for the second save.
    const auto classic = mapFile().loadFileAsString();

    test::ScopedDecimalCommaLocale locale;
    // Makes sure that the comma locale is really in force. Without it the comparison below would
    // pass and prove nothing.
    ASSERT_EQ (juce::String (0.5), "0,5");   // what JUCE itself writes now
    ASSERT_TRUE (manager.saveToFile (mapFile()));
    EXPECT_EQ (mapFile().loadFileAsString(), classic);

    MidiCCLearnManager loaded;
    // Loads while the comma locale is still active, so reading the dots in the file is tested as
    // well as writing them. The exact comparisons below fail if a number is cut off at its dot.
    loaded.initialise (mapFile(), processor.apvts);
    EXPECT_EQ (loaded.getBinding (12, 0).min.load(), 0.123456789f);
    EXPECT_EQ (loaded.getBinding (12, 0).max.load(), 0.5f);
    EXPECT_EQ (loaded.getBinding (90, 0).min.load(), 0.9f);
    EXPECT_EQ (loaded.getBinding (90, 0).max.load(), 1.0e-6f);
}
