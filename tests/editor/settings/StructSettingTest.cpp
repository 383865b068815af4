/*
 * The tests drive a StructSetting through real files in a temporary folder and check three things:
 * the code returned by readFromFile, the eight values left in the record, and the text that
 * writeToFile produces. The fixture sets the folder prefix first, because both calls derive the
 * file's path from it. Reading replaces the values in the record. Writing builds the file from
 * those values, so a round trip uses a second record with the same folder.
 */
#include "editor/settings/StructSetting.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <vector>

namespace
{
using Values = std::vector<int>;
// Slots follow the order of settingDescriptors. Slot 1 is the window width glb_wsz, slots 5 and 6
// are glb_xdo and glb_ydo, and slot 7 is glb_rnd.
const Values defaults { 1, 1238, 1, 1, 0, 1, 2, 0 };

// Copies the plain array into a vector, so that EXPECT_EQ compares by value and a failure prints
// every element.
Values valuesOf (const StructSetting& s) { return Values (s.values, s.values + numSettings); }

/** A settings record whose file lies in a fresh folder: folder + "Settings.xml", as the editor
    makes it from the product data folder's path. */
struct SettingsFile : ::testing::Test
{
    // The folder is used as a text prefix with no separator added, so a path ending in
    // Brivane_Synth yields a sibling file named Brivane_SynthSettings.xml, not a file inside a
    // Brivane_Synth directory.
    SettingsFile() { settings.folder = temp.folder.getChildFile ("Brivane_Synth").getFullPathName(); }

    juce::File file() const { return temp.folder.getChildFile ("Brivane_SynthSettings.xml"); }

    // The elements are pasted in unescaped, which lets a case put malformed, nested or entity text
    // inside a proper root.
    static juce::String document (const juce::String& settingElements)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ALLSETTINGS>" + settingElements + "</ALLSETTINGS>\n";
    }

    static juce::String setting (const juce::String& id, const juce::String& value)
    {
        // The element text is a plain x where a written file has the setting's label. Cases that
        // read such a file successfully show that the reader goes by ID and ignores the label.
        return "<SETTING ID=\"" + id + "\" Value=\"" + value + "\">x</SETTING>";
    }

    test::TempFolder temp;
    StructSetting settings;
};

// One complete file text and all eight values expected after reading it, not just the slot under
// test.
struct FileCase
{
    const char* what;
    juce::String content;
    Values expected;
};
}   // namespace

TEST_F (SettingsFile, EveryFileGivesDefaultsForWhatItDoesNotProperlySupply)
{
    // Copies the defaults and changes one slot: with (1, 600) is { 1, 600, 1, 1, 0, 1, 2, 0 }.
    const auto with = [] (int index, int value) {
        auto v = defaults;
        v[(size_t) index] = value;
        return v;
    };

    // Well formed, but deeper than the parser may safely go.
    const auto deep = juce::String::repeatedString ("<SETTING>", 200) + setting ("glb_wsz", "900")
                      + juce::String::repeatedString ("</SETTING>", 200);

    // Two range rules are at work. A numeric width is clamped to 600..1920, so 12abc reads as 12
    // and becomes 600, while 5000 becomes 1920. Any other setting out of its range falls back to
    // its default, so 9 for glb_xdo gives 1. In the duplicate case glb_arp ends at 0, which is its
    // default, so only glb_xdo differs. The padding in the last case adds 80000 characters, enough
    // for the whole file to be refused although its width of 900 is valid.
    const std::vector<FileCase> cases {
        { "empty file", "", defaults },
        { "not XML", "\x01\x02 glb_wsz 900", defaults },
        { "another root", "<OTHER>" + setting ("glb_wsz", "900") + "</OTHER>", defaults },
        { "only the width", document (setting ("glb_wsz", "900")), Values { 1, 900, 1, 1, 0, 1, 2, 0 } },
        { "root in small letters", "<allsettings>" + setting ("glb_wsz", "900") + "</allsettings>", with (1, 900) },
        { "element in small letters", document ("<setting ID=\"glb_xdo\" Value=\"4\"/>"), with (5, 4) },
        { "ID in capitals is another ID", document (setting ("GLB_WSZ", "900")), defaults },
        { "trailing letters: the leading number", document (setting ("glb_wsz", "1200abc")), with (1, 1200) },
        { "trailing letters on a pad target", document (setting ("glb_ydo", "5px")), with (6, 5) },
        { "12abc is 12, brought up to the narrowest width", document (setting ("glb_wsz", "12abc")), with (1, 600) },
        { "spaces and a sign before the number", document (setting ("glb_xdo", "  +7 ")), with (5, 7) },
        { "letters only", document (setting ("glb_wsz", "wide")), defaults },
        { "empty value", document (setting ("glb_col", "")), defaults },
        { "no value attribute", document ("<SETTING ID=\"glb_arp\">x</SETTING>"), defaults },
        { "no ID attribute", document ("<SETTING Value=\"0\">x</SETTING>"), defaults },
        { "zero width", document (setting ("glb_wsz", "0")), with (1, 600) },
        { "negative width", document (setting ("glb_wsz", "-1238")), with (1, 600) },
        { "huge width", document (setting ("glb_wsz", "5000")), with (1, 1920) },
        { "width beyond 64 bits", document (setting ("glb_wsz", "123456789012345678901234567890")), with (1, 1920) },
        { "negative beyond 64 bits", document (setting ("glb_wsz", "-123456789012345678901234567890")), with (1, 600) },
        { "pad target above its range", document (setting ("glb_xdo", "9")), defaults },
        { "pad target below its range", document (setting ("glb_ydo", "0")), defaults },
        { "switch out of range", document (setting ("glb_stt", "2") + setting ("glb_rnd", "-1")), defaults },
        { "number as a hexadecimal text", document (setting ("glb_xdo", "0x7")), defaults },
        { "digits of another script", document (setting ("glb_xdo", juce::String::fromUTF8 ("\xd9\xa3"))), defaults },
        { "a later duplicate wins",
          document (setting ("glb_arp", "1") + setting ("glb_arp", "0") + setting ("glb_xdo", "3")
                    + setting ("glb_xdo", "6")),
          with (5, 6) },
        { "unknown IDs and other elements",
          document ("<EXTRA a=\"1\"/>" + setting ("glb_foo", "3") + setting ("glb_rnd", "1")), with (7, 1) },
        { "nested too deep to parse safely", document (deep), defaults },
        { "a DTD", "<!DOCTYPE ALLSETTINGS [<!ENTITY w \"900\">]>" + document (setting ("glb_wsz", "&w;")), defaults },
        { "bigger than any settings file",
          document (setting ("glb_wsz", "900") + juce::String::repeatedString ("<!-- padding -->", 5000)), defaults },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The two false flags and the null line ending write the text as UTF-8 with no byte order
        // mark and unchanged line breaks, so the reader gets just what the case spells out.
        ASSERT_TRUE (file().replaceWithText (c.content, false, false, nullptr));
        // No case expects -77, so a slot that the read fails to fill shows up as a mismatch.
        for (auto& v : settings.values)
            v = -77;   // whatever an earlier read left
        // The result is 1 even for unusable content: it tells that something was found at the
        // path, not that it could be parsed.
        EXPECT_EQ (settings.readFromFile(), 1);
        EXPECT_EQ (valuesOf (settings), c.expected);
    }
}

// The three results of readFromFile: -1 when nothing is at the path, 1 when something is, and 0
// when the record has no folder. The first two leave defaults where a setting cannot be read; the
// last leaves the values as they were.
TEST_F (SettingsFile, MissingFileGivesDefaultsAndEmptyFolderTouchesNothing)
{
    for (auto& v : settings.values)
        v = 5;
    EXPECT_EQ (settings.readFromFile(), -1);
    EXPECT_EQ (valuesOf (settings), defaults);

    ASSERT_TRUE (file().createDirectory().wasOk());   // something that is not a file at the path
    EXPECT_EQ (settings.readFromFile(), 1);
    EXPECT_EQ (valuesOf (settings), defaults);
    // A failed write must also leave the directory standing, which the next line checks.
    EXPECT_FALSE (settings.writeToFile());
    EXPECT_TRUE (file().isDirectory());

    StructSetting none;
    for (auto& v : none.values)
        v = 5;
    EXPECT_EQ (none.readFromFile(), 0);
    // Round brackets matter here: Values (8, 5) is eight fives, whereas braces would make a vector
    // of the two numbers 8 and 5.
    EXPECT_EQ (valuesOf (none), Values (8, 5));
    EXPECT_FALSE (none.writeToFile());
}

TEST_F (SettingsFile, WritesTheEightSettingsInTableOrderAndReadsThemBack)
{
    // The starting file holds a foreign element and a single setting, so the later count of
    // children shows that writing replaces the document instead of editing it.
    ASSERT_TRUE (file().replaceWithText (document ("<EXTRA/>" + setting ("glb_snp", "0")), false, false, nullptr));
    ASSERT_EQ (settings.readFromFile(), 1);
    // Each value differs from its default and lies within its range, so a setting lost on the way,
    // clamped or reset would change the result.
    const Values chosen { 0, 1500, 0, 0, 1, 7, 3, 1 };
    for (int i = 0; i < numSettings; ++i)
        settings.values[i] = chosen[(size_t) i];
    ASSERT_TRUE (settings.writeToFile());

    const auto xml = juce::parseXML (file());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ALLSETTINGS");
    ASSERT_EQ (xml->getNumChildElements(), numSettings);   // the extra element is gone
    for (int i = 0; i < numSettings; ++i)
    {
        const auto* e = xml->getChildElement (i);
        EXPECT_EQ (e->getTagName(), "SETTING");
        EXPECT_EQ (e->getStringAttribute ("ID"), settingDescriptors[i].id);
        EXPECT_EQ (e->getStringAttribute ("Value"), juce::String (chosen[(size_t) i]));
        EXPECT_EQ (e->getAllSubText(), settingDescriptors[i].label);
    }
    const auto text = file().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<SETTING ID=\"glb_stt\" Value=\"0\">Show Tool Tips</SETTING>"));

    StructSetting again;
    // Without the folder the second record would return 0 and read nothing.
    again.folder = settings.folder;
    EXPECT_EQ (again.readFromFile(), 1);
    EXPECT_EQ (valuesOf (again), chosen);
}

TEST_F (SettingsFile, NumbersDoNotDependOnAGermanLocale)
{
    // As German number formatting would write them: a point between thousands, a decimal comma.
    struct GermanNumbers : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The character with value 3 asks for groups of three digits, so a stream using this
        // locale would print 1238 as 1.238.
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet and deletes it with its last reference, so there is
    // no matching delete.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new GermanNumbers));
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string previousC = std::setlocale (LC_ALL, nullptr);
    // Systems spell the name differently. If none is installed the C locale stays as it was, and
    // the test still covers the C++ locale set above.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" })
        if (std::setlocale (LC_ALL, name) != nullptr)
            break;

    settings.values[SettingIndex::glb_wsz] = 1238;
    settings.values[SettingIndex::glb_xdo] = 7;
    const bool written = settings.writeToFile();
    StructSetting again;
    again.folder = settings.folder;
    const int read = again.readFromFile();
    const auto text = file().loadFileAsString();

    // Both locales are process-wide, so they are restored before the first assertion. A failing
    // ASSERT returns at once and would otherwise leave German formatting on for the tests that
    // follow.
    std::setlocale (LC_ALL, previousC.c_str());
    std::locale::global (previous);

    ASSERT_TRUE (written);
    EXPECT_EQ (read, 1);
    EXPECT_EQ (valuesOf (again), valuesOf (settings));
    EXPECT_TRUE (text.contains ("Value=\"1238\""));
    EXPECT_FALSE (text.contains ("1.238"));
}
