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

/** Opens an http(s) address, or an existing file or folder given by its absolute path, with
        the desktop's default handler. Goes through the opener below; no shell is involved. */
bool openWithShell (const juce::String& urlOrPath);

/** Shows a file or folder in the system's file browser: a folder is opened, and for a file the
        folder that holds it. */
bool revealInFileBrowser (const juce::File& fileOrFolder);

/** The one way this program hands a URL or path to the desktop. By default it starts
        `xdg-open` with the target as its single argument, through startDetachedProcess, so
        characters such as $(...) or backticks in a folder name are never run as a command
        (JUCE's own Linux openers pass the text to /bin/sh). A target starting with '-' is refused. */
using Opener = std::function<bool (const juce::String& urlOrPath)>;
bool openWithDesktop (const juce::String& urlOrPath);

/** Puts another opener in place (tests record what would be opened); an empty function puts
        the default back. Returns the opener that was in place. */
Opener replaceOpener (Opener newOpener);

/** Starts arguments[0] (found on PATH when it has no '/') with these arguments, without a
        shell, detached: it is never waited for and outlives this process. True when it started. */
bool startDetachedProcess (const juce::StringArray& arguments);

/** replaceOpener for tests that don't need the previous opener back. */
inline void setOpenerForTesting (Opener opener) { replaceOpener (std::move (opener)); }

/** Plain-text clipboard. */
void copyTextToClipboard (const juce::String& text);
juce::String getTextFromClipboard();
}

/** Free function under its usual name, for the callers that know it by that name. */
inline juce::File getDataFolder() { return platform::getDataFolder(); }
