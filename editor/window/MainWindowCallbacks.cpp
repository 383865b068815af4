// The rules the main window's callbacks apply: which controls are enabled or shown as
// parameters change, the pitch knob's steps, the tempo entry, the fast-attack button, the swap
// target and the MIDI controller map.
#include "controls/MidiCCMapViewer.h"
#include "controls/SliderKnob.h"
#include "editor/ProcessorServices.h"
#include "editor/views/ArpView.h"
#include "editor/views/CZView.h"
#include "editor/views/WaveView.h"
#include "editor/widgets/ParameterRowControls.h"
#include "editor/window/MainWindow.h"
#include "engine/params/MusicalValues.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace
{
using namespace ParameterRow;

constexpr float fastAttackSeconds = 0.004f;
constexpr double dwpmPitchStep = 0.125, semitonePitchStep = 1.0 / 24.0, ratioPitchStep = 1.0 / 11.0;
constexpr int dwpmPitchSteps = 8, semitonePitchSteps = 24, ratioPitchSteps = 11;
constexpr double snapNudge = 1.5e-8;
const juce::String tempoPrefix ("BPM:");

juce::RangedAudioParameter* parameterOf (juce::AudioProcessorValueTreeState& tree, int row)
{
    return tree.getParameter (parameterTable[row].id);
}

/** The parameter's value in its own units: its normalised value, held to 0..1, mapped and snapped. */
float plainValueOf (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
}

bool nearlyEqual (float a, float b)
{
    const auto difference = std::abs (a - b);
    return difference <= FLT_MIN || difference <= FLT_EPSILON * juce::jmax (std::abs (a), std::abs (b));
}

/** Sets the parameter, as a host gesture, to the nearest of steps even steps when it is not on one. */
void snapToSteps (juce::RangedAudioParameter& parameter, int steps)
{
    const auto v = parameter.getValue();
    const auto s = (float) juce::roundToInt ((double) v * steps + snapNudge) / (float) steps;
    if (nearlyEqual (s, v))
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (s);
    parameter.endChangeGesture();
}
}

//==============================================================================
void MainWindow::applyFilterModeRule()
{
    auto* mode = knobs[bpfilter1].get();
    if (mode == nullptr)
        return;

    const auto value = mode->getValue();
    // The filter envelope has no knob (its control is a top slider), so it stays as it is.
    setRowKnobsEnabled (rowArrays(), { qafilter1, fffilter1, envfilter1 }, value != mode->getMinimum());

    const bool phaseDistortion = value == mode->getMaximum();
    czView->setVisible (phaseDistortion);
    waveView->setCoveredFrom (phaseDistortion, czView->getX());
}

void MainWindow::applyFastAttack()
{
    auto* attack = parameterOf (apvts, attack1);
    if (attack == nullptr)
        return;

    attack->beginChangeGesture();
    attack->setValueNotifyingHost (
        attack->convertTo0to1 (attack->getNormalisableRange().snapToLegalValue (fastAttackSeconds)));
    attack->endChangeGesture();
}

void MainWindow::updatePitchKnobSteps (bool snapParameter)
{
    auto* knob = knobs[qt1].get();
    if (knob == nullptr)
        return;

    auto* tracking = parameterOf (apvts, md1);

    std::optional<double> step;
    int steps = 0;
    if (isDwpmChosen())
    {
        step = dwpmPitchStep;
        steps = dwpmPitchSteps;
    }
    else
    {
        switch (tracking != nullptr ? (int) (2.0 * tracking->getValue() + 0.5) : 0)
        {
            case 0: step = 0.0; break;
            case 1:
                step = semitonePitchStep;
                steps = semitonePitchSteps;
                break;
            case 2:
                step = ratioPitchStep;
                steps = ratioPitchSteps;
                break;
            default: break;   // the range stays
        }
    }

    if (step.has_value())
        knob->setSteppedRange (0.0, 1.0, *step);

    // The knob's step keeps the user's drags on the grid; the parameter itself moves only when the
    // user picks a mode, never when a preset, the host or a generated sound sets one.
    if (snapParameter && steps > 0 && isShowing())
        if (auto* pitch = parameterOf (apvts, qt1))
            snapToSteps (*pitch, steps);

    knob->updateText();
}

std::optional<float> MainWindow::readTempoEntry (const juce::String& text)
{
    auto rest = text.trimStart();
    if (rest.startsWithIgnoreCase (tempoPrefix))
        rest = rest.substring (tempoPrefix.length()).trimStart();

    // The longest number at the start: sign, digits, a fraction, an exponent.
    const auto utf8 = rest.toStdString();
    const char* const begin = utf8.data();
    const char* const end = begin + utf8.size();
    const char* p = begin;
    const auto digits = [&p, end] {
        const char* start = p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        return p - start;
    };

    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char* const mantissa = p;
    auto count = digits();
    if (p != end && *p == '.')
    {
        ++p;
        count += digits();
    }
    if (count == 0)
        return std::nullopt;   // no number at all

    if (p != end && (*p == 'e' || *p == 'E'))
    {
        const char* const mark = p++;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        if (digits() == 0)
            p = mark;   // "1e" is the number 1 followed by a letter
    }

    double value = 0.0;
    if (std::from_chars (mantissa, p, value).ec != std::errc())
        value = HUGE_VAL;   // out of range: too large to be a tempo
    return (float) (negative ? -value : value);
}

void MainWindow::applyTempoEntry()
{
    if (const auto tempo = readTempoEntry (bpmLabel.getText()))
        processor.internalBpm.exchange (clampTempo (*tempo));

    bpmLabel.setText ("BPM: " + juce::String (processor.internalBpm.load(), 2), juce::dontSendNotification);
}

juce::String MainWindow::swapTargetCaption (bool dwpm, bool on)
{
    if (dwpm)
        return on ? "Multi1" : "Multi2";
    return on ? "Pitch" : "Width";
}

void MainWindow::applySwapTargetRule()
{
    const bool on = swapTargetToggle.getToggleState();
    swapArrowOffset = on ? swapArrowOnOffset : swapArrowOffOffset;
    repaint (swapArrowArea.toNearestInt());

    const bool dwpm = isDwpmChosen();
    swapTargetToggle.setButtonText (swapTargetCaption (dwpm, on));
    colourSwapTargetButton();
}

void MainWindow::showCcMapCallOut()
{
    auto viewer = std::make_unique<tarvelo::MidiCCMapViewer> (
        processor.midiCCLearnManager, [] (const juce::String& id) {
            const auto row = findParameterRow (id);
            return row >= 0 ? juce::String (parameterTable[row].name) : id;
        });

    // The arrow points at the button that opened the map.
    juce::CallOutBox::launchAsynchronously (std::move (viewer), ccMapButton.getBounds(), this);
}

void MainWindow::updateVelocityPatternEnable()
{
    auto* pattern = knobs[arpVelo].get();
    auto* velocity = knobs[velocity1].get();
    auto* shift = knobs[plv].get();
    if (pattern != nullptr && velocity != nullptr && shift != nullptr)
        pattern->setEnabled (shift->getValue() > 0.0 || velocity->getValue() > 0.0);
}

void MainWindow::updateLfoControls()
{
    auto* wave = parameterOf (apvts, lfowave);
    if (wave == nullptr)
        return;

    const int shape = (int) (plainValueOf (*wave) * 4.0f);
    const bool on = shape > 0;
    setRowKnobsEnabled (rowArrays(), { lfoend, lfoquantize, lfomix, lfovolume, lforate, lfoshift }, on);
    for (auto* toggle : { &swapTargetToggle, &lfoSyncToggle, &lfoRateDivToggle })
        toggle->setEnabled (on);
    // The slope shapes only the stepped, random and curved waves.
    setRowKnobsEnabled (rowArrays(), { lfoslewrate }, shape == 3 || (shape >= 5 && shape <= 9));
}

void MainWindow::updateArpControls()
{
    const bool on = isRowParameterOn (apvts, arpon);

    if (knobs[arprate] == nullptr || nameDisplays[arprate] == nullptr)
        return;

    knobs[arprate]->setVisible (on);
    nameDisplays[arprate]->setVisible (on);
    arpView->setEditMode (on && arpEditToggle.getToggleState());
    for (auto* c : { (juce::Component*) &arpEditToggle, (juce::Component*) &syncLabel, (juce::Component*) &arpLabel })
        c->setVisible (on);
}

void MainWindow::updateArpLabel()
{
    const auto whole = [this] (int row) {
        auto* parameter = parameterOf (apvts, row);
        return parameter != nullptr ? (int) plainValueOf (*parameter) : 0;
    };
    const int multiplier = whole (arpmult), mode = whole (arpmode), jump = whole (arpjump);
    const auto modeName = juce::String (tarvelo::ArpView::modeNames[((mode % 6) + 6) % 6]);

    arpLabel.setText ("x" + juce::String (multiplier) + " : " + modeName + ", ST:" + juce::String (jump),
                      juce::dontSendNotification);
}
