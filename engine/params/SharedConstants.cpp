/*
 * Defines the constant names, tables and glyph texts that the program shares. Several tables are
 * addressed by position, so the order of their entries carries meaning and must change together
 * with the code that computes the index.
 */
#include "engine/params/SharedConstants.h"

#include <cmath>

const juce::StringArray pitchTrackNames { "off", "ST", "xP" };
const juce::StringArray oscillatorModeNames { "AMFM", "DWPM" };
// In the order of FilterMode's values, 0 to 6; a parameter value of 1.5 is entry 6.
const juce::StringArray filterTypeNames { "off", "BP 4th-", "BP 4th+", "BP 5th", "BP 8va", "LP 8va", "CZ PD Blender" };
const juce::StringArray lfoShapeNames { "off",      "sinus",     "triangle",  "square", "random",
                                        "fractosc", "staircase", "stairdown", "stairup" };

const juce::Identifier tarvValuePopupFlags { "tarvValuePopupFlags" };
const juce::Identifier tarvValuePopupTimeout { "tarvValuePopupTimeout" };
const juce::Identifier tarvelo::index { "index" };

// 2^(1/12), about 1.05946: twelve such steps double a frequency.
const double semitoneRatio = std::pow (2.0, 0.08333333333333333);

static juce::Array<int> makeWaveViewRows()
{
    juce::Array<int> rows;
    rows.ensureStorageAllocated (32);
    // Row numbers as in ParameterRow, so renumbering rows there means changing this list.
    rows.addArray ({ 3, 4, 5, 6, 7, 9, 10, 11, 21, 12, 14, 15, 41, 27, 28, 29, 30 });
    return rows;
}
const juce::Array<int> waveViewParameterRows = makeWaveViewRows();

// Ascending, with unison at row 5; xpRatioRow spreads a 0..1 value over these rows.
const StructXpRatio xpRatioTable[numXpRatios] = {
    { 1.0 / 6.0, "1/6" }, { 0.2, "1/5" }, { 0.25, "1/4" }, { 1.0 / 3.0, "1/3" }, { 0.5, "1/2" }, { 1.0, "1" },
    { 2.0, "2" },         { 3.0, "3" },   { 4.0, "4" },    { 5.0, "5" },         { 6.0, "6" },   { 7.0, "7" },
};

// In quarter notes, so "1/8" is 0.5 here but 0.125 in arpNoteValueLengths, which counts whole
// notes. mixDelayText names rows 0 to 16, so a row inserted among them shifts both the texts and
// the lengths of stored values.
const StructNoteValue noteValueTable[numNoteValues] = {
    { "zero", 0.0 },      { "1/128", 0.03125 }, { "1/64T", 0.04167 }, { "1/128D", 0.04688 }, { "1/64", 0.0625 },
    { "1/32T", 0.08333 }, { "1/64D", 0.09375 }, { "1/32", 0.125 },    { "1/16T", 0.16667 },  { "1/32D", 0.1875 },
    { "1/16", 0.25 },     { "1/8T", 0.33333 },  { "1/16D", 0.375 },   { "1/8", 0.5 },        { "1/4T", 0.66667 },
    { "1/8D", 0.75 },     { "1/4", 1.0 },       { "1/2T", 1.33333 },  { "1/4D", 1.5 },       { "1/2", 2.0 },
    { "1/1T", 2.66667 },  { "1/2D", 3.0 },      { "1/1", 4.0 },
};

static juce::String fromCodePoint (juce::juce_wchar c) { return juce::String::charToString (c); }

const juce::String peakFreqShiftText { "Peak Freq Shift" };
const juce::String pilcrowMixText = fromCodePoint (0x00b6) + " Mix";
const juce::String microColonSectionText = fromCodePoint (0x00b5) + "       :       " + fromCodePoint (0x00a7);
const juce::String hookCGlyph = fromCodePoint (0x0188);
const juce::String centGlyph = fromCodePoint (0x00a2);
// These four code points lie in Unicode's private use area: they show as intended only in a font
// that defines them.
const juce::String eqNotchGlyph = fromCodePoint (0xe000);
const juce::String eqLowPassGlyph = fromCodePoint (0xe001);
const juce::String eqHighPassGlyph = fromCodePoint (0xe002);
const juce::String eqHighShelfGlyph = fromCodePoint (0xe003);

const juce::String creditsText = juce::String ("DSP and GUI: the Brivane Synth developers\n") + "\n"
                                 + "Linux build and preset manager: the same\n" + "\n"
                                 + "Interface font: ours, derived from DejaVu Sans\n" + "\n" + fromCodePoint (0x00a9)
                                 + " 2026 Tarvelo, GPL-3.0-or-later, brivane@tarvelo.invalid\n";
