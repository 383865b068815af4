/*
 * Holds the help texts in one flat table and gives them to controls by position. The parameter
 * texts come first and the extra texts follow, so setParameterTooltip uses its row as it stands
 * while setExtraTooltip adds numParameterTooltips to its index; both fetch through textAt and
 * apply through setTooltipDeep. applyParameterTooltips does the parameter half for a whole
 * component tree, matching component IDs to rows. The lookup goes by an entry's place, not by the
 * number written in it, so an entry added or removed in the middle shifts the texts of those after
 * it.
 */
#include "editor/help/TooltipTexts.h"

#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/ParameterTable.h"

// clang-format off
const TooltipText tooltipTexts[numParameterTooltips + numExtraTooltips] =
{
    {  0, "Pitch at Note On" },                                                        // ps1
    {  1, "Time to target pitch" },                                                    // pt1
    {  2, "Pitch of the synth voice" },                                                // pe1
    {  3, "" },                                                                        // hr1
    {  4, "" },                                                                        // qt1
    {  5, "Set pitch tracking mode of the modulator" },                                // md1
    {  6, "Tuning offset of modulator Pitch" },                                        // oscfix
    {  7, "" },                                                                        // pl1
    {  8, "MIDI velocity sensitivity MACRO for tone change,\n"
          "affects many oscillators parameters and the resonance of the filters" },   // plv
    {  9, "Target Warp amount" },                                                      // wr1
    { 10, "Warp at note one" },                                                        // wr2
    { 11, "Time to target Warp" },                                                     // wr3
    { 12, "Swap oscillators type" },                                                   // oscchoice
    { 13, "" },                                                                        // oversmpld
    { 14, "Noise on/off. Right-click to choose where the noise goes:\n"
          "Noise+ = before the main filters, +Noise = after them (default)" },         // ss1
    { 15, "" },                                                                        // sv1
    { 16, "" },                                                                        // se1
    { 17, "Set 'Noise' HP filter frequency" },                                         // sf1
    { 18, "" },                                                                        // s21
    { 19, "Reference key for gain reduction curve" },                                  // keyxtrack
    { 20, "Gain reduction per key" },                                                  // gainatkey
    { 21, "" },                                                                        // volume1
    { 22, "" },                                                                        // bpfilter1
    { 23, "" },                                                                        // envfilter1
    { 24, "" },                                                                        // qafilter1
    { 25, "" },                                                                        // fffilter1
    { 26, "Make sound more bright to harsh" },                                         // crap
    { 27, "Amount of oscillator signal bypassing the filters" },                       // drymix
    { 28, "" },                                                                        // submix
    { 29, "" },                                                                        // substrain
    { 30, "" },                                                                        // sub8a
    { 31, "" },                                                                        // kbhz2
    { 32, "" },                                                                        // kbgain
    { 33, "" },                                                                        // kbEndingSp
    { 34, "" },                                                                        // attack1
    { 35, "" },                                                                        // decay1
    { 36, "" },                                                                        // sustain1
    { 37, "" },                                                                        // release1
    { 38, "" },                                                                        // velocity1
    { 39, "Retrigger envelope in mono (voices = 1)" },                                 // monoretrig1
    { 40, "To increase the slopes of Decay and Release curves" },                      // squaredenv
    { 41, "" },                                                                        // env2harmonics
    { 42, "" },                                                                        // arprate
    { 43, "Up: rises through the held keys.\n"
          "Down: Brivane's own falling order, from the 3rd-lowest key down to the lowest,\n"
          "then from the top key down (C E G C' plays G E C C').\n"
          "Up&Down, Down&Up: one pass of each, in turn.\n"
          "The pattern restarts on DAW play, on loops and after all keys are released." },   // arpmode
    { 44, "" },                                                                        // arpVelo
    { 45, "" },                                                                        // arpmult
    { 46, "" },                                                                        // arpshift
    { 47, "Transposes every second pass of the pattern, in semitones (0 = off)" },     // arpjump
    { 48, "" },                                                                        // arpon
    { 49, "" },                                                                        // lfowave
    { 50, "" },                                                                        // lforate
    { 51, "" },                                                                        // lfosync
    { 52, "" },                                                                        // lfoend
    { 53, "" },                                                                        // lfoquantize
    { 54, "" },                                                                        // lfo2quantize
    { 55, "" },                                                                        // lfomix
    { 56, "" },                                                                        // lfovolume
    { 57, "" },                                                                        // lfoshift
    { 58, "" },                                                                        // lforatediv
    { 59, "" },                                                                        // lfoslewrate
    { 60, "" },                                                                        // vibdepth
    { 61, "" },                                                                        // vibrate
    { 62, "" },                                                                        // vibatck
    { 63, "" },                                                                        // sweeprate
    { 64, "Modulation depth of notch filter frequency" },                              // sweeptrgt1
    { 65, "Modulation depth of high-shelf filter frequency" },                         // sweeptrgt2
    { 66, "" },                                                                        // eqon
    { 67, "" },                                                                        // nfhertz
    { 68, "" },                                                                        // nfon
    { 69, "" },                                                                        // hshertz
    { 70, "" },                                                                        // hsq
    { 71, "" },                                                                        // hson
    { 72, "" },                                                                        // hphertz
    { 73, "" },                                                                        // lphertz
    { 74, "" },                                                                        // ampliPunch
    { 75, "" },                                                                        // ampliWet
    { 76, "" },                                                                        // ampli
    { 77, "" },                                                                        // delay
    { 78, "" },                                                                        // regen
    { 79, "" },                                                                        // mod
    { 80, "" },                                                                        // shimmer
    { 81, "" },                                                                        // mix
    { 82, "" },                                                                        // fxon
    { 83, "" },                                                                        // fxsync
    { 84, "Boost and dinamically clip the audio output" },                             // lim
    { 85, "" },                                                                        // volume2
    { 86, "" },                                                                        // pbrange
    { 87, "" },                                                                        // mwtarget
    { 88, "" },                                                                        // numvoices
    { 89, "Active only when voices = 1, mono" },                                       // gliderate
    { 90, "Master Tuning, drag mouse or right-click to enter a precise value" },      // masterpitch
    { 91, "Microtuner can be disabled, per patch.\n"
          "# Transposed Root key is saved only in host project" },                     // microtuner
    { 92, nullptr },                                                                   // modstap
    { 93, nullptr },                                                                   // env2st
    { 94, nullptr },                                                                   // mixmodap
    { 95, nullptr },                                                                   // mixratioap
    { 96, "Time to resonance effect" },                                                // msphaseap
    { 97, nullptr },                                                                   // mixdecay

    {  0, "Knob Multi1 sets the harmonics range. Multi2 increases the power of Multi1 (if Multi1 > 0).\n"
          "For more info see the cheatsheet, in the Help and Options menu." },
    {  1, "The switch, on the right, sets the pitch tracking mode of the wave modulator. "
          "When it's 'off', even with zero 'Width', there is still some modulation.\n"
          "To get a pure sine wave please turn 'ST' on, value 0, and set 'Width' at zero.\n"
          "For more info see the cheatsheet, in the Help and Options menu." },
    {  2, "To use wave warp modulation envelope,\n"
          "this start value must be different from the main WARP slider: the (hold value)" },
    {  3, "Helper to quickly set Attack time to the fast, but smooth, 4 ms value." },
    {  4, "Show more oscillators parameters" },
    {  5, "Show other arp/retrig parameters" },
    {  6, "The state of host sequencer" },
    {  7, "Double click to edit the synth own BPM, used when host BPM is NONE" },
    {  8, "" },
    {  9, "Show the XY pad" },
    { 10, "" },
    { 11, "" },
    { 12, "" },
    { 13, "" },
    { 14, "" },
    { 15, "" },
};
// clang-format on

namespace
{
// Takes a position in the whole table, not a parameter row or an extra index. It makes no range
// check of its own: setParameterTooltip and setExtraTooltip test their argument first, and a new
// caller has to do the same or it reads past the array.
juce::String textAt (int position)
{
    // An entry may hold a null pointer, as row 92 does, or an empty literal, as row 3 does. Both
    // come out as an empty String, which setTooltipDeep takes to mean that there is nothing to
    // set. fromUTF8 lets a text contain characters beyond ASCII, which the plain String
    // constructor for char pointers doesn't expect.
    const char* text = tooltipTexts[position].text;
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}
}   // namespace

// Gives text to component itself if it can hold a tip, otherwise to those of its direct children
// that can. The second case serves a control built as a plain component around a slider, label or
// button: the parts cover the parent, so the mouse meets them first. The search goes one level
// down and no further; a part nested deeper gets no tip from this call.
void setTooltipDeep (juce::Component& component, const juce::String& text)
{
    // An empty text leaves the present tip alone instead of clearing it. That lets a blank table
    // entry stand for "no text from here", so a tip the control got elsewhere survives, but it
    // also means that this function can't be used to remove a tip.
    if (text.isEmpty())
        return;

    // juce::Component has no tooltip of its own; settable tips come from a separate base class
    // that sliders, labels and buttons share, hence the cast. It gives null for a plain container,
    // which then falls through to the loop over its children.
    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component))
    {
        // A component that takes the tip keeps it to itself: the return below leaves its children
        // as they are.
        client->setTooltip (text);
        return;
    }

    // Each child that can hold a tip gets the same text, replacing any it had, so a part that
    // needs its own wording must be given it after this call. The loop walks the live child list,
    // so nothing done in it may add or remove children.
    for (auto* child : component.getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child))
            client->setTooltip (text);
}

// Sets the text of a parameter's row on its control. A row outside the parameter texts is ignored
// without a message, which covers both a negative "not found" value and a parameter added to the
// parameter table before its text is written here.
void setParameterTooltip (juce::Component& component, int row)
{
    if (row >= 0 && row < numParameterTooltips)
        setTooltipDeep (component, textAt (row));
}

// Sets one of the texts that belong to no parameter row. The index counts from 0 within the second
// block and is range-checked before the offset is added, so a negative index can't slip into the
// parameter texts. The parameter entries run from 0 to 97, so index 3, the Attack helper, is read
// at position 98 + 3 = 101.
void setExtraTooltip (juce::Component& component, int index)
{
    if (index >= 0 && index < numExtraTooltips)
        setTooltipDeep (component, textAt (numParameterTooltips + index));
}

// Walks the tree below root depth first and sets a tip wherever a component's ID names a
// parameter. Root's own ID isn't looked at, so a control must be passed by way of its parent. Call
// it once the controls exist and carry their IDs: nothing is remembered for components added
// later. A second run sets the same texts again, and would replace an extra text on a control
// whose parameter row has a text.
void applyParameterTooltips (juce::Component& root)
{
    // getChildren lists hidden components as well, so a view that is switched off at the time gets
    // its tips too.
    for (auto* child : root.getChildren())
    {
        // A component without an ID, or with one that names no parameter, is passed over here but
        // still searched below. A match isn't bound to change anything either: if the row found
        // has a blank text, as the entry marked arpon has, the control stays as it was.
        if (const auto id = child->getComponentID(); id.isNotEmpty())
            if (const auto row = findParameterRow (id); row >= 0)
                setParameterTooltip (*child, row);
        // Runs whether or not the child matched, since controls often sit in containers that have
        // no ID. Coming after the child's own tip is set, it lets an inner control with its own ID
        // and a text in its row replace the tip it was just given as a part of its parent; in the
        // reverse order the parent's text would win.
        applyParameterTooltips (*child);
    }
}
