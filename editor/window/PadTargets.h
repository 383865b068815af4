#pragma once

#include <juce_core/juce_core.h>

/*  The seven parameters the XY pad's axes can drive, numbered 1 to 7 as the settings store an
    axis's choice ("glb_xdo", "glb_ydo"), with the captions of the target buttons and menus. The
    captions follow the oscillator choice: multiOscillator is true in the DWPM mode, where the
    oscillator knobs mean something else. */
namespace PadTargets
{
constexpr int numTargets = 7;

/** The parameter-table row an axis with target t drives; any number outside 1 ... 7 gives
        the warp mix's row. */
int rowOf (int target) noexcept;

/** Position of t's caption in the caption lists; a number outside 1 ... 7 shows as the warp
        mix, which it drives. */
int captionIndexOf (int target) noexcept;
}

/** The seven captions of the X axis ("X: Pitch" ...) in target order (index = target - 1). */
juce::StringArray getXTargetLabels (bool multiOscillator);

/** The seven captions of the Y axis ("Y: Pitch" ...). */
juce::StringArray getYTargetLabels (bool multiOscillator);
