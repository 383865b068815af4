// The arpeggiator area of the main window: its background, the edit view with the arpeggiator's
// sliders, the "Edit" and "Arp/Retrig" toggles and the tempo and sync labels. resized places
// them once the arpeggiator's rate knob exists.
#include "editor/MainWindow.h"

namespace
{
    const juce::Rectangle<int> arpBackgroundPictureArea { 0, 0, 2096, 208 };   // drawn at 4x, shown at 524 x 52
}

void MainWindow::buildArpeggiatorArea()
{
    arpBackground.renderBackground (arpBackgroundPictureArea);
    addAndMakeVisible (arpBackground, 0);

    arpView.makeSliders();
    addChildComponent (arpView);

    arpEditToggle.setComponentID ("arpview");
    addAndMakeVisible (arpEditToggle);

    syncLabel.setFont (fonts.font11);
    syncLabel.setJustificationType (juce::Justification::left);
    addAndMakeVisible (syncLabel);

    bpmLabel.setFont (fonts.font11);
    bpmLabel.setJustificationType (juce::Justification::right);
    bpmLabel.setEditable (false, true, false);   // double-click only; leaving the editor keeps the entry
    bpmLabel.setText ("BPM: " + juce::String (processor.internalBpm.load(), 2), juce::dontSendNotification);
    addAndMakeVisible (bpmLabel);

    arpLabel.setFont (fonts.font11);
    arpLabel.setInterceptsMouseClicks (false, false);
    arpLabel.setEditable (false, false, false);
    addAndMakeVisible (arpLabel);

    arpOnToggle.setComponentID (parameterTable[ParameterRow::arpon].id);
    addAndMakeVisible (arpOnToggle);
    buttonAttachments[arpOnSlot] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        apvts, parameterTable[ParameterRow::arpon].id, arpOnToggle);
}

void MainWindow::applySavedArpeggiatorView()
{
    auto* arpOn = apvts.getParameter (parameterTable[ParameterRow::arpon].id);
    arpViewShown = settings->values[SettingIndex::glb_arp] == 1 && arpOn != nullptr && arpOn->getValue() >= 0.5f;
    arpEditToggle.setToggleState (arpViewShown, juce::sendNotification);
    arpView.setEditMode (arpViewShown);
}
