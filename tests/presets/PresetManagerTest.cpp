/*
 * Runs the preset manager against real files: the tests put XML presets or damaged bytes into a
 * temporary data folder, let the manager scan, load or save, and then check the visible rows, the
 * sound in the processor, the scan problems and the bytes on disk. The fixture joins one processor
 * and one manager through a shared parameter tree, and the two parameterised suites reuse it for
 * filter combinations and damaged files. A file written by a helper is unknown to the manager
 * until a scan runs. A turned parameter counts as a change once it has been flushed into the state
 * tree, which is why the tests go through a flushing helper or check that the manager flushes by
 * itself.
 */
#include "presets/PresetManager.h"

#include "platform/Platform.h"
#include "presets/PresetFolderReader.h"
#include "support/ProcessorFixture.h"
#include "support/TempFolder.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace ParameterRow;
using tarvelo::FilterSelection;
using tarvelo::PresetInfo;

namespace
{
/** A processor for its parameter tree and a preset manager on a data folder of the test's own. */
class PresetFolder : public ::testing::Test
{
protected:
    // The order of these members matters. They are built top down and destroyed bottom up, so the
    // home folder is redirected before the processor exists, the manager goes before the processor
    // whose tree it refers to, and the temporary folder outlives everything that may still touch
    // it.
    test::TempFolder temp;
    test::ScopedHome home { temp.folder.getChildFile ("home") };   // the processor's own manager stays inside too
    // Not created here: the manager's constructor makes the folder and marks it as a first run.
    // The "data" level gives it a parent of its own, so a test can count the parent's entries and
    // notice anything written beside the folder.
    const juce::File folder = temp.folder.getChildFile ("data").getChildFile ("Brivane_Synth");
    DrelinAudioProcessor processor;
    tarvelo::PresetManager manager { processor.apvts, folder };

    // Writes only the ps1 parameter and leaves the rest for the scan to fill in. The value 0.25
    // differs from the ps1 default of 0.5, so a test can tell a loaded file from an untouched
    // processor. Subfolders in the path are created as needed.
    juce::File writePreset (const juce::String& relativePath, const juce::String& name, const juce::String& type = {},
                            const juce::String& author = {}, float startValue = 0.25f)
    {
        juce::XmlElement root ("Brivane_Synth");
        auto* program = root.createNewChildElement ("PROGRAM");
        program->setAttribute ("NAME", name);
        program->setAttribute ("TYPE", type);
        program->setAttribute ("AUTHOR", author);
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", "ps1");
        param->setAttribute ("value", startValue);
        root.createNewChildElement ("NOTES")->setAttribute ("TEXT", "");
        const auto file = folder.getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (root.writeTo (file));
        return file;
    }

    // For content that an XML writer wouldn't produce. The bytes come as std::string because they
    // may hold zeros and invalid UTF-8. Callers pass names directly in the folder, which exists
    // once the manager is built.
    juce::File writeBytes (const juce::String& relativePath, const std::string& bytes)
    {
        const auto file = folder.getChildFile (relativePath);
        if (bytes.empty())
            EXPECT_TRUE (file.create().wasOk());   // replaceWithData would delete the file instead
        else
            EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    // The position of a name in this list is the row that getPreset and selectPreset take, since
    // both work on the filtered rows.
    juce::StringArray visibleNames() const
    {
        juce::StringArray names;
        for (auto* p : manager.getVisiblePresets())
            names.add (p->info.name);
        return names;
    }

    // Reads the processor, not the preset's document, so a match proves that the value really
    // arrived in the sound. Tests give their presets different ps1 values to tell them apart.
    float start() const { return processor.getParameterValue (ps1); }

    /** The user turns a knob; the editor's timer flushes it into the state tree. */
    void changeSound (float value)
    {
        test::setPlain (processor, ps1, value);
        // Called for its side effect, and the copy it returns is dropped: copyState first flushes
        // pending parameter values into the live tree. Nothing in the tests waits for the timer,
        // so without this call the manager wouldn't see the change yet.
        processor.apvts.copyState();
    }

    // A missing property reads as an empty string, so "no row" stays distinct from row 0, which
    // gives "0".
    juce::String selectedIndex() const { return manager.getSelectionTree().getProperty (tarvelo::index).toString(); }

    /** Every file below the folder with its bytes, to prove that nothing was written. */
    std::map<juce::String, std::string> snapshotFiles() const
    {
        // Keyed by full path, so comparing two snapshots shows added, removed and renamed files as
        // well as changed bytes.
        std::map<juce::String, std::string> files;
        // Links are not followed, so a link back to a parent folder can't make this search run in
        // circles. They are also left out of the result, so an alias doesn't appear as a second
        // copy of its target.
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
            if (f.existsAsFile() && ! f.isSymbolicLink())
            {
                juce::MemoryBlock data;
                f.loadFileAsData (data);
                // An empty block may have a null data pointer, so it becomes an empty string
                // without the pointer being used.
                files[f.getFullPathName()] = data.isEmpty()
                                                 ? std::string()
                                                 : std::string ((const char*) data.getData(), data.getSize());
            }
        return files;
    }
};

// Lets one EXPECT_EQ check a whole list, in which both the order and the count matter.
juce::StringArray names (std::initializer_list<const char*> list)
{
    juce::StringArray result;
    for (auto* n : list)
        result.add (n);
    return result;
}

// Reads the file from disk again, so the checks see what was written and not what the manager
// holds in memory. The result is null when the text can't be parsed.
std::unique_ptr<juce::XmlElement> parsed (const juce::File& file) { return juce::parseXML (file); }
}   // namespace

//==============================================================================
TEST_F (PresetFolder, StartsWithTheInitialStateAndMarksTheFolderOnFirstRun)
{
    // The constructor doesn't scan: there is a name and a loaded preset, but no row and no counted
    // load.
    EXPECT_EQ (manager.getCurrentPresetName(), "[init]");
    EXPECT_FALSE (manager.getCurrentIndex().has_value());
    EXPECT_EQ (manager.getLoadCounter(), 0);
    EXPECT_FALSE (manager.getLoadedPreset()->modified);
    EXPECT_TRUE (folder.getChildFile (".user-presets").existsAsFile());

    // An existing folder is left as it is.
    ASSERT_TRUE (folder.getChildFile (".user-presets").deleteFile());
    // The folder still exists but its marker is gone, so a manager that wrote the marker on every
    // start would bring it back here.
    tarvelo::PresetManager second (processor.apvts, folder);
    EXPECT_FALSE (folder.getChildFile (".user-presets").exists());
}

// The first file in scan order keeps a name, and a later one takes the lowest free number from 2
// up. The order is a, B, c, Preset 9, Preset 10. So a.xml keeps "Pad", B.xml already owns "Pad
// (2)", and c.xml has to become "Pad (3)". Preset 9 keeps "Lead" and Preset 10 becomes "Lead (2)".
TEST_F (PresetFolder, FileOrderDecidesWhichDuplicateKeepsItsName)
{
    writePreset ("Preset 10.xml", "Lead");
    writePreset ("Preset 9.xml", "Lead");   // natural order: 9 before 10
    const auto a = writePreset ("a.xml", "Pad");
    writePreset ("B.xml", "Pad (2)");   // case ignored: a, B, c
    const auto c = writePreset ("c.xml", "Pad");
    juce::MemoryBlock aBefore;
    a.loadFileAsData (aBefore);

    manager.loadAllPresets();
    EXPECT_EQ (visibleNames(), names ({ "Lead", "Lead (2)", "Pad", "Pad (2)", "Pad (3)" }));
    // The names alone wouldn't tell which of the two files was renamed. Row 1 is "Lead (2)", and
    // it has to be the file that comes later in natural order.
    EXPECT_EQ (manager.getPreset (1)->file, folder.getChildFile ("Preset 10.xml").getFullPathName());

    // The renamed duplicates' files carry their new names; the others are not written.
    EXPECT_EQ (parsed (c)->getChildByName ("PROGRAM")->getStringAttribute ("NAME"), "Pad (3)");
    EXPECT_EQ (parsed (folder.getChildFile ("Preset 10.xml"))->getChildByName ("PROGRAM")->getStringAttribute ("NAME"),
               "Lead (2)");
    juce::MemoryBlock aAfter;
    a.loadFileAsData (aAfter);
    // Comparing bytes also catches a rewrite that keeps the name but adds the filled-in parameters
    // or changes the layout.
    EXPECT_EQ (aBefore, aAfter);

    for (auto* n : { "Pad", "Pad (2)", "Pad (3)", "Lead", "Lead (2)" })
        EXPECT_TRUE (manager.presetNameExists (n)) << n;
    // Preset names are compared with case, although the file order ignores it.
    EXPECT_FALSE (manager.presetNameExists ("pad"));

    // The names are unique now: the next scan finds no duplicate and writes nothing.
    const auto before = snapshotFiles();
    manager.rescanPresets();
    EXPECT_EQ (snapshotFiles(), before);
    EXPECT_EQ (visibleNames(), names ({ "Lead", "Lead (2)", "Pad", "Pad (2)", "Pad (3)" }));
}

// By code point all capitals come before the small letters: B is 0x42, Z is 0x5A and a is 0x61,
// which puts "alpha" last. A preset without a type or author contributes an empty entry, and that
// sorts first.
TEST_F (PresetFolder, ListIsSortedByCodePointAndIndexesTypesAndAuthors)
{
    writePreset ("1.xml", "alpha", "pad", "kim");
    writePreset ("2.xml", "Zeta", "Bass", "");
    writePreset ("sub/deeper/3.XML", "Beta", "", "Al");   // any depth, extension in any case
    manager.loadAllPresets();

    EXPECT_EQ (visibleNames(), names ({ "Beta", "Zeta", "alpha" }));
    EXPECT_EQ (manager.getTypes(), names ({ "", "Bass", "pad" }));
    EXPECT_EQ (manager.getAuthors(), names ({ "", "Al", "kim" }));
    EXPECT_EQ (manager.getVisibleCount(), 3u);
}

TEST_F (PresetFolder, ScanNormalisesParametersWithTheirExactTexts)
{
    const auto file = writeBytes ("Old.xml",
                                  "<Vorlik_Hum><PROGRAM NAME=\"Old\"/><PARAM id=\"bogus\" value=\"1\"/>"
                                  "<PARAM id=\"\" value=\"3\"/><PARAM id=\"ps1\"/><PARAM id=\"hr1\" value=\"0.7\"/>"
                                  "<NOTES TEXT=\"n\"/></Vorlik_Hum>");
    const auto before = snapshotFiles();
    manager.loadAllPresets();
    ASSERT_EQ (manager.getVisibleCount(), 1u);
    // This refers into the manager's own list, so it is good only until the next scan rebuilds
    // that list.
    const auto& doc = manager.getPreset (0)->document;

    EXPECT_EQ (doc.getTagName(), "Brivane_Synth");   // any root tag loads
    EXPECT_EQ (doc.getChildByAttribute ("id", "bogus"), nullptr);
    EXPECT_NE (doc.getChildByAttribute ("id", ""), nullptr);   // an empty id stays
    // Two cases give two texts. ps1 is present but has no value, so it gets its default with ten
    // decimals, while qt1 is missing altogether and gets the short "0.5" checked below. A usable
    // text such as "0.7" is kept and not formatted again.
    EXPECT_EQ (doc.getChildByAttribute ("id", "ps1")->getStringAttribute ("value"), "0.5000000000");
    EXPECT_EQ (doc.getChildByAttribute ("id", "hr1")->getStringAttribute ("value"), "0.7");

    // The parameters the file lacks follow its NOTES, in the processor's order, as "%.10g".
    std::vector<juce::String> tail;
    bool afterNotes = false;
    for (auto* child : doc.getChildIterator())
    {
        // Tested before the flag is updated, so NOTES itself isn't collected, only what follows
        // it.
        if (afterNotes)
            tail.push_back (child->getStringAttribute ("id"));
        afterNotes = afterNotes || child->hasTagName ("NOTES");
    }
    // Of the elements in the file only ps1 and hr1 are real parameters, so all but two are
    // appended. The dropped "bogus" and the kept empty id don't change that number.
    ASSERT_EQ (tail.size(), (size_t) numParameters - 2);
    EXPECT_EQ (tail.front(), "pt1");
    EXPECT_EQ (tail.back(), "mixdecay");
    EXPECT_EQ (doc.getChildByAttribute ("id", "qt1")->getStringAttribute ("value"), "0.5");
    EXPECT_EQ (snapshotFiles(), before);   // normalised in memory only

    manager.selectPreset (0);
    EXPECT_FLOAT_EQ (start(), 0.5f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (hr1), 0.7f);
    EXPECT_EQ (manager.getCurrentPresetName(), "Old");
}

// Positions are part of the layout: PROGRAM is child 0, the parameter of table row r is child r +
// 1, and NOTES comes last as child numParameters + 1.
TEST_F (PresetFolder, SavedFileHasTheExactLayout)
{
    test::setPlain (processor, ps1, 0.5f);
    // The four strings are name, author, type and notes, in that order. With a type the file is
    // called "Type - Name.xml"; with an empty type it is the name alone, as here.
    ASSERT_TRUE (manager.savePresetAs ({ "Warm Pad", "", "", "" }).wasOk());
    const auto file = folder.getChildFile ("Warm Pad.xml");
    ASSERT_TRUE (file.existsAsFile());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Brivane_Synth>\r\n"));
    // With every CR LF pair taken out, a CR or LF that is still found must have stood alone.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends in CR LF";

    const auto xml = parsed (file);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), numParameters + 2);
    const auto* program = xml->getChildElement (0);
    EXPECT_EQ (program->getTagName(), "PROGRAM");
    ASSERT_EQ (program->getNumAttributes(), 3);
    EXPECT_EQ (program->getAttributeName (0), "NAME");
    EXPECT_EQ (program->getAttributeName (1), "TYPE");
    EXPECT_EQ (program->getAttributeName (2), "AUTHOR");
    EXPECT_EQ (program->getAttributeValue (1), "");   // empty, not left out
    for (int row = 0; row < numParameters; ++row)
    {
        const auto* param = xml->getChildElement (row + 1);
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (param->getAttributeName (0), "id");
        EXPECT_EQ (param->getAttributeValue (0), parameterTable[row].id);
        EXPECT_EQ (param->getAttributeName (1), "value");
        // The text is read as a double, narrowed to float and compared exactly, so the digits
        // written have to be enough to bring back the same float.
        EXPECT_EQ ((float) param->getAttributeValue (1).getDoubleValue(), processor.getParameterValue (row))
            << parameterTable[row].id;
    }
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("value"), "0.5");
    const auto* notes = xml->getChildElement (numParameters + 1);
    EXPECT_EQ (notes->getTagName(), "NOTES");
    // The notes saved were empty, and the attribute must be there all the same, just like the
    // empty TYPE above.
    EXPECT_TRUE (notes->hasAttribute ("TEXT"));

    // Saving made it the current, loaded, unmodified preset.
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm Pad");
    // The save scans the folder again, and the new file is its only preset, so it gets row 0.
    EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (0));
    EXPECT_FALSE (manager.getLoadedPreset()->modified);
}

namespace
{
/** German number formatting (LC_NUMERIC) for the life of the object, as some hosts set it. The
    locale is compiled into scratch when the system doesn't have it. */
struct GermanNumbers
{
    explicit GermanNumbers (const juce::File& scratch)
    {
        // The name serves two purposes: it is what setlocale is asked for, and also the name of
        // the compiled folder, because the C library looks for a folder with that name below
        // LOCPATH.
        const char* name = "de_DE.UTF-8";
        if (std::setlocale (LC_NUMERIC, name) == nullptr)
        {
            // The wait is limited to 120000 ms, two minutes. Whether the tool was found or
            // succeeded isn't checked at this point, because the probe at the end decides.
            juce::ChildProcess localedef;
            if (localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                                     scratch.getChildFile (name).getFullPathName() },
                                 0))
                localedef.waitForProcessToFinish (120000);
            // Has to be set before the second setlocale call, which would otherwise search only
            // the system's own locales and fail again.
            setenv ("LOCPATH", scratch.getFullPathName().toRawUTF8(), 1);
            std::setlocale (LC_NUMERIC, name);
        }
        // The effect itself is tested instead of setlocale's result: printing 0.5 has to give
        // "0,5".
        char text[16];
        std::snprintf (text, sizeof (text), "%g", 0.5);
        active = juce::String (text) == "0,5";
    }
    // The locale and LOCPATH belong to the whole process, so leaving them set would change number
    // formatting in the tests that run afterwards.
    ~GermanNumbers()
    {
        std::setlocale (LC_NUMERIC, "C");
        unsetenv ("LOCPATH");
    }

    // True once printf really writes a decimal comma. When it stays false the test skips itself,
    // since it would prove nothing under another locale.
    bool active = false;
};
}   // namespace

// printf and strtod follow LC_NUMERIC, so a careless writer would put "0,5" into the file and a
// careless reader would stop at the point in "0.5" and get 0. Both directions are checked while
// the locale is active.
TEST_F (PresetFolder, NumbersAreWrittenAndReadTheSameInAGermanLocale)
{
    // Declared before the locale object so that the compiled locale files outlive it. It is a
    // folder apart from the presets, so the scan never meets them.
    test::TempFolder scratch;
    GermanNumbers german (scratch.folder);
    if (! german.active)
        GTEST_SKIP() << "no German locale can be made here";

    test::setPlain (processor, ps1, 0.5f);
    test::setPlain (processor, oscfix, -0.0025f);
    ASSERT_TRUE (manager.savePresetAs ({ "Komma", "", "", "" }).wasOk());
    const auto text = folder.getChildFile ("Komma.xml").loadFileAsString();
    EXPECT_TRUE (text.contains ("id=\"ps1\" value=\"0.5\""));
    EXPECT_FALSE (text.contains ("0,5"));

    // qt1 has no value here, so the scan must format the default by itself while the German locale
    // is active.
    writeBytes ("Missing.xml", "<Brivane_Synth><PROGRAM NAME=\"Missing\"/><PARAM id=\"qt1\"/></Brivane_Synth>");
    manager.rescanPresets();
    manager.selectPresetByName ("Missing");
    EXPECT_EQ (manager.getCurrentPreset()->document.getChildByAttribute ("id", "qt1")->getStringAttribute ("value"),
               "0.5000000000");
    EXPECT_FLOAT_EQ (processor.getParameterValue (qt1), 0.5f);

    manager.selectPresetByName ("Komma");
    EXPECT_FLOAT_EQ (start(), 0.5f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (oscfix), -0.0025f);
}

TEST_F (PresetFolder, AnEmptyOrUnreadableFolderGivesOneFallbackPreset)
{
    // Both rounds use the same manager and folder. The second one adds the broken files, so it
    // also shows an existing fallback being replaced by a fresh one and not joined by it.
    for (bool withBrokenFiles : { false, true })
    {
        SCOPED_TRACE (withBrokenFiles ? "broken files" : "empty folder");
        if (withBrokenFiles)
        {
            writeBytes ("Broken.xml", "<Brivane_Synth><PROGRAM NAME=\"x\"");
            writeBytes ("Words.xml", "just words");
        }
        const auto before = snapshotFiles();
        manager.rescanPresets();

        ASSERT_EQ (manager.getVisibleCount(), 1u);
        EXPECT_EQ (manager.getPreset (0)->info.name, "[init]");
        // An empty path marks a preset that has no file behind it. The snapshot check below
        // confirms that the fallback isn't written to disk either.
        EXPECT_EQ (manager.getPreset (0)->file, "");
        EXPECT_EQ (manager.getCurrentPreset(), manager.getPreset (0));
        EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (0));
        // One problem for each broken file. A folder without presets is not a problem in itself.
        EXPECT_EQ (manager.getScanProblems().size(), withBrokenFiles ? 2 : 0);
        EXPECT_EQ (snapshotFiles(), before);
    }
}

TEST_F (PresetFolder, StepsWrapAroundAndAnEmptyListStaysStill)
{
    writePreset ("a.xml", "A", {}, {}, 0.1f);
    writePreset ("b.xml", "B", {}, {}, 0.2f);
    writePreset ("c.xml", "C", {}, {}, 0.3f);
    manager.loadAllPresets();

    // One step and the state expected after it: the direction, then the name and the row that must
    // be current.
    struct Step
    {
        bool next;
        const char* name;
        int row;
    };
    // With nothing selected, the first step forward lands on row 0. After row 2 a further step
    // wraps to row 0, and a step back from row 0 wraps to row 2.
    const Step steps[] = { { true, "A", 0 }, { true, "B", 1 },  { true, "C", 2 },
                           { true, "A", 0 }, { false, "C", 2 }, { false, "B", 1 } };
    int loads = 0;
    for (const auto& s : steps)
    {
        s.next ? manager.selectNextPreset() : manager.selectPreviousPreset();
        EXPECT_EQ (manager.getCurrentPresetName(), s.name);
        EXPECT_EQ (selectedIndex(), juce::String (s.row));
        // Each step must count as exactly one load, neither skipped nor done twice.
        EXPECT_EQ (manager.getLoadCounter(), ++loads);
    }
    // The steps ended on B, whose file holds 0.2, so the sound followed the selection and not only
    // the name.
    EXPECT_FLOAT_EQ (start(), 0.2f);

    manager.clearSelection();   // nothing selected: previous gives the last row
    manager.selectPreviousPreset();
    EXPECT_EQ (manager.getCurrentPresetName(), "C");

    // A filter that matches nothing: stepping and selecting do nothing at all.
    manager.applyFilter ({ { "no such type" }, {} });
    ASSERT_EQ (manager.getVisibleCount(), 0u);
    const int before = manager.getLoadCounter();
    manager.selectNextPreset();
    manager.selectPreviousPreset();
    manager.selectPreset (0);
    EXPECT_EQ (manager.getLoadCounter(), before);
    // C is no longer among the rows, yet it stays the current preset: a filter changes what is
    // shown, not what is loaded.
    EXPECT_EQ (manager.getCurrentPresetName(), "C");
    // A row outside the visible list gives a null pointer, so callers have to check the result
    // when the list may be empty.
    EXPECT_EQ (manager.getPreset (0), nullptr);
}

TEST_F (PresetFolder, OnlyTheFirstChangeAfterALoadMarksItAndEveryLoadCounts)
{
    writePreset ("a.xml", "A");
    manager.loadAllPresets();
    int calls = 0;
    // The handler runs after the manager has updated its state: inside it, the pointer passed in
    // and getCurrentPreset already agree.
    manager.onPresetLoaded = [&] (const tarvelo::Preset* p) {
        ++calls;
        EXPECT_EQ (p, manager.getCurrentPreset());
    };

    manager.selectPreset (0);
    EXPECT_FALSE (manager.getLoadedPreset()->modified) << "the load itself changes nothing";
    changeSound (0.6f);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    changeSound (0.7f);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);

    manager.selectPreset (0);   // the same preset again is a load of its own
    EXPECT_FALSE (manager.getLoadedPreset()->modified);
    EXPECT_EQ (manager.getLoadCounter(), 2);
    EXPECT_EQ (calls, 2);
    // The second load put the file's 0.25 back over the 0.7 set by hand, so selecting the current
    // row isn't skipped as a repeat.
    EXPECT_FLOAT_EQ (start(), 0.25f);
    // Neither load has left a step in the undo history.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

// A difference in case or one trailing space is enough for no match. An unknown name is ignored
// quietly: no load is counted and the current preset stays.
TEST_F (PresetFolder, SelectingByNameIsExact)
{
    writePreset ("a.xml", "Brivane Space", {}, {}, 0.8f);
    manager.loadAllPresets();

    manager.selectPresetByName ("brivane space");
    manager.selectPresetByName ("Brivane Space ");
    EXPECT_EQ (manager.getLoadCounter(), 0);
    EXPECT_EQ (manager.getCurrentPresetName(), "[init]");

    manager.selectPresetByName ("Brivane Space");
    EXPECT_EQ (manager.getCurrentPresetName(), "Brivane Space");
    EXPECT_FLOAT_EQ (start(), 0.8f);
}

namespace
{
// One row of the filter table: the two sets given to the filter and the names that must remain, in
// list order. An empty set puts no limit on its side.
struct FilterCase
{
    std::set<juce::String> types, authors;
    std::vector<juce::String> expected;
};

// GoogleTest finds this function through the argument's namespace and uses it to describe a case
// in its messages. It has to stay in the namespace of FilterCase, otherwise a failure shows raw
// bytes.
void PrintTo (const FilterCase& c, std::ostream* os)
{
    // The order is types first and authors second, so "{ Bass } { X }" reads like the case itself.
    for (const auto* side : { &c.types, &c.authors })
    {
        *os << "{";
        for (const auto& s : *side)
            *os << " " << s.toStdString();
        *os << " } ";
    }
}

class FilterTable : public PresetFolder, public ::testing::WithParamInterface<FilterCase>
{};
}   // namespace

// Several entries on one side widen it, while the two sides together narrow the list. The presets
// are loaded before the filter is applied, so the filter works on known types and authors.
TEST_P (FilterTable, TypesUniteAuthorsUniteAndTheTwoIntersect)
{
    writePreset ("1.xml", "P1", "Bass", "X");
    writePreset ("2.xml", "P2", "Bass", "Y");
    writePreset ("3.xml", "P3", "Lead", "X");
    writePreset ("4.xml", "P4", "Pad", "Z");
    manager.loadAllPresets();

    const auto& c = GetParam();
    manager.applyFilter ({ c.types, c.authors });
    juce::StringArray expected;
    for (const auto& n : c.expected)
        expected.add (n);
    EXPECT_EQ (visibleNames(), expected);
    EXPECT_EQ (manager.getVisibleCount(), c.expected.size());
}

// Bass gives P1 and P2, X gives P1 and P3, so together only P1 is left. Pad gives P4, which shares
// nothing with X, so the list is empty. "Nope" matches no preset, so that side is dropped and X
// alone decides. This needs another side that matches: in the stepping test an unknown type on its
// own leaves no rows.
INSTANTIATE_TEST_SUITE_P (
    Cases, FilterTable,
    ::testing::Values (
        FilterCase { { "Bass" }, {}, { "P1", "P2" } }, FilterCase { { "Bass" }, { "X" }, { "P1" } },
        FilterCase { { "Pad" }, { "X" }, {} },   // both sides match, nothing in common
        FilterCase { { "Nope" }, { "X" }, { "P1", "P3" } },   // nothing matches on one side: the other holds
        FilterCase { { "Bass", "Lead" }, {}, { "P1", "P2", "P3" } }, FilterCase { {}, { "Y", "Z" }, { "P2", "P4" } },
        FilterCase { {}, {}, { "P1", "P2", "P3", "P4" } }));

TEST_F (PresetFolder, StepsStayInsideTheFilterAndAFilterSurvivesARescan)
{
    writePreset ("1.xml", "P1", "Bass");
    writePreset ("2.xml", "P2", "Bass");
    writePreset ("3.xml", "P3", "Lead");
    manager.loadAllPresets();
    manager.selectPresetByName ("P3");

    manager.applyFilter ({ { "Bass" }, {} });
    EXPECT_FALSE (manager.getCurrentIndex().has_value());   // P3 isn't among the rows
    // Without a current row the step starts at the first visible one. Two more steps go to P2 and,
    // past the end of the filtered rows, back to P1; P3 is never reached.
    manager.selectNextPreset();
    EXPECT_EQ (manager.getCurrentPresetName(), "P1");
    manager.selectNextPreset();
    manager.selectNextPreset();
    EXPECT_EQ (manager.getCurrentPresetName(), "P1");

    manager.rescanPresets();
    EXPECT_EQ (visibleNames(), names ({ "P1", "P2" }));
    // The rescan builds a new list, applies the same filter to it and finds P1 again in its row.
    EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (0));

    manager.clearFilters();
    EXPECT_EQ (manager.getVisibleCount(), 3u);
    EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (0));
}

// The scan always leaves at least the fallback in the full list, but a filter may hide it, so the
// visible list can be empty while the full one is not. Every way of selecting has to cope with
// that.
TEST_F (PresetFolder, FallbackUnderAnActiveFilterKeepsTheVisibleListConsistent)
{
    writePreset ("1.xml", "P1", "Bass");
    manager.loadAllPresets();
    manager.applyFilter ({ { "Bass" }, {} });
    ASSERT_EQ (manager.getVisibleCount(), 1u);
    ASSERT_TRUE (folder.getChildFile ("1.xml").deleteFile());

    manager.rescanPresets();   // only the fallback "[init]" is left, and the filter doesn't show it
    EXPECT_EQ (manager.getVisibleCount(), 0u);
    // With no rows the loop does nothing. Should a row be left over from the old list, it must
    // still lead to a preset.
    for (size_t row = 0; row < manager.getVisibleCount(); ++row)
        EXPECT_NE (manager.getPreset (row), nullptr);
    manager.selectNextPreset();
    manager.selectPreviousPreset();
    manager.selectPreset (0);
    // The name exists in the full list but its row is hidden, so selecting by name finds nothing
    // and counts no load.
    manager.selectPresetByName ("[init]");
    EXPECT_EQ (manager.getLoadCounter(), 0);

    manager.clearFilters();
    ASSERT_EQ (manager.getVisibleCount(), 1u);
    EXPECT_EQ (manager.getPreset (0)->file, "");
    EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (0));
}

TEST_F (PresetFolder, RescanReloadsOnlyASoundThatHoldsNoUnsavedChange)
{
    writePreset ("a.xml", "A", {}, {}, 0.25f);
    writePreset ("b.xml", "B", {}, {}, 0.75f);
    manager.loadAllPresets();
    manager.selectPresetByName ("A");

    manager.rescanPresets();   // untouched: reloading loses nothing
    // One load comes from the selection and one from the rescan, which reloads a sound without
    // changes from its file.
    EXPECT_EQ (manager.getLoadCounter(), 2);
    EXPECT_EQ (manager.getCurrentPresetName(), "A");

    changeSound (0.9f);
    manager.rescanPresets();
    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_EQ (manager.getLoadCounter(), 2);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (0));   // still shown as the current row
    EXPECT_EQ (selectedIndex(), "0");
    // The old list is gone after the rescan, so the current preset must be linked to its new entry
    // even when the sound isn't reloaded.
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getCurrentPreset()->info.name, "A");

    // A restored host state is unsaved too, even though nothing has changed since.
    auto restored = processor.apvts.copyState();
    // This edits a detached copy, so the live tree changes only with replaceState. The null undo
    // manager keeps the edit out of the undo history.
    restored.getChildWithProperty ("id", "ps1").setProperty ("value", 0.4, nullptr);
    processor.apvts.replaceState (restored);
    // The manager is told separately that the sound came from a state and not from a file. From
    // then on a rescan must not replace it, and 0.4 survives.
    manager.setCurrentFromState (restored);
    manager.rescanPresets();
    EXPECT_FLOAT_EQ (start(), 0.4f);
    EXPECT_EQ (manager.getLoadCounter(), 2);
}

// Two separate rules act on the second save: the taken file name gets "_2", and the scan then
// finds a duplicate preset name and turns it into "Warm Pad (2)".
TEST_F (PresetFolder, SavingAsNewTwiceNeverOverwrites)
{
    test::setPlain (processor, ps1, 0.3f);
    ASSERT_TRUE (manager.savePresetAs ({ "Warm Pad", "", "Pad", "" }).wasOk());
    test::setPlain (processor, ps1, 0.6f);
    ASSERT_TRUE (manager.savePresetAs ({ "Warm Pad", "", "Pad", "" }).wasOk());

    const auto first = folder.getChildFile ("Pad - Warm Pad.xml");
    const auto second = folder.getChildFile ("Pad - Warm Pad_2.xml");
    ASSERT_TRUE (first.existsAsFile());
    ASSERT_TRUE (second.existsAsFile());
    EXPECT_EQ (parsed (first)->getChildByName ("PROGRAM")->getStringAttribute ("NAME"), "Warm Pad");
    EXPECT_EQ (parsed (second)->getChildByName ("PROGRAM")->getStringAttribute ("NAME"), "Warm Pad (2)");
    // The float nearest to 0.6 is slightly above it, and ten significant digits show that:
    // "0.6000000238".
    EXPECT_EQ (parsed (second)->getChildByAttribute ("id", "ps1")->getStringAttribute ("value"), "0.6000000238");
    EXPECT_EQ (visibleNames(), names ({ "Warm Pad", "Warm Pad (2)" }));

    // The file just written is the current preset, under the name the scan gave it: never the
    // older preset of the same name, whose sound would replace the one just saved.
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm Pad (2)");
    EXPECT_EQ (manager.getLoadedPreset()->file, second.getFullPathName());
    EXPECT_EQ (manager.getCurrentIndex(), std::optional<size_t> (1));
    EXPECT_FLOAT_EQ (start(), 0.6f);
}

TEST_F (PresetFolder, AFileSavedUnderAFilterThatHidesItIsCurrentAndTheNextSaveWritesIt)
{
    writePreset ("Bass - Deep.xml", "Deep", "Bass", "kim", 0.25f);
    writePreset ("Bass - Low.xml", "Low", "Bass", "kim", 0.35f);
    manager.loadAllPresets();
    manager.applyFilter ({ { "Bass" }, {} });   // the browser keeps its filter while it is hidden
    manager.selectPresetByName ("Deep");
    // The snapshot is a temporary, so the bytes of this one file are copied out of it for the
    // comparison further down.
    const auto deepBytes = snapshotFiles()[folder.getChildFile ("Bass - Deep.xml").getFullPathName()];

    // Saved as new, of another type: the filter hides it, and it is current all the same.
    changeSound (0.6f);
    ASSERT_TRUE (manager.savePresetAs ({ "Bright", "ann", "Lead", "" }).wasOk());
    const auto bright = folder.getChildFile ("Lead - Bright.xml");
    EXPECT_EQ (visibleNames(), names ({ "Deep", "Low" }));
    EXPECT_EQ (manager.getCurrentPresetName(), "Bright");
    EXPECT_EQ (manager.getLoadedPreset()->file, bright.getFullPathName());
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getCurrentPreset()->file, bright.getFullPathName());
    // Being current and having a row are separate things. A hidden preset has no row, and the
    // selection tree then has no index property at all, not an index of -1.
    EXPECT_FALSE (manager.getCurrentIndex().has_value());
    EXPECT_FALSE (manager.getSelectionTree().hasProperty (tarvelo::index));
    EXPECT_FLOAT_EQ (start(), 0.6f);

    // A later save over it writes its file; the original stays as it was.
    changeSound (0.7f);
    // The info is unchanged, so the same file is written again. If the manager still pointed to
    // Deep, the visible preset selected before, this save would overwrite Bass - Deep.xml.
    ASSERT_TRUE (manager.saveCurrentPreset (manager.getLoadedPreset()->info).wasOk());
    EXPECT_EQ (parsed (bright)->getChildByAttribute ("id", "ps1")->getStringAttribute ("value"), "0.6999999881");
    EXPECT_EQ (snapshotFiles()[folder.getChildFile ("Bass - Deep.xml").getFullPathName()], deepBytes);

    // Saved over with a type the filter hides: its renamed file is current, not a stale path.
    manager.selectPresetByName ("Low");
    changeSound (0.8f);
    // The type is part of the file name, so going from Bass to Keys moves the file to "Keys -
    // Low.xml" and removes the old one.
    ASSERT_TRUE (manager.saveCurrentPreset ({ "Low", "kim", "Keys", "" }).wasOk());
    const auto keys = folder.getChildFile ("Keys - Low.xml");
    EXPECT_FALSE (folder.getChildFile ("Bass - Low.xml").exists());
    EXPECT_EQ (manager.getLoadedPreset()->file, keys.getFullPathName());
    EXPECT_EQ (manager.getCurrentPresetName(), "Low");
    changeSound (0.9f);
    ASSERT_TRUE (manager.saveCurrentPreset (manager.getLoadedPreset()->info).wasOk());
    EXPECT_FALSE (folder.getChildFile ("Bass - Low.xml").exists());
    EXPECT_EQ (parsed (keys)->getChildByAttribute ("id", "ps1")->getStringAttribute ("value"), "0.8999999762");

    // Stepping starts from the filter's first row again.
    manager.selectNextPreset();
    // The current preset has no row while Keys is hidden, so there is no position to step on from,
    // and the first visible row is taken.
    EXPECT_EQ (manager.getCurrentPresetName(), "Deep");
}

TEST_F (PresetFolder, ACurrentPresetChangedWithoutALoadReachesTheHooks)
{
    writePreset ("Pad - Warm.xml", "Warm", "Pad");
    writePreset ("Other.xml", "Other");
    manager.loadAllPresets();
    manager.selectPresetByName ("Warm");

    juce::StringArray heard;
    tarvelo::PresetLoadedHook loadsOnly (manager, [&] (const tarvelo::Preset*) { heard.add ("load"); });
    // A hook may have a second handler for changes of the current preset that happen without a
    // load. Both hooks log "load", so an unwanted load would show up as extra entries in the list.
    tarvelo::PresetLoadedHook both (
        manager, [&] (const tarvelo::Preset*) { heard.add ("load"); },
        [&] { heard.add ("changed " + manager.getCurrentPresetName() + " " + manager.getLoadedPreset()->info.type); });

    auto restored = processor.apvts.copyState();
    // The name in the restored state's PROGRAM element becomes the current name, although no
    // preset file has it.
    restored.getChildWithName ("PROGRAM").setProperty ("NAME", "From the host", nullptr);
    manager.setCurrentFromState (restored);
    EXPECT_EQ (heard.joinIntoString (","), "changed From the host Pad");

    // An edit of the loaded preset's info, with no load (the sound was changed, so the rescan keeps it).
    heard.clear();
    manager.selectPresetByName ("Warm");
    changeSound (0.9f);
    // Removes the entries that selecting the preset has just logged, so only the effect of the
    // edit is left to compare.
    heard.clear();
    ASSERT_TRUE (manager.updatePresetInfo (manager.getCurrentPreset(), { "Hot", "", "Lead", "" }).wasOk());
    EXPECT_EQ (heard.joinIntoString (","), "changed Hot Lead");

    // An edit of another preset is no change of the current one.
    heard.clear();
    ASSERT_TRUE (manager.updatePresetInfo (manager.getPreset (0), { "", "", "", "notes" }).wasOk());
    EXPECT_TRUE (heard.isEmpty());
}

// The new file name is built from the type and the name, not from the old file name: "Old.xml"
// becomes "Bass - Keys.xml". The file stays in its subfolder.
TEST_F (PresetFolder, SavingOverFollowsANewTypeInTheSameFolder)
{
    writePreset ("sub/Old.xml", "Keys", "Pad");
    writePreset ("sub/Bass - Other.xml", "Other", "Bass");
    manager.loadAllPresets();
    manager.selectPresetByName ("Keys");
    changeSound (0.9f);

    ASSERT_TRUE (manager.saveCurrentPreset ({ "Keys", "", "Bass", "" }).wasOk());
    const auto moved = folder.getChildFile ("sub/Bass - Keys.xml");
    EXPECT_TRUE (moved.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("sub/Old.xml").exists());
    EXPECT_EQ (parsed (moved)->getChildByName ("PROGRAM")->getStringAttribute ("TYPE"), "Bass");
    EXPECT_EQ (manager.getLoadedPreset()->file, moved.getFullPathName());
    EXPECT_FALSE (manager.getLoadedPreset()->modified);
    EXPECT_FLOAT_EQ (start(), 0.9f);

    // Renamed onto a name that another file has: the _2 form.
    ASSERT_TRUE (manager.saveCurrentPreset ({ "Other", "", "Bass", "" }).wasOk());
    EXPECT_TRUE (folder.getChildFile ("sub/Bass - Other_2.xml").existsAsFile());
    // The other file must still hold its own 0.25. Had the save written over it, the value here
    // would come from the 0.9 in the processor.
    EXPECT_EQ (parsed (folder.getChildFile ("sub/Bass - Other.xml"))
                   ->getChildByAttribute ("id", "ps1")
                   ->getStringAttribute ("value"),
               "0.25");
}

// Taking over a state cuts the tie to the file, even when the state equals the loaded sound. There
// is then nothing to save over, so the call has to fail without writing.
TEST_F (PresetFolder, SavingOverARestoredStateDoesNothing)
{
    writePreset ("a.xml", "A");
    manager.loadAllPresets();
    manager.selectPreset (0);
    manager.setCurrentFromState (processor.apvts.copyState());

    const auto before = snapshotFiles();
    EXPECT_TRUE (manager.saveCurrentPreset ({ "A", "", "", "" }).failed());
    EXPECT_EQ (snapshotFiles(), before);
    EXPECT_EQ (manager.getLoadCounter(), 1);   // not even a rescan
}

TEST_F (PresetFolder, FailedWritesAreReportedAndKeepTheSound)
{
    writePreset ("sub/A.xml", "A");
    manager.loadAllPresets();
    manager.selectPreset (0);
    changeSound (0.9f);
    // Kept to compare with the current preset at the end: the same address shows that the failed
    // writes haven't rebuilt the list.
    auto* a = manager.getCurrentPreset();
    // A missing folder makes the write fail for any user, whereas permissions wouldn't stop root.
    // It works only because the manager doesn't create the folder again, which the last check
    // confirms.
    ASSERT_TRUE (folder.getChildFile ("sub").deleteRecursively());

    const auto overA = manager.saveCurrentPreset ({ "A2", "", "", "" });
    EXPECT_TRUE (overA.failed());
    EXPECT_TRUE (overA.getErrorMessage().contains ("A.xml"));
    EXPECT_TRUE (manager.updatePresetInfo (a, { "A3", "", "", "" }).failed());

    ASSERT_TRUE (folder.deleteRecursively());
    EXPECT_TRUE (manager.savePresetAs ({ "New", "", "", "" }).failed());

    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_EQ (manager.getLoadCounter(), 1);
    // After a failed save the sound must still count as unsaved, or the next rescan would reload a
    // file over it.
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    EXPECT_EQ (manager.getCurrentPreset(), a);   // no rescan destroyed the list
    EXPECT_FALSE (folder.exists());
}

TEST_F (PresetFolder, MetadataEditsRewriteAndRenameAtOnce)
{
    writePreset ("sub/Pad - Warm.xml", "Warm", "Pad", "kim");
    writePreset ("Other.xml", "Other");
    manager.loadAllPresets();
    manager.selectPresetByName ("Warm");

    // Empty strings in an edit mean "keep": only the notes change here, while the name, the author
    // and therefore the file name stay as they are.
    ASSERT_TRUE (manager.updatePresetInfo (manager.getCurrentPreset(), { "", "", "", "soft and slow" }).wasOk());
    const auto file = folder.getChildFile ("sub/Pad - Warm.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = parsed (file);
    EXPECT_EQ (xml->getChildByName ("PROGRAM")->getStringAttribute ("NAME"), "Warm");
    EXPECT_EQ (xml->getChildByName ("PROGRAM")->getStringAttribute ("AUTHOR"), "kim");
    EXPECT_EQ (xml->getChildByName ("NOTES")->getStringAttribute ("TEXT"), "soft and slow");

    // A new name moves the file at once. The kept type Pad is still in front, so the result is
    // "Pad - Hot.xml" in the same subfolder.
    ASSERT_TRUE (manager.updatePresetInfo (manager.getCurrentPreset(), { "Hot", "", "", "" }).wasOk());
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (folder.getChildFile ("sub/Pad - Hot.xml").existsAsFile());
    EXPECT_EQ (manager.getCurrentPresetName(), "Hot");

    manager.rescanPresets();
    EXPECT_EQ (visibleNames(), names ({ "Hot", "Other" }));
    EXPECT_EQ (manager.getCurrentPresetName(), "Hot");
    EXPECT_EQ (manager.getCurrentPreset()->file, folder.getChildFile ("sub/Pad - Hot.xml").getFullPathName());
}

// The loaded preset is a snapshot of its own beside the list entry, so a rename of the entry has
// to reach the snapshot as well, even after their link was cut.
TEST_F (PresetFolder, SavingOverTheLoadedPresetAfterItsRenameWritesTheRenamedFile)
{
    writePreset ("Pad - Warm.xml", "Warm", "Pad");
    writePreset ("Bass - Deep.xml", "Deep", "Bass");
    manager.loadAllPresets();
    manager.selectPresetByName ("Warm");
    changeSound (0.9f);

    // A rescan under a filter that hides the playing preset cuts the snapshot's link to the list.
    manager.applyFilter ({ { "Bass" }, {} });
    manager.rescanPresets();
    manager.clearFilters();
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    ASSERT_TRUE (manager.updatePresetInfo (manager.getCurrentPreset(), { "Hot", "", "", "" }).wasOk());
    manager.rescanPresets();
    EXPECT_FLOAT_EQ (start(), 0.9f);

    // This passes the snapshot's own info. If that still said "Warm", the save would write the old
    // name and leave two files for one preset.
    ASSERT_TRUE (manager.saveCurrentPreset (manager.getLoadedPreset()->info).wasOk());
    EXPECT_FALSE (folder.getChildFile ("Pad - Warm.xml").exists());   // never recreated beside the new name
    const auto renamed = folder.getChildFile ("Pad - Hot.xml");
    ASSERT_TRUE (renamed.existsAsFile());
    EXPECT_EQ (parsed (renamed)->getChildByAttribute ("id", "ps1")->getStringAttribute ("value"), "0.8999999762");
    EXPECT_EQ (visibleNames(), names ({ "Deep", "Hot" }));
}

TEST_F (PresetFolder, ARescanSeesAKnobTurnedAMomentAgo)
{
    writePreset ("a.xml", "A", {}, {}, 0.25f);
    manager.loadAllPresets();
    manager.selectPresetByName ("A");

    // The parameter has the new value; the state tree doesn't yet (the parameter tree's timer
    // hasn't run). Reloading the file now would put 0.25 back over it.
    test::setPlain (processor, ps1, 0.9f);
    // The rescan itself has to flush the pending value before it decides whether to reload. The
    // counter staying at 1 shows that it didn't load the file again.
    manager.rescanPresets();
    EXPECT_FLOAT_EQ (start(), 0.9f);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
    EXPECT_EQ (manager.getLoadCounter(), 1);
}

//==============================================================================
namespace
{
// One damaged or odd file. When skipped is true the scan must leave it out and report it; when
// false it must appear as a preset, with bad values repaired.
struct HostileFile
{
    const char* label;
    std::string bytes;
    bool skipped;
};

// Prints the label alone, because the bytes can run to megabytes or be unprintable.
void PrintTo (const HostileFile& c, std::ostream* os) { *os << c.label; }

// Opens the given number of elements and closes none. The caller adds the closing tags where it
// wants a balanced document.
std::string deeplyNested (int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += "<a>";
    return s;
}

class HostileFiles : public PresetFolder, public ::testing::WithParamInterface<HostileFile>
{};
}   // namespace

// A good file lies beside the damaged one, so one row is expected when the damaged file is skipped
// and two when it is repaired. Scanning twice shows that the first scan hasn't changed anything
// for the second.
TEST_P (HostileFiles, AreSkippedOrRepairedAndNeverWritten)
{
    const auto& c = GetParam();
    writePreset ("Good.xml", "Good");
    const auto hostile = writeBytes ("Hostile.xml", c.bytes);
    const auto before = snapshotFiles();

    manager.loadAllPresets();
    manager.rescanPresets();
    EXPECT_EQ (snapshotFiles(), before);

    const bool listed = manager.getScanProblems().joinIntoString ("\n").contains (hostile.getFullPathName());
    EXPECT_EQ (listed, c.skipped) << manager.getScanProblems().joinIntoString ("\n");
    EXPECT_EQ (manager.getVisibleCount(), c.skipped ? 1u : 2u);

    // Loads every row and checks all parameters, because a repair counts only if finite values
    // within the limits reach the processor.
    for (size_t row = 0; row < manager.getVisibleCount(); ++row)
    {
        manager.selectPreset (row);
        for (int r = 0; r < numParameters; ++r)
        {
            const auto& p = parameterTable[r];
            const auto* param = processor.apvts.getParameter (p.id);
            const auto v = processor.getParameterValue (r);
            EXPECT_TRUE (std::isfinite (v)) << p.id;
            EXPECT_GE (v, param->getNormalisableRange().start) << p.id;
            EXPECT_LE (v, param->getNormalisableRange().end) << p.id;
        }
    }
}

// Some cases depend on their sizes. 2 << 20 is 2097152 characters of notes. In the hidden nesting,
// 100 closing tags inside a comment would cancel the 100 real opening tags for a depth counter
// that doesn't skip comments. The binary case passes its length of 6, because its first byte is
// zero and would otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P (
    Files, HostileFiles,
    ::testing::Values (
        HostileFile { "truncated", "<Brivane_Synth><PROGRAM NAME=\"x\"", true },
        HostileFile { "plain text", "hello", true }, HostileFile { "empty", "", true },
        HostileFile { "huge", "<Brivane_Synth><NOTES TEXT=\"" + std::string (2 << 20, 'x') + "\"/></Brivane_Synth>",
                      true },
        HostileFile { "deep nesting", deeplyNested (200000), true },
        HostileFile { "nesting hidden behind a comment",
                      "<r><!-- " + juce::String::repeatedString ("</a>", 100).toStdString() + " -->"
                          + deeplyNested (100) + juce::String::repeatedString ("</a>", 100).toStdString() + "</r>",
                      true },
        HostileFile { "recursive entity",
                      "<!DOCTYPE x [<!ENTITY a \"&a;\">]><Brivane_Synth><PROGRAM NAME=\"&a;\"/></Brivane_Synth>",
                      true },
        HostileFile { "binary", std::string ("\x00\xff\xfe\x01<\x80", 6), true },
        HostileFile { "instruction inside an element", "<Brivane_Synth><PROGRAM NAME=\"x\"/><?pi?>text</Brivane_Synth>",
                      true },   // the parser never returned
        HostileFile {
            "non-finite and out-of-range values",
            "<Brivane_Synth><PROGRAM NAME=\"Bad\"/><PARAM id=\"ps1\" value=\"nan\"/><PARAM id=\"qt1\" value=\"inf\"/>"
            "<PARAM id=\"pe1\" value=\"banana\"/><PARAM id=\"hr1\" value=\"7\"/><PARAM id=\"oscfix\" value=\"-1e9\"/>"
            "<PARAM id=\"sf1\" value=\"1e999\"/><PARAM id=\"numvoices\" value=\"\"/></Brivane_Synth>",
            false },
        HostileFile { "Latin-1 text", "<Brivane_Synth><PROGRAM NAME=\"Caf\xe9\"/></Brivane_Synth>", false },
        HostileFile { "text between elements", "<Brivane_Synth>hello<PROGRAM NAME=\"T\"/>world</Brivane_Synth>",
                      false },
        HostileFile { "another root and lower-case tags", "<Other><program NAME=\"Low\"/><notes TEXT=\"n\"/></Other>",
                      false }));

// A value that is no number falls back to the default, while one out of range goes to the nearest
// limit: 7 becomes 1.0 for hr1 and -1e9 becomes -0.005 for oscfix.
TEST_F (PresetFolder, RepairedValuesLoadAsTheirDefaultOrNearestLimit)
{
    writeBytes ("Bad.xml", "<Brivane_Synth><PROGRAM NAME=\"Bad\"/><PARAM id=\"ps1\" value=\"nan\"/>"
                           "<PARAM id=\"hr1\" value=\"7\"/><PARAM id=\"oscfix\" value=\"-1e9\"/></Brivane_Synth>");
    manager.loadAllPresets();
    manager.selectPresetByName ("Bad");
    EXPECT_FLOAT_EQ (start(), 0.5f);   // the default
    EXPECT_FLOAT_EQ (processor.getParameterValue (hr1), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (oscfix), -0.005f);
}

TEST_F (PresetFolder, OddFileSystemEntriesNeitherHangNorLoop)
{
    writePreset ("Good.xml", "Good");
    writePreset ("Folder.xml/Inner.XML", "Inner");   // a folder is no preset file
    ASSERT_EQ (mkfifo (folder.getChildFile ("Pipe.xml").getFullPathName().toRawUTF8(), 0600),
               0);   // reading would block
    // The object is the target and the argument is the link to be made, so Gone.xml points to a
    // path that doesn't exist.
    ASSERT_TRUE (folder.getChildFile ("nowhere").createSymbolicLink (folder.getChildFile ("Gone.xml"), false));
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("Folder.xml/loop"), false));   // a cycle
    // A second way into Folder.xml. Reading that folder again would list Inner twice, and the
    // duplicate rule would then rename it and write to the file.
    ASSERT_TRUE (folder.getChildFile ("Folder.xml").createSymbolicLink (folder.getChildFile ("again"), false));

    manager.loadAllPresets();
    EXPECT_EQ (visibleNames(), names ({ "Good", "Inner" }));   // each folder read once: no duplicates
    const auto problems = manager.getScanProblems().joinIntoString ("\n");
    EXPECT_TRUE (problems.contains ("Pipe.xml: not a regular file")) << problems;
    EXPECT_TRUE (problems.contains ("Gone.xml")) << problems;
}

// One file has three paths: its own, a symbolic link and a hard link. Listed as three presets they
// would have the same name, and the duplicate rule would write new names into the one file behind
// them.
TEST_F (PresetFolder, APresetReachedTwiceIsOnePresetAndNoScanWritesIt)
{
    const auto file = writePreset ("Init Pad.xml", "Init Pad");
    ASSERT_TRUE (file.createSymbolicLink (folder.getChildFile ("Alias.xml"), false));
    ASSERT_TRUE (folder.getChildFile ("Sub").createDirectory());
    ASSERT_EQ (
        ::link (file.getFullPathName().toRawUTF8(), folder.getChildFile ("Sub/Hard.xml").getFullPathName().toRawUTF8()),
        0);
    const auto before = snapshotFiles();
    // The snapshot leaves out links and folders, so the directory entries are recorded as well to
    // notice a link that was removed or an extra file.
    const auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                juce::File::FollowSymlinks::no);

    for (int scan = 1; scan <= 2; ++scan)
    {
        SCOPED_TRACE (scan);
        manager.rescanPresets();
        EXPECT_EQ (visibleNames(), names ({ "Init Pad" }));
        // "Alias.xml" comes first by name, but a path that goes through a link gives way to the
        // file's own path.
        EXPECT_EQ (manager.getPreset (0)->file, file.getFullPathName()) << "the path without a link, first in order";
        EXPECT_TRUE (manager.getScanProblems().isEmpty()) << manager.getScanProblems().joinIntoString ("\n");
        EXPECT_EQ (snapshotFiles(), before);
        EXPECT_EQ (
            folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no),
            entries);
    }
    // Writing by replacing the file would have put a regular file in place of the link.
    EXPECT_TRUE (folder.getChildFile ("Alias.xml").isSymbolicLink());
}

namespace
{
/** Files and folders made by the bytes of their names, which a juce::File can't always hold;
    removed again, deepest first. */
struct RawNames
{
    // Goes backwards because a folder can be removed only when it is empty, and a folder is
    // recorded before the files inside it.
    ~RawNames()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::remove (it->c_str());
    }
    void file (const std::string& path, const std::string& bytes)
    {
        // Recorded before the file is opened. If opening fails, the later remove finds nothing and
        // does no harm.
        made.push_back (path);
        if (auto* f = std::fopen (path.c_str(), "wb"))
        {
            std::fwrite (bytes.data(), 1, bytes.size(), f);
            std::fclose (f);
        }
    }
    void folder (const std::string& path)
    {
        made.push_back (path);
        ::mkdir (path.c_str(), 0700);
    }
    // In the order of creation, which the destructor depends on: parents come before their
    // contents.
    std::vector<std::string> made;
};
}   // namespace

TEST_F (PresetFolder, EveryPresetFileIsListedOrReportedWithItsReason)
{
    writePreset ("Good.xml", "Good");
    const auto root = folder.getFullPathName().toStdString();
    const std::string document = "<Brivane_Synth><PROGRAM NAME=\"Hidden\"/></Brivane_Synth>";
    RawNames raw;
    raw.file (root + "/Caf\xe9.xml", document);   // Latin-1
    raw.file (root + "/\xff\xfe.XML", document);
    // The bad byte is in the folder's name here. The folder is reported as a whole and isn't
    // entered, so the file inside gets no line of its own.
    raw.folder (root + "/Ordn\xe9r");
    raw.file (root + "/Ordn\xe9r/In.xml", document);

    // A preset as deep as presets are looked for, and one a folder deeper.
    juce::String deep;
    // Builds "d1/d2/" and so on, up to the deepest folder that is still read. The message expected
    // below gives that limit as 32, so "Shallow" lies in the last folder read and "Deep" in a
    // 33rd.
    for (int level = 1; level <= tarvelo::maxFolderDepth; ++level)
        deep += "d" + juce::String (level) + "/";
    writePreset (deep + "Shallow.xml", "Shallow");
    writePreset (deep + "d" + juce::String (tarvelo::maxFolderDepth + 1) + "/Deep.xml", "Deep");

    manager.loadAllPresets();
    EXPECT_EQ (visibleNames(), names ({ "Good", "Shallow" }));

    // The three bytes are U+FFFD, the replacement character. It stands in once for each invalid
    // byte, so the name made of two bad bytes is reported with two of them.
    const auto replaced = juce::String::fromUTF8 ("\xef\xbf\xbd");
    const auto problems = manager.getScanProblems().joinIntoString ("\n");
    for (const auto& expected :
         { "Skipped " + folder.getFullPathName() + "/Caf" + replaced + ".xml: its name is not valid UTF-8",
           "Skipped " + folder.getFullPathName() + "/" + replaced + replaced + ".XML: its name is not valid UTF-8",
           "Skipped the folder " + folder.getFullPathName() + "/Ordn" + replaced + "r: its name is not valid UTF-8",
           "Skipped the folder " + folder.getChildFile (deep).getFullPathName() + "/d"
               + juce::String (tarvelo::maxFolderDepth + 1) + ": it lies more than 32 folders deep" })
        EXPECT_TRUE (problems.contains (expected)) << expected << "\nnot in\n" << problems;
    // Two files with bad names, one folder with a bad name and one folder too deep. An exact count
    // also rules out a second report of the same entry.
    EXPECT_EQ (manager.getScanProblems().size(), 4);
}

TEST_F (PresetFolder, HostileNamesStayInTheFolderAndNeverReplaceAFile)
{
    writePreset ("Keep.xml", "Keep");
    const auto keepBefore = folder.getChildFile ("Keep.xml").loadFileAsString();
    // 400 characters, more than the 255 bytes checked below, so the file name has to be shortened.
    const auto longName = juce::String::repeatedString ("long", 100);
    // Pairs of name and type, since both go into the file name and either could carry a path. The
    // long names come twice, so the shortened name must also leave room for the suffix that tells
    // them apart.
    const std::pair<juce::String, juce::String> hostile[] = {
        { "../../escape", "" },   { "/etc/passwd", "" }, { "~", "" },         { "~root", "" },
        { "$(touch pwned)", "" }, { "`id`", "" },        { "..", "" },        { "con", "" },
        { "a\\b", "" },           { "Keep", "" },        { "x", "../.." },    { "y", "/" },
        { longName, "" },         { longName, "" },      { longName, "Pad" }, { longName, "Pad" },
    };
    for (const auto& [name, type] : hostile)
        EXPECT_TRUE (manager.savePresetAs ({ name, "", type, "" }).wasOk()) << name;

    EXPECT_EQ (folder.getChildFile ("Keep.xml").loadFileAsString(), keepBefore);
    EXPECT_TRUE (folder.getChildFile ("Keep_2.xml").existsAsFile());
    const auto files = folder.findChildFiles (juce::File::findFiles, true, "*.xml");
    // 16 saves plus Keep.xml make 17. The search covers subfolders, so a save that overwrote
    // another or went missing would change the number.
    EXPECT_EQ (files.size(), (int) std::size (hostile) + 1);
    for (const auto& f : files)
    {
        EXPECT_EQ (f.getParentDirectory(), folder) << f.getFullPathName();
        EXPECT_LE (f.getFileName().getNumBytesAsUTF8(), 255u);
    }
    // The folder must still be the only entry of its parent, so nothing has climbed out by way of
    // "..".
    EXPECT_EQ (folder.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
    EXPECT_EQ (manager.getVisibleCount(), std::size (hostile) + 1);
}

TEST_F (PresetFolder, RevealShowsTheCurrentFileOrTheFolder)
{
    juce::StringArray opened;
    // Records the target instead of opening a window, and reports success. The opener is shared by
    // the whole process and the lambda refers to a local list, so the previous one has to be put
    // back before the test ends.
    const auto previous = platform::replaceOpener ([&] (const juce::String& target) {
        opened.add (target);
        return true;
    });

    writePreset ("sub/A.xml", "A");
    writePreset ("B.xml", "B");
    manager.loadAllPresets();
    EXPECT_TRUE (manager.revealCurrentPresetFile());   // nothing current: the folder itself
    manager.selectPresetByName ("A");
    EXPECT_TRUE (manager.revealCurrentPresetFile());   // the folder that holds the file
    ASSERT_TRUE (folder.getChildFile ("sub/A.xml").deleteFile());
    // With sub/A.xml gone, B.xml is the first preset file, and it lies in the folder itself. The
    // third path opened is therefore the folder and not "sub".
    EXPECT_TRUE (manager.revealCurrentPresetFile());   // gone: the first preset file of the folder instead

    platform::replaceOpener (previous);
    const juce::StringArray expected { folder.getFullPathName(), folder.getChildFile ("sub").getFullPathName(),
                                       folder.getFullPathName() };
    EXPECT_EQ (opened, expected);
}

TEST_F (PresetFolder, ALoadItselfIsNoChangeOfTheSound)
{
    // Values that the parameters store a little differently (skewed ranges, steps, limits): the
    // parameter tree writes its own values back while loading, and that must not count as a change.
    juce::String params;
    for (int row = 0; row < numParameters; ++row)
    {
        const auto& p = parameterTable[row];
        // Takes a point at the same fraction of each parameter's own range, so the value lies
        // inside the limits without being a round number. Twelve decimals keep more digits than a
        // float can hold.
        params << "<PARAM id=\"" << p.id << "\" value=\"" << juce::String (p.min + (p.max - p.min) * 0.3183098861, 12)
               << "\"/>";
    }
    writeBytes ("Odd.xml", ("<Brivane_Synth><PROGRAM NAME=\"Odd\"/>" + params + "</Brivane_Synth>").toStdString());
    manager.loadAllPresets();
    manager.selectPreset (0);
    EXPECT_FALSE (manager.getLoadedPreset()->modified);
    processor.apvts.copyState();   // what the editor's timer does
    EXPECT_FALSE (manager.getLoadedPreset()->modified);

    changeSound (0.9f);
    EXPECT_TRUE (manager.getLoadedPreset()->modified);
}

TEST_F (PresetFolder, LoadHooksAreCalledInTheOrderMadeAndLeaveInAnyOrder)
{
    writePreset ("a.xml", "A");
    manager.loadAllPresets();
    juce::StringArray calls;
    manager.onPresetLoaded = [&] (const tarvelo::Preset*) { calls.add ("slot"); };

    // Runs once for each order of destruction, because taking a hook out of the front and out of
    // the end of the list are different cases.
    for (const bool firstGoesFirst : { true, false })
    {
        SCOPED_TRACE (firstGoesFirst ? "first made, first destroyed" : "last made, first destroyed");
        auto first = std::make_unique<tarvelo::PresetLoadedHook> (
            manager, [&] (const tarvelo::Preset* p) { calls.add ("first " + p->info.name); });
        auto second = std::make_unique<tarvelo::PresetLoadedHook> (
            manager, [&] (const tarvelo::Preset* p) { calls.add ("second " + p->info.name); });

        calls.clear();
        manager.selectPreset (0);
        // The manager's own slot is called first, then the hooks in the order they were made.
        EXPECT_EQ (calls.joinIntoString (","), "slot,first A,second A");

        (firstGoesFirst ? first : second).reset();
        calls.clear();
        manager.selectPreset (0);
        EXPECT_EQ (calls.joinIntoString (","), firstGoesFirst ? "slot,second A" : "slot,first A");

        // One of the two is already empty, and resetting an empty pointer does nothing, so both
        // rounds can share these lines.
        first.reset();
        second.reset();
        calls.clear();
        manager.selectPreset (0);
        EXPECT_EQ (calls.joinIntoString (","), "slot");
    }
}

TEST_F (PresetFolder, AHookDestroyedByAnEarlierHandlerIsNotCalled)
{
    writePreset ("a.xml", "A");
    manager.loadAllPresets();
    // Declared before the hook whose handler resets it, so the pointer still exists for as long as
    // that handler can run.
    std::unique_ptr<tarvelo::PresetLoadedHook> second;
    int secondCalls = 0;
    // Has to be made before the second hook, since hooks are called in the order they were made.
    // It then destroys the second one in the middle of the manager's round of calls, and the
    // manager must not go on to the hook that is gone.
    tarvelo::PresetLoadedHook first (manager, [&] (const tarvelo::Preset*) { second.reset(); });
    second = std::make_unique<tarvelo::PresetLoadedHook> (manager, [&] (const tarvelo::Preset*) { ++secondCalls; });

    manager.selectPreset (0);
    EXPECT_EQ (secondCalls, 0);
    EXPECT_EQ (second, nullptr);
}
