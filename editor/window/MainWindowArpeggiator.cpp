// The arpeggiator area of the main window: its background, the edit view with the arpeggiator's
// sliders, the "Edit" and "Arp/Retrig" toggles and the tempo and sync labels. resized places
// them once the arpeggiator's rate knob exists.
#include "editor/window/MainWindow.h"

#include "controls/SliderKnob.h"
#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/views/ArpSpaceBackground.h"
#include "editor/views/ArpView.h"
#include "editor/widgets/ParameterRowControls.h"

namespace
{
const juce::Rectangle<int> arpBackgroundPictureArea { 0, 0, 2096, 208 };   // drawn at 4x, shown at 524 x 52
}

void MainWindow::buildArpeggiatorArea()
{
    arpBackground->renderBackground (arpBackgroundPictureArea);
    addAndMakeVisible (*arpBackground, 0);

    // The rate knob: resized places it with its caption.
    makeParameterKnob (ParameterRow::arprate, {}, 0)->setSliderStyle (juce::Slider::LinearHorizontal);
    arpView->makeSliders();
    addChildComponent (*arpView);

    for (int row : { ParameterRow::velocity1, ParameterRow::plv })
        knobs[row]->onValueChange = [this] { updateVelocityPatternEnable(); };
    updateVelocityPatternEnable();

    arpEditToggle.setComponentID ("arpview");
    addAndMakeVisible (arpEditToggle);
    arpEditToggle.onStateChange = [this] {
        arpViewShown = arpEditToggle.getToggleState();
        arpView->setEditMode (arpViewShown);
    };
    arpView->onChange = [this] { updateArpLabel(); };

    syncLabel.setFont (fonts.font11);
    syncLabel.setJustificationType (juce::Justification::left);
    addAndMakeVisible (syncLabel);

    bpmLabel.setFont (fonts.font11);
    bpmLabel.setJustificationType (juce::Justification::right);
    bpmLabel.setEditable (false, true, false);   // double-click only; leaving the editor keeps the entry
    bpmLabel.onEditorHide = [this] { applyTempoEntry(); };
    bpmLabel.setText ("BPM: " + juce::String (processor.internalBpm.load(), 2), juce::dontSendNotification);
    addAndMakeVisible (bpmLabel);

    arpLabel.setFont (fonts.font11);
    arpLabel.setInterceptsMouseClicks (false, false);
    arpLabel.setEditable (false, false, false);
    addAndMakeVisible (arpLabel);
    updateArpLabel();

    buttonAttachments[arpOnSlot] = attachRowButton (*this, apvts, ParameterRow::arpon, arpOnToggle);
    arpOnToggle.onClick = [this] {
        updateArpControls();
        arpBackground->repaint();
    };
    updateArpControls();
}

void MainWindow::applySavedArpeggiatorView()
{
    arpViewShown = settings->values[SettingIndex::glb_arp] == 1 && isRowParameterOn (apvts, ParameterRow::arpon);
    arpEditToggle.setToggleState (arpViewShown, juce::sendNotification);
    arpView->setEditMode (arpViewShown);
}
