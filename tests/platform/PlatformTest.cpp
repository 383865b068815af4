#include "platform/Platform.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
/** Waits for a file that a detached program makes; the program can't be waited for itself. */
bool appears (const juce::File& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (! file.exists())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}
}   // namespace

TEST (Platform, DetachedProgramsGetTheirArgumentsWithoutAShell)
{
    test::TempFolder temp;
    const auto hostile = temp.folder.getChildFile ("x $(touch pwned) `touch pwned2`; touch pwned3 'q\" *");
    ASSERT_TRUE (platform::startDetachedProcess ({ "touch", hostile.getFullPathName() }));   // found on PATH
    ASSERT_TRUE (appears (hostile));

    // Only the one file, under its literal name: nothing in it was run.
    const auto made = temp.folder.findChildFiles (juce::File::findFilesAndDirectories, false);
    ASSERT_EQ (made.size(), 1);
    EXPECT_EQ (made[0], hostile);

    EXPECT_FALSE (platform::startDetachedProcess ({ "no-such-program-anywhere" }));
    EXPECT_FALSE (platform::startDetachedProcess ({}));
}

TEST (Platform, EveryOpeningGoesThroughTheOneOpener)
{
    test::TempFolder temp;
    const auto file = temp.folder.getChildFile ("$(id).xml");
    ASSERT_TRUE (file.create().wasOk());

    juce::StringArray opened;
    const auto previous = platform::replaceOpener ([&] (const juce::String& target) {
        opened.add (target);
        return true;
    });
    EXPECT_TRUE (platform::openWithShell ("https://example.org/a b"));
    EXPECT_TRUE (platform::openWithShell (file.getFullPathName()));
    EXPECT_TRUE (platform::revealInFileBrowser (file));   // a file: its folder
    EXPECT_TRUE (platform::revealInFileBrowser (temp.folder));   // a folder: itself
    EXPECT_FALSE (platform::openWithShell ("relative/path"));
    EXPECT_FALSE (platform::openWithShell (temp.folder.getChildFile ("missing").getFullPathName()));
    EXPECT_FALSE (platform::openWithDesktop ("--help"));   // would be an option of xdg-open
    platform::replaceOpener (previous);

    const juce::StringArray expected { "https://example.org/a b", file.getFullPathName(), temp.folder.getFullPathName(),
                                       temp.folder.getFullPathName() };
    EXPECT_EQ (opened, expected);
}
