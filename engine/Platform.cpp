/*
 * Finds the data folder, tells whether windows can be shown, and hands pages or files to the
 * desktop. openWithShell trims and checks its target, then passes it to the test opener if one is
 * set, otherwise to launchOpener. setOpenerForTesting and openWithShell share that one opener
 * through testOpener.
 */
#include "engine/Platform.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
juce::File getDataFolder()
{
    auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (appData.getFullPathName().isEmpty())
        return {};
    return appData.getChildFile ("Tarvelo Data");
}

bool canShowWindows()
{
    // Asks without creating, since the question itself must not bring a message manager into
    // being.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;
   #if JUCE_LINUX
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        && juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isEmpty())
        return false;
   #endif
    return true;
}

namespace
{
    std::function<bool (const juce::String&)>& testOpener()
    {
        // Starts empty and lives as long as the process; returned by reference so that
        // setOpenerForTesting can assign to it.
        static std::function<bool (const juce::String&)> opener;
        return opener;
    }

    bool launchOpener (const juce::String& target)
    {
        juce::ChildProcess process;
        if (! process.start (juce::StringArray { "xdg-open", target }, 0))
            return false;
        // xdg-open hands over to the desktop and exits; a quick non-zero exit means nothing opened.
        if (process.waitForProcessToFinish (500))
            return process.getExitCode() == 0;
        // Still running after 500 ms counts as opened.
        return true;
    }
}

bool openWithShell (const juce::String& urlOrPath)
{
    const auto target = urlOrPath.trim();
    const bool isWebPage = target.startsWithIgnoreCase ("http://") || target.startsWithIgnoreCase ("https://");
    if (! isWebPage && ! (juce::File::isAbsolutePath (target) && juce::File (target).exists()))
        return false;
    if (target.containsAnyOf ("\n\r"))
        return false;

    // An empty std::function tests false, so launchOpener runs.
    if (auto& opener = testOpener())
        return opener (target);
    return launchOpener (target);
}

void setOpenerForTesting (std::function<bool (const juce::String&)> opener) { testOpener() = std::move (opener); }

void copyTextToClipboard (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); }

juce::String getTextFromClipboard() { return juce::SystemClipboard::getTextFromClipboard(); }
}
