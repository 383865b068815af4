// The main window's 60 ms poll of what the audio thread publishes: the host tempo and sync
// state, the LFO destination lamps, the LFO rate text under a sync change, the waveform view's
// figure, the controller-learn indicator and a failed save of the learn map.
#include "editor/window/MainWindow.h"

#include "controls/MidiCCLearnAttachment.h"
#include "controls/SliderKnob.h"
#include "editor/ProcessorServices.h"
#include "editor/views/WaveView.h"

#include <cmath>

namespace
{
using namespace ParameterRow;

constexpr int blinkTicks = 10;   // the waiting text shows its normal colour one tick in ten
const juce::Colour waitingColour { 0xffff0000 };

float rawValue (juce::AudioProcessorValueTreeState& tree, int row)
{
    auto* value = tree.getRawParameterValue (parameterTable[row].id);
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}
}

juce::String MainWindow::waveCycleFigure (float floorHarmonic)
{
    return juce::String ((int) std::nearbyint (floorHarmonic) + 1);   // ties to even
}

void MainWindow::timerCallback()
{
    const auto tempo = processor.displayBpm.load (std::memory_order_relaxed);
    syncLabel.setText (processor.hostSynced.load (std::memory_order_relaxed)
                           ? "[BPM host " + juce::String (tempo, 2) + "]"
                           : juce::String ("[No host sync ") + "]",
                       juce::sendNotificationAsync);

    // The lamps glow with the global LFO where it is routed.
    float glow = 0.0f;
    if (rawValue (apvts, lfowave) > 0.0f)
        glow = (processor.lfoValue.load (std::memory_order_relaxed) + 1.0f) * 0.5f;
    for (int i = 0; i < numLfoLamps; ++i)
        lfoLamps[i].setLevel (rawValue (apvts, lfoLampRows[i]) > 0.0f ? glow : 0.0f);

    // The rate knob's text reads differently while synced.
    if (lfoSynced != lfoSyncToggle.getToggleState())
    {
        lfoSynced = lfoSyncToggle.getToggleState();
        if (auto& rate = knobs[lforate]; rate != nullptr && rate->isShowing())
            rate->updateText();
    }

    waveCycleLabel.setText (waveCycleFigure (waveView->getDwpmFloorHarmonic()), juce::dontSendNotification);

    updateCcLearnIndicator();
    reportLearnMapSaveFailure();
}

void MainWindow::reportLearnMapSaveFailure()
{
    auto& learn = processor.midiCCLearnManager;
    if (! learn.takeUnreportedSaveFailure())
        return;
    learnMapSaveBox = platform::showScopedAsync (
        juce::MessageBoxOptions()
            .withIconType (juce::MessageBoxIconType::WarningIcon)
            .withTitle ("Saving MIDI CC Map")
            .withMessage ("Failed! " + learn.getMapFile().getFullPathName()
                          + " can't be written. The bindings stay in use, and are saved once it can be.")
            .withButton ("OK")
            .withAssociatedComponent (this),   // in the window's look and theme
        nullptr);
}

void MainWindow::updateCcLearnIndicator()
{
    const bool waiting = std::any_of (learnAttachments.begin(), learnAttachments.end(),
                                      [] (const auto& learn) { return learn != nullptr && learn->isTimerRunning(); });
    ccMapButton.setVisible (! waiting);
    ccStateLabel.setVisible (waiting);

    if (! ccStateLabel.isShowing())
    {
        learnBlinkCounter = 0;
        return;
    }

    ++learnBlinkCounter;
    ccStateLabel.setColour (juce::Label::textColourId, learnBlinkCounter % blinkTicks != 0
                                                           ? waitingColour
                                                           : findColour (juce::Label::textColourId));
}
