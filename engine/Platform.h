#pragma once

#include <juce_core/juce_core.h>

/** The few calls that differ between operating systems, in one place. Message thread only. */
namespace platform
{
    /** "Tarvelo Data" inside the user's application-data folder. Creates nothing; returns a
        default (non-existent) File when the application-data folder can't be determined. */
    juce::File getDataFolder();

    /** True when this process can show windows (a display is there and the GUI is running). */
    bool canShowWindows();

    /** Opens a web page, document or folder with the desktop's default handler. */
    bool openWithShell (const juce::String& urlOrPath);

    /** Plain-text clipboard. */
    void copyTextToClipboard (const juce::String& text);
    juce::String getTextFromClipboard();
}

/** Free function under its usual name, for the callers that know it by that name. */
inline juce::File getDataFolder() { return platform::getDataFolder(); }
