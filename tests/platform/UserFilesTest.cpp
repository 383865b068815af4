/*
 * Runs the UserFiles functions on real files, pipes, devices, links and locked folders, and checks
 * both the outcome they return and what is on disk afterwards. The fixture gives each test a
 * temporary folder and wraps reading and writing, so that a test deals in text and outcomes. A
 * typical test sets up the file, calls the wrapper, compares content, mode or link, and then lists
 * the folder to show that nothing extra was left there. Modes are set with chmod before the call
 * they are meant to affect, and opened up again afterwards where a folder was locked.
 */
#include "platform/UserFiles.h"

#include "support/PipeWatchdog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using UserFiles::ReadOutcome;
using UserFiles::WriteOutcome;

namespace
{
struct UserFolder : ::testing::Test
{
    test::TempFolder temp;

    static mode_t modeOf (const juce::File& f)
    {
        // Zeroed first, so that a failed lstat yields mode 0, which matches none of the modes the
        // tests expect. lstat doesn't follow links: given a link, it would report the link's own
        // mode.
        struct stat info
        {};
        ::lstat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode;
    }

    static WriteOutcome write (const juce::File& f, const juce::String& text)
    {
        // The byte count leaves out the terminating zero, so the file is expected to hold the text
        // and nothing after it.
        return UserFiles::replaceContent (f, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    static ReadOutcome read (const juce::File& f, juce::int64 limit, juce::String& text)
    {
        // The block is new for each call and the text is overwritten whatever the outcome, so
        // nothing from an earlier read can pass for the result of a refused one.
        juce::MemoryBlock bytes;
        const auto outcome = UserFiles::readRegularFile (f, limit, bytes);
        text = bytes.toString();
        return outcome;
    }

    /** What the folder holds besides the given names: temporary files left behind, say. */
    juce::StringArray othersIn (const juce::File& folder, const juce::StringArray& expected) const
    {
        // Direct children only, but hidden ones too, since the search isn't told to ignore them: a
        // temporary file whose name starts with a dot would also be reported.
        juce::StringArray others;
        for (const auto& f :
             folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            if (! expected.contains (f.getFileName()))
                others.add (f.getFileName());
        return others;
    }
};
}   // namespace

TEST_F (UserFolder, WhatIsNoRegularFileIsRefusedAtOnceAndLeftAsItWas)
{
    const auto pipe = temp.folder.getChildFile ("pipe.xml");
    const auto device = temp.folder.getChildFile ("device.xml");
    const auto folder = temp.folder.getChildFile ("folder.xml");
    test::PipeWatchdog watchdog;
    ASSERT_TRUE (watchdog.makePipe (pipe));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, false));   // would never end
    ASSERT_TRUE (folder.createDirectory());
    // On POSIX a plain open of a pipe for reading waits until a writer turns up. The watchdog
    // therefore has to be running before the first read, and is stopped before it is asked whether
    // it fired.
    watchdog.start();

    juce::String text;
    for (const auto& f : { pipe, device, folder })
    {
        SCOPED_TRACE (f.getFileName());
        // The limit of 1 MiB is far from reached by the pipe or the folder, so the refusal has to
        // come from the kind of file and not from its size.
        EXPECT_EQ (read (f, 1 << 20, text), ReadOutcome::notRegular);
        EXPECT_FALSE (UserFiles::isRegularFile (f));
        EXPECT_EQ (write (f, "<new/>"), WriteOutcome::notRegular);
        EXPECT_FALSE (UserFiles::copyRegularFile (f, temp.folder.getChildFile ("copy")));
    }
    // A name that doesn't exist has an outcome of its own, so a caller can tell it from something
    // that is there but can't be read.
    EXPECT_EQ (read (temp.folder.getChildFile ("none"), 10, text), ReadOutcome::missing);
    watchdog.stop();

    EXPECT_FALSE (watchdog.fired()) << "a read blocked on the pipe";
    EXPECT_TRUE (test::PipeWatchdog::isPipe (pipe));
    // Had the write replaced the link with a regular file, there would be no linked target left to
    // compare.
    EXPECT_EQ (device.getLinkedTarget(), juce::File ("/dev/zero"));
    EXPECT_TRUE (folder.isDirectory());
    // A temporary file from a refused write, or a "copy" from a refused copy, would be listed
    // here.
    EXPECT_EQ (othersIn (temp.folder, { "pipe.xml", "device.xml", "folder.xml" }), juce::StringArray());
}

TEST_F (UserFolder, AFileIsReadWholeUpToItsLimitAndNotBeyond)
{
    const auto f = temp.folder.getChildFile ("f.xml");
    ASSERT_TRUE (f.replaceWithText ("0123456789", false, false, nullptr));

    juce::String text;
    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9. The failed read
    // hands back no partial content, hence the empty text.
    EXPECT_EQ (read (f, 10, text), ReadOutcome::read);
    EXPECT_EQ (text, "0123456789");
    EXPECT_EQ (read (f, 9, text), ReadOutcome::tooLarge);
    EXPECT_EQ (text, "");

    // Through a link, and a file bigger than one read of the buffer.
    const auto big = juce::String::repeatedString ("abcdefgh", 40000);
    // 8 x 40000 = 320000 bytes, still below the 1048576 allowed in the read below.
    ASSERT_TRUE (f.replaceWithText (big, false, false, nullptr));
    const auto link = temp.folder.getChildFile ("link.xml");
    ASSERT_TRUE (f.createSymbolicLink (link, false));
    EXPECT_EQ (read (link, 1 << 20, text), ReadOutcome::read);
    EXPECT_EQ (text, big);
}

TEST_F (UserFolder, AWriteThroughASymlinkReplacesWhereItPointsAndTheLinkStays)
{
    const auto elsewhere = temp.folder.getChildFile ("dotfiles");
    const auto data = temp.folder.getChildFile ("data");
    ASSERT_TRUE (elsewhere.createDirectory() && data.createDirectory());
    const auto target = elsewhere.getChildFile ("settings.xml");
    ASSERT_TRUE (target.replaceWithText ("old", false, false, nullptr));
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
    // that didn't take over the old mode would show.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);

    // A relative link, through a second one.
    const auto link = data.getChildFile ("Settings.xml");
    const auto hop = data.getChildFile ("hop");
    // The system resolves a relative target from the folder the link is in, not from the working
    // directory. The chain is Settings.xml to hop, both in "data", then up and across to
    // dotfiles/settings.xml.
    ASSERT_EQ (::symlink ("../dotfiles/settings.xml", hop.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("hop", link.getFullPathName().toRawUTF8()), 0);

    EXPECT_EQ (write (link, "new"), WriteOutcome::written);
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (hop.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (modeOf (target) & 07777, 0640u) << "the replaced file keeps its permissions";
    // Both folders are searched, since a temporary file could be left beside the target or beside
    // the link.
    EXPECT_EQ (othersIn (elsewhere, { "settings.xml" }), juce::StringArray());
    EXPECT_EQ (othersIn (data, { "Settings.xml", "hop" }), juce::StringArray());

    // A link to a file not there yet makes that file; a loop of links is nowhere to write.
    const auto dangling = data.getChildFile ("dangling");
    ASSERT_TRUE (elsewhere.getChildFile ("later.xml").createSymbolicLink (dangling, false));
    EXPECT_EQ (write (dangling, "made"), WriteOutcome::written);
    EXPECT_EQ (elsewhere.getChildFile ("later.xml").loadFileAsString(), "made");
    EXPECT_TRUE (dangling.isSymbolicLink());

    // This link names itself, so following it never arrives at a file.
    ASSERT_EQ (::symlink ("loop", data.getChildFile ("loop").getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ (write (data.getChildFile ("loop"), "x"), WriteOutcome::failed);
}

TEST_F (UserFolder, AReadOnlyFileOrFolderIsLeftAloneAndABackupCopiesAFileWhole)
{
    const auto f = temp.folder.getChildFile ("map.svd");
    ASSERT_TRUE (f.replaceWithText ("mine", false, false, nullptr));
    ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0444), 0);

    EXPECT_TRUE (UserFiles::isReadOnly (f));   // for root too, whom the permission wouldn't stop
    EXPECT_EQ (write (f, "replaced"), WriteOutcome::readOnly);
    EXPECT_EQ (f.loadFileAsString(), "mine");
    EXPECT_EQ (modeOf (f) & 07777, 0444u);

    // A backup only needs to read the file, so it works while the mode is still 0444. The first
    // takes the file's name plus ".bak"; the second, with that name taken, must come back under
    // another.
    const auto backup = UserFiles::backUp (f);
    EXPECT_EQ (backup, temp.folder.getChildFile ("map.svd.bak"));
    EXPECT_EQ (backup.loadFileAsString(), "mine");
    EXPECT_NE (UserFiles::backUp (f), backup) << "an earlier backup is never written over";
    EXPECT_EQ (backup.loadFileAsString(), "mine");

    // Only the mode changes before the same write is tried again, which shows that the mode was
    // what stopped it.
    ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_FALSE (UserFiles::isReadOnly (f));
    EXPECT_EQ (write (f, "replaced"), WriteOutcome::written);
    EXPECT_EQ (f.loadFileAsString(), "replaced");

    // A folder made read-only: nothing in it is replaced, nothing new is made there.
    const auto locked = temp.folder.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory());
    ASSERT_TRUE (locked.getChildFile ("in.xml").replaceWithText ("kept", false, false, nullptr));
    // in.xml itself keeps its writable mode; it counts as read-only here because of the folder's
    // 0555.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0555), 0);
    EXPECT_TRUE (UserFiles::isReadOnly (locked.getChildFile ("in.xml")));
    EXPECT_EQ (write (locked.getChildFile ("in.xml"), "replaced"), WriteOutcome::readOnly);
    EXPECT_EQ (write (locked.getChildFile ("new.xml"), "made"), WriteOutcome::readOnly);
    // Removing entries from a folder needs write permission on it, so it is given back before the
    // test ends. The checks above are EXPECTs, so this line is reached even when one of them
    // fails.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_EQ (locked.getChildFile ("in.xml").loadFileAsString(), "kept");
    EXPECT_EQ (othersIn (locked, { "in.xml" }), juce::StringArray());

    // A new file in a folder that isn't there fails and makes nothing.
    EXPECT_EQ (write (temp.folder.getChildFile ("gone/new.xml"), "x"), WriteOutcome::failed);
    EXPECT_FALSE (temp.folder.getChildFile ("gone").exists());
}
