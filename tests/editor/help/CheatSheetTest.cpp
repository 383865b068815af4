#include "editor/help/CheatSheet.h"
#include "support/TempFolder.h"
#include "tests/controls/ControlsTestSupport.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
using cheatsheet::Outcome;

/** A stand-in guide of the given edition. */
juce::MemoryBlock guide (int edition, const char* body = "pages")
{
    const auto text = juce::String ("%PDF-1.4 ") + body + " /Keywords (BrivaneCheatSheetEdition "
                      + juce::String (edition) + ")";
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

struct DataFolder : ::testing::Test
{
    cheatsheet::Result install (const juce::MemoryBlock& pdf)
    {
        return cheatsheet::install (folder, pdf.getData(), pdf.getSize());
    }

    juce::MemoryBlock installed() const
    {
        juce::MemoryBlock bytes;
        target().loadFileAsData (bytes);
        return bytes;
    }

    juce::File target() const { return folder.getChildFile ("Tarvelo_Brivane_Synth.pdf"); }

    test::TempFolder temp;
    const juce::File folder = temp.folder.getChildFile ("Tarvelo Data");   // not there yet
};
}   // namespace

TEST (CheatSheet, TheEmbeddedGuideIsAPdfOfItsOwnEdition)
{
    const auto* bytes = BinaryData::Tarvelo_Brivane_Synth_pdf;
    const auto size = (size_t) BinaryData::Tarvelo_Brivane_Synth_pdfSize;
    ASSERT_GT (size, 1000u);
    EXPECT_EQ (juce::String (bytes, 5), "%PDF-");
    EXPECT_TRUE (juce::String (bytes + size - 8, 8).contains ("%%EOF"));
    EXPECT_GE (cheatsheet::editionOf (bytes, size), 1);
    EXPECT_EQ (cheatsheet::editionOf ("%PDF- no edition here", 21), 0);
}

TEST_F (DataFolder, AMissingGuideIsWrittenAndThenLeftAlone)
{
    const auto result = cheatsheet::installEmbedded (folder);
    EXPECT_EQ (result.outcome, Outcome::written);
    EXPECT_EQ (result.file, target());
    EXPECT_TRUE (installed().matches (BinaryData::Tarvelo_Brivane_Synth_pdf,
                                      (size_t) BinaryData::Tarvelo_Brivane_Synth_pdfSize));

    const auto written = target().getLastModificationTime();
    EXPECT_EQ (cheatsheet::installEmbedded (folder).outcome, Outcome::upToDate);
    EXPECT_EQ (target().getLastModificationTime(), written);
}

TEST_F (DataFolder, OursIsUpdatedButNeverDowngradedAndTheUsersIsKept)
{
    ASSERT_EQ (install (guide (1)).outcome, Outcome::written);
    EXPECT_EQ (install (guide (2)).outcome, Outcome::written);   // a later edition replaces ours
    EXPECT_EQ (installed(), guide (2));
    EXPECT_EQ (install (guide (1)).outcome, Outcome::upToDate);   // an older program keeps the newer
    EXPECT_EQ (installed(), guide (2));
    EXPECT_EQ (install (guide (2, "rebuilt pages")).outcome, Outcome::written);   // same edition, other bytes: ours
    EXPECT_EQ (installed(), guide (2, "rebuilt pages"));

    // The user changed it: kept, whatever edition comes.
    ASSERT_TRUE (target().appendText ("my notes"));
    const auto changed = installed();
    EXPECT_EQ (install (guide (3)).outcome, Outcome::keptUsersFile);
    EXPECT_EQ (installed(), changed);
}

TEST_F (DataFolder, AFileThatWasNeverOursIsKept)
{
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const juce::MemoryBlock theirs ("%PDF-1.7 someone else's", 23);
    ASSERT_TRUE (target().replaceWithData (theirs.getData(), theirs.getSize()));
    const auto result = install (guide (5));
    EXPECT_EQ (result.outcome, Outcome::keptUsersFile);
    EXPECT_EQ (result.file, target());
    EXPECT_EQ (installed(), theirs);

    // Its record says it is ours, but the file isn't the one recorded: still kept.
    ASSERT_TRUE (folder.getChildFile (".Tarvelo_Brivane_Synth.pdf.installed")
                     .replaceWithText ("edition 1\nsize 23\nfnv1a64 0\n"));
    EXPECT_EQ (install (guide (5)).outcome, Outcome::keptUsersFile);
    EXPECT_EQ (installed(), theirs);

    // A folder where the guide should be: nothing to open, nothing touched.
    ASSERT_TRUE (target().deleteFile());
    ASSERT_TRUE (target().getChildFile ("inside").create().wasOk());
    const auto blocked = install (guide (5));
    EXPECT_EQ (blocked.outcome, Outcome::failed);
    EXPECT_EQ (blocked.file, juce::File());
    EXPECT_TRUE (target().getChildFile ("inside").existsAsFile());
}

TEST_F (DataFolder, OpeningHandsTheGuidesPathToTheOpenerAsOneArgument)
{
    const auto odd = temp.folder.getChildFile ("$(touch pwned) 'x' \"y\"").getChildFile ("Tarvelo Data");
    test::RecordingOpener opener;
    EXPECT_TRUE (cheatsheet::open (odd));
    ASSERT_EQ (opener.opened.size(), 1);
    EXPECT_EQ (opener.opened[0], odd.getChildFile ("Tarvelo_Brivane_Synth.pdf").getFullPathName());
    EXPECT_TRUE (juce::File (opener.opened[0]).existsAsFile());

    EXPECT_FALSE (cheatsheet::open (juce::File()));   // no data folder: nothing to open
    EXPECT_EQ (opener.opened.size(), 1);
}
