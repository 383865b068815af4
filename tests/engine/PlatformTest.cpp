/*
 * Exercises the data folder lookup and the opening of files and web pages. The system opener is
 * replaced in three ways: by a recording script placed first on PATH, by a callback, and by a PATH
 * that leads nowhere. Both PATH and the callback outlive a single test, so each test puts back
 * what it changed.
 */
#include "engine/Platform.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
/** Puts a fake xdg-open first on PATH that records its arguments, one per line. */
struct FakeOpener
{
    FakeOpener()
    {
        dir.createDirectory();
        auto script = dir.getChildFile ("xdg-open");
        // No header bytes and bare line feeds are requested: "#!" must be the first two bytes, and
        // a carriage return would become part of the interpreter's name.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + record.getFullPathName()
                                + "\"; done\nexit 0\n", false, false, "\n");
        script.setExecutePermission (true);
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", (dir.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }
    ~FakeOpener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        dir.deleteRecursively();
    }
    juce::File dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("opener", "");
    // Built from dir, so it must stay declared after it.
    juce::File record = dir.getChildFile ("record.txt");
    juce::String oldPath;
};
}

TEST (Platform, DataFolderIsInsideTheApplicationDataFolder)
{
    const auto folder = platform::getDataFolder();
    EXPECT_EQ (folder.getFileName(), "Tarvelo Data");
    EXPECT_EQ (folder.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

TEST (Platform, OpenerGetsTheTargetAsOneArgumentNeverThroughAShell)
{
    FakeOpener fake;
    // A legal file name that would run commands if a shell parsed it. It has to exist, since
    // missing paths are refused.
    auto hostile = fake.dir.getChildFile ("notes $(touch pwned) `touch pwned2`; rm -rf x.pdf");
    ASSERT_TRUE (hostile.replaceWithText ("x"));

    EXPECT_TRUE (platform::openWithShell (hostile.getFullPathName()));
    EXPECT_TRUE (platform::openWithShell ("https://example.invalid/a?b=$(id)"));
    juce::StringArray recorded;
    fake.record.readLines (recorded);
    recorded.removeEmptyStrings();
    juce::StringArray expected;
    expected.add (hostile.getFullPathName());
    expected.add ("https://example.invalid/a?b=$(id)");
    EXPECT_EQ (recorded, expected);
    // The touch commands use relative names, so a shell would have left these files in the working
    // directory.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
}

TEST (Platform, OpenerRefusesWhatIsNeitherAPageNorAnExistingAbsolutePath)
{
    std::vector<juce::String> opened;
    // Records whatever passes the checks, so the last comparison proves that refused targets never
    // got here.
    platform::setOpenerForTesting ([&] (const juce::String& t) { opened.push_back (t); return true; });
    EXPECT_FALSE (platform::openWithShell ("relative/file.pdf"));
    EXPECT_FALSE (platform::openWithShell ("/no/such/file.pdf"));
    EXPECT_FALSE (platform::openWithShell ("-h"));
    EXPECT_FALSE (platform::openWithShell ("file:///etc/passwd"));
    EXPECT_TRUE (platform::openWithShell ("http://example.invalid"));
    // The callback refers to the local vector and must not outlive it.
    platform::setOpenerForTesting ({});
    EXPECT_EQ (opened, std::vector<juce::String> { "http://example.invalid" });
}

TEST (Platform, MissingOpenerIsReportedAsFailure)
{
    const auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", "/nonexistent", 1);
    EXPECT_FALSE (platform::openWithShell ("https://example.invalid"));
    setenv ("PATH", oldPath.toRawUTF8(), 1);
}
