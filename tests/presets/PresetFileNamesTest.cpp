/*
 * Follows a preset's name and type to a file on disk. makePresetFileName builds a portable base
 * without extension, makeUniqueFileName turns a base into a free ".xml" path in a folder, and
 * renamePresetFile moves an existing file to the name its info asks for. The first step is tested
 * as a table of strings; the other two need real files in a temporary folder, because their
 * answers depend on what is already there.
 */
#include "presets/PresetFileNames.h"
#include "presets/PresetManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tarvelo;

namespace
{
// The table's non-ASCII names are written as escaped UTF-8 bytes, and a juce::String built
// straight from a char pointer expects ASCII.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

juce::String repeated (const char* piece, int times) { return juce::String::repeatedString (piece, times); }

struct NameCase
{
    juce::String name, type, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. The name is cut to 24 characters because some rows hold 300.
void PrintTo (const NameCase& c, std::ostream* os)
{
    *os << c.name.substring (0, 24).toStdString() << " | " << c.type.toStdString();
}

class PresetFileName : public ::testing::TestWithParam<NameCase>
{};
}   // namespace

TEST_P (PresetFileName, IsPortableAsciiMadeFromTypeAndName)
{
    const auto& c = GetParam();
    const auto fileName = makePresetFileName (c.name, c.type);
    EXPECT_EQ (fileName, c.expected);
    // The 4 stands for ".xml", which the base doesn't include yet: the base may take 251 bytes of
    // the 255.
    EXPECT_LE (fileName.getNumBytesAsUTF8() + 4, 255u);
    EXPECT_FALSE (fileName.containsAnyOf ("/\\:*?\"<>|"));
}

// Braces are dropped from a type but kept in a name. A colon becomes "--", other forbidden
// characters become "_", and runs of "_" shrink to one, so "a_<b" gives "a_b". Dots, spaces and
// underscores are trimmed from the ends: "../../etc/passwd" leaves "etc_passwd". Device names get
// a "_" in either case, but only as whole names, so "COM10" passes. In the long rows "Pad - " uses
// 6 of the 251 bytes and leaves 245 for the name.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetFileName,
    ::testing::Values (
        NameCase { "Warm Pad", "Pad", "Pad - Warm Pad" }, NameCase { "Warm Pad", "", "Warm Pad" },
        NameCase { "Warm Pad", "{ Pad }", "Pad - Warm Pad" }, NameCase { "{Warm}", "", "{Warm}" },
        NameCase { "Lead: Hard", "", "Lead-- Hard" }, NameCase { "A/B?C", "", "A_B_C" }, NameCase { "a__b", "", "a_b" },
        NameCase { "a_<b", "", "a_b" },
        NameCase { utf8 ("\xc3\x87"
                         "a va"),
                   "", "Ca va" },
        NameCase { "con", "", "con_" }, NameCase { "Nul", "", "Nul_" }, NameCase { "COM1", "", "COM1_" },
        NameCase { "COM10", "", "COM10" }, NameCase { "CONSOLE", "", "CONSOLE" },
        NameCase { " .._Name_.. ", "", "Name" }, NameCase { "...", "", "_unnamed_" },
        NameCase { utf8 ("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"), "", "_unnamed_" },   // Cyrillic
        NameCase { utf8 ("\xe9\x9f\xb3\xe8\x89\xb2"), "", "_unnamed_" },   // CJK
        NameCase { "../../etc/passwd", "", "etc_passwd" }, NameCase { "Tab\tNew\nLine", "", "Tab_New_Line" },
        NameCase {
            utf8 (
                "\xc2\xbd \xe2\x80\xa6 \xe2\x84\xa2 \xef\xac\x83 \xe2\x92\xb6 \xe2\x91\xb4 \xe2\x84\x96 \xc3\x86\xc3\x9f\xc5\x81"),
            "", "12 ... TM ffi A (1) No AEssL" },
        NameCase { utf8 ("Wide\xef\xbc\x81\xe2\x80\x83"
                         "Space"),
                   "", "Wide! Space" },
        NameCase { "X", "   ", "X" }, NameCase { "X", "{}", "X" }, NameCase { "X", "Bass/Sub", "Bass_Sub - X" },
        NameCase { repeated ("a", 300), "", repeated ("a", 251) },
        NameCase { repeated ("a", 300), "Pad", "Pad - " + repeated ("a", 245) },
        NameCase { repeated ("a", 250) + " b", "", repeated ("a", 250) }));   // the cut leaves no trailing space

TEST (PresetFileNames, TransliterationFollowsTheDecompositionRows)
{
    // U+00BC gives "14" because its fraction slash is dropped, while the ordinary slash inside
    // U+2100 becomes "_". U+0153 and U+00DE have no Unicode decomposition, so they show that such
    // letters are covered too.
    const std::pair<char32_t, const char*> rows[] = {
        { 0x00A0, " " },   { 0x00B2, "2" },  { 0x00BC, "14" },  { 0x00C0, "A" }, { 0x0132, "IJ" }, { 0x01C4, "DZ" },
        { 0x2100, "a_c" }, { 0x2488, "1." }, { 0x249C, "(a)" }, { 0xFF5E, "~" }, { 0x0153, "oe" }, { 0x00DE, "Th" },
    };
    // The x on either side keeps the trimming of ends away from the result; the space made from
    // U+00A0 would otherwise vanish.
    for (auto [codePoint, expected] : rows)
        EXPECT_EQ (sanitisePresetFileName (std::u32string (U"x") + codePoint + U"x"),
                   std::string ("x") + expected + "x")
            << std::hex << (uint32_t) codePoint;
}

TEST (PresetFileNames, UniqueNamesCountUpAndAlwaysFitTheNameLimit)
{
    test::TempFolder temp;
    const auto& folder = temp.folder;
    EXPECT_EQ (makeUniqueFileName (folder, "Pad", {}), folder.getChildFile ("Pad.xml"));

    ASSERT_TRUE (folder.getChildFile ("Pad.xml").create());
    EXPECT_EQ (makeUniqueFileName (folder, "Pad", {}), folder.getChildFile ("Pad_2.xml"));
    // The third argument names a file that may keep its own name: Pad.xml exists, yet it is
    // returned without a suffix.
    EXPECT_EQ (makeUniqueFileName (folder, "Pad", folder.getChildFile ("Pad.xml")), folder.getChildFile ("Pad.xml"));
    ASSERT_TRUE (folder.getChildFile ("Pad_2.xml").create());
    EXPECT_EQ (makeUniqueFileName (folder, "Pad", {}), folder.getChildFile ("Pad_3.xml"));

    // A dangling link is taken: writing there would replace the link.
    ASSERT_TRUE (folder.getChildFile ("nowhere").createSymbolicLink (folder.getChildFile ("Link.xml"), false));
    // An existence test that follows the link would find no target and report the name as free.
    EXPECT_EQ (makeUniqueFileName (folder, "Link", {}), folder.getChildFile ("Link_2.xml"));

    // The longest base still fits 255 bytes once its suffix is on; the files can really be made.
    const auto longBase = makePresetFileName (repeated ("a", 400), {});
    // Each pass creates its file, which forces the next one to a new suffix: none, then _2, then
    // _3.
    for (int i = 0; i < 3; ++i)
    {
        const auto file = makeUniqueFileName (folder, longBase, {});
        EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), 255u);
        EXPECT_EQ (file.getParentDirectory(), folder);
        ASSERT_TRUE (file.create().wasOk()) << file.getFileName();
    }
    // The base gives up two characters for the suffix: 249 + 2 + 4 = 255.
    EXPECT_TRUE (folder.getChildFile (repeated ("a", 249) + "_3.xml").existsAsFile());

    // Whatever base it is handed, the file lies directly in the folder.
    for (auto base : { "~", "~root", "../escape", "/etc/passwd", "a/../../b", "" })
        EXPECT_EQ (makeUniqueFileName (folder, base, {}).getParentDirectory(), folder) << base;
}

TEST (PresetFileNames, RenameFollowsTheInfoWithoutTakingAnotherFile)
{
    test::TempFolder temp;
    const auto& folder = temp.folder;
    // Name comes first and type third, which makes the wanted base "Pad - Warm".
    const PresetInfo warmPad { "Warm", "", "Pad", "" };

    // Only the case changes: the file takes the new case.
    const auto lower = folder.getChildFile ("pad - warm.xml");
    // Each file holds its own text, so the checks further down would notice one overwriting the
    // other.
    ASSERT_TRUE (lower.replaceWithText ("lower"));
    const auto renamed = PresetManager::renamePresetFile (lower, warmPad);
    EXPECT_EQ (renamed.getFileName(), "Pad - Warm.xml");
    EXPECT_TRUE (renamed.existsAsFile());
    // This relies on a file system that tells case apart; on others the old path would still reach
    // the renamed file.
    EXPECT_FALSE (lower.existsAsFile());

    // The plain name belongs to that file now: a second preset of the same info goes to _2 ...
    const auto other = folder.getChildFile ("Other.xml");
    ASSERT_TRUE (other.replaceWithText ("other"));
    const auto second = PresetManager::renamePresetFile (other, warmPad);
    EXPECT_EQ (second.getFileName(), "Pad - Warm_2.xml");
    EXPECT_EQ (renamed.loadFileAsString(), "lower");
    EXPECT_EQ (second.loadFileAsString(), "other");

    // ... and keeps that name when asked again.
    EXPECT_EQ (PresetManager::renamePresetFile (second, warmPad), second);

    // A name whose stem already matches is left alone.
    EXPECT_EQ (PresetManager::renamePresetFile (renamed, warmPad), renamed);
}
