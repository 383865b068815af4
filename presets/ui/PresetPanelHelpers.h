#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small pieces shared by the preset browser's panels. Message thread only.
namespace tarvelo
{
/** Escape with neither Shift, Ctrl nor Alt: the key that closes a panel. */
inline bool isPlainEscape (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
           && ! mods.isAltDown();
}

/** A size for setBounds: a panel squeezed below its content gets empty pieces, never negative ones. */
inline int nonNegative (int v) { return juce::jmax (v, 0); }
}   // namespace tarvelo
