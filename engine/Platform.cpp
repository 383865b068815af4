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
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;
   #if JUCE_LINUX
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        && juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isEmpty())
        return false;
   #endif
    return true;
}

bool openWithShell (const juce::String& urlOrPath)
{
    if (urlOrPath.startsWithIgnoreCase ("http://") || urlOrPath.startsWithIgnoreCase ("https://"))
        return juce::URL (urlOrPath).launchInDefaultBrowser();

    if (! juce::File::isAbsolutePath (urlOrPath))
        return false;
    const juce::File target (urlOrPath);
    return target.exists() && target.startAsProcess();
}

void copyTextToClipboard (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); }

juce::String getTextFromClipboard() { return juce::SystemClipboard::getTextFromClipboard(); }
}
