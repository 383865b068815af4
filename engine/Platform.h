#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The few calls that differ between operating systems, in one place. Message thread only. */
namespace platform
{
    /** "Tarvelo Data" inside the user's application-data folder. Creates nothing; returns a
        default (non-existent) File when the application-data folder can't be determined. */
    juce::File getDataFolder();

    /** True when this process can show windows (a display is there and the GUI is running). */
    bool canShowWindows();

    /** Opens a web page (http/https), or an existing file or folder given by absolute path, with the
        desktop's default handler. The target goes to the opener as one argument, never through a
        shell. Returns false when nothing could be opened (no opener installed, or it failed). */
    bool openWithShell (const juce::String& urlOrPath);

    /** Replaces the opener (tests record what would be opened); an empty function restores the real one. */
    void setOpenerForTesting (std::function<bool (const juce::String&)> opener);

    /** Plain-text clipboard. */
    void copyTextToClipboard (const juce::String& text);
    juce::String getTextFromClipboard();
}

/** Free function under its usual name, for the callers that know it by that name. */
inline juce::File getDataFolder() { return platform::getDataFolder(); }
