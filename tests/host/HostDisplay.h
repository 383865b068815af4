#pragma once

#include <juce_graphics/juce_graphics.h>

// What the X server shows of a hosted editor, read through a display connection of the test's own:
// a plug-in's editor is another X window, which no snapshot of the host's components contains.
namespace test
{
/** A top-level window on the screen (mapped) with this title, or 0. With a process id, only a
    window of that process (its _NET_WM_PID) counts. */
unsigned long findShownWindow (const juce::String& title, long processId = 0);

/** The first child of an X window (the plug-in's window inside the host's embedding window), or 0. */
unsigned long firstChildWindow (unsigned long window);

/** The size of an X window as the server has it; empty when there is no such window. */
juce::Rectangle<int> windowSize (unsigned long window);

/** Resizes an X window as a host that sizes the plug-in's window itself does. */
void resizeWindow (unsigned long window, juce::Rectangle<int> size);

/** The pixels the screen shows of an X window (its children's included); invalid when the window
    can't be read (not mapped, gone). */
juce::Image readWindow (unsigned long window);
}
