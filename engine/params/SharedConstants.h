#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// Named constants read by every part of the program. None changes at run time.

extern const juce::StringArray pitchTrackNames;   // choices of "md1"
extern const juce::StringArray oscillatorModeNames;   // choices of "oscchoice"
extern const juce::StringArray filterTypeNames;   // value texts of "bpfilter1", one per quarter step
extern const juce::StringArray lfoShapeNames;   // value texts of "lfowave", one per quarter step

/** Slider properties read by the value popup: bit 0 show while dragging, bit 1 show on hover. */
extern const juce::Identifier tarvValuePopupFlags;
/** Slider property: milliseconds the value popup stays after a drag or hover ends (default 2000). */
extern const juce::Identifier tarvValuePopupTimeout;
namespace tarvelo
{
/** Property of the preset browser's selection tree holding the selected row. (Namespaced: a
        global `index` would collide with the C library's index().) */
extern const juce::Identifier index;
}

extern const double semitoneRatio;

/** Parameter rows that shape the oscillator's waveform; the waveform view listens to these. */
extern const juce::Array<int> waveViewParameterRows;

struct StructXpRatio
{
    double ratio;
    const char* name;
};
constexpr int numXpRatios = 12;
extern const StructXpRatio xpRatioTable[numXpRatios];

struct StructNoteValue
{
    const char* name;
    double beats;   // length in quarter notes
};
constexpr int numNoteValues = 23;
extern const StructNoteValue noteValueTable[numNoteValues];

extern const juce::String peakFreqShiftText;
extern const juce::String pilcrowMixText;
extern const juce::String microColonSectionText;
extern const juce::String hookCGlyph;
extern const juce::String centGlyph;
extern const juce::String eqNotchGlyph;
extern const juce::String eqLowPassGlyph;
extern const juce::String eqHighPassGlyph;
extern const juce::String eqHighShelfGlyph;

extern const juce::String creditsText;
