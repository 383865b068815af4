/*
 * Turns an XY pad target number into a parameter row and a caption. One table holds the row and
 * both captions of each target, and rowOf and captionIndexOf share one range check, so what an
 * axis drives and what its button says stay in step. Table order is the numbering: reordering
 * entries changes what an already stored choice means.
 */
#include "editor/window/PadTargets.h"

#include "engine/params/ParameterTable.h"

namespace
{
using namespace ParameterRow;

struct Target
{
    int row;
    const char* caption;   // oscillator in AMFM mode
    const char* multiCaption;   // in DWPM mode
};

// "\xc2\xb6" is the pilcrow the pulse mix is captioned with on its knob.
const Target targets[PadTargets::numTargets] = {
    { qt1, "Pitch", "Multi1" },
    { hr1, "Width", "Multi2" },
    { pl1, "\xc2\xb6 Mix", "Timbre DWPD" },
    { qafilter1, "Filter Q Reso", "Filter Q Reso" },
    { fffilter1, "Peak Freq Shift", "Peak Freq Shift" },
    { wr1, "Warp Mix", "Warp Mix" },
    { delay, "FX Time", "FX Time" },
};
constexpr int fallbackTarget = 6;   // the warp mix

juce::StringArray labels (const char* axis, bool multiOscillator)
{
    juce::StringArray result;
    // Read as UTF-8 because the pilcrow takes two bytes.
    for (const auto& t : targets)
        result.add (juce::String (axis)
                    + juce::String (juce::CharPointer_UTF8 (multiOscillator ? t.multiCaption : t.caption)));
    return result;
}
}

int PadTargets::rowOf (int target) noexcept { return targets[captionIndexOf (target)].row; }

int PadTargets::captionIndexOf (int target) noexcept
{
    // Target 3 gives index 2; 0 or 9 falls back to 6 - 1 = 5, the wr1 entry.
    return (target >= 1 && target <= numTargets ? target : fallbackTarget) - 1;
}

juce::StringArray getXTargetLabels (bool multiOscillator) { return labels ("X: ", multiOscillator); }
juce::StringArray getYTargetLabels (bool multiOscillator) { return labels ("Y: ", multiOscillator); }
