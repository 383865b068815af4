// The voice section along the top left (master pitch, microtuning switch and panel, glide, voice
// count, mono retrigger), the pitch-bend range box, and the two key-tracking knobs under the
// gain knob.
#include "editor/window/MainWindow.h"

#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "controls/ValuePopup.h"
#include "editor/panels/GUIForScaleMicrotuner_MTS.h"
#include "editor/views/CustomMidiKeys.h"
#include "editor/widgets/ParameterRowControls.h"

namespace
{
using namespace ParameterRow;

// The caption spans x 328 to 354, exactly where the combo box begins, so a change to either width
// needs the other moved too.
const juce::Rectangle<int> pitchBendCaptionBounds { 328, 2, 26, 14 };
const juce::Rectangle<int> pitchBendComboBounds { 354, 2, 32, 14 };

const juce::Rectangle<int> masterPitchBounds { 18, 1, 44, 16 };
// Offsets for the switch and its Edit button, taken from the master pitch slider: the switch lands
// at x 18 + 48 = 66, y 3, sized 20 by 12, and Edit follows at x 87 to 107.
constexpr int microtunerRightOfPitch = 48, microtunerBelowPitch = 2, microtunerShrink = 4, editRightOfSwitch = 1;
const juce::Rectangle<int> microtunerPanelBounds { 2, 18, 194, 56 };
constexpr int glideRightOfEdit = 55, glideSize = 18, glideCaptionHeight = 12;
constexpr int glideCaptionRightOfEdit = 19, glideCaptionWidth = 36;
constexpr int voicesCaptionRightOfGlide = 2, voicesCaptionWidth = 42, voicesComboRightOfGlide = 38,
              voicesComboWidth = 34;
constexpr int comboY = 2, comboHeight = 14;
constexpr int retrigRightOfVoices = 2, retrigY = 3, retrigWidth = 46, retrigHeight = 12;

constexpr int keyNumLeftOfGain = 5, gainAtKeyRightOfGain = 23, keyTrackKnobSize = 20;
constexpr int keyTrackPopupMs = 2000;

/** Items "1" to the row's maximum, with their numbers as ids. */
void addCountItems (juce::ComboBox& box, int row)
{
    // Ids start at 1 because a ComboBox reserves id 0 for "nothing selected". A maximum of 8 gives
    // the items 1 to 8.
    for (int n = 1; n <= (int) parameterTable[row].max; ++n)
        box.addItem (juce::String (n), n);
}
}

void MainWindow::makePitchBendRangeBox()
{
    if (auto* caption = makeNameDisplay (pbrange))
    {
        caption->setBounds (pitchBendCaptionBounds);
        caption->setFont (fonts.font12);
        addAndMakeVisible (*caption);
    }

    pitchBendCombo.setBounds (pitchBendComboBounds);
    pitchBendCombo.setComponentID (parameterTable[pbrange].id);
    addCountItems (pitchBendCombo, pbrange);
    addAndMakeVisible (pitchBendCombo);
    // Created after the items are in: the attachment selects the current value at once, and it
    // works by position in the list, not by id. With 8 items, the fourth stands for 3/7 of the
    // parameter's normalised range.
    comboAttachments[pitchBendSlot] = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        apvts, parameterTable[pbrange].id, pitchBendCombo);
}

// Lays the row out from left to right, each x taken from the right edge of the control before it,
// so moving the master pitch slider shifts everything after it except the microtuner panel, whose
// bounds are fixed. The steps therefore have to keep this order.
void MainWindow::makeCVoices()
{
    masterPitchSlider->setBounds (masterPitchBounds);
    addAndMakeVisible (*masterPitchSlider);
    masterPitchSlider->setLookAndFeel (lookAndFeel.get());
    masterPitchSlider->setTextValueSuffix (" hz");
    // If the tree has no such parameter, the slider still appears but stays unattached.
    if (apvts.getParameter (parameterTable[masterpitch].id) != nullptr)
    {
        auto rows = rowArrays();
        attachRowSlider (apvts, rows, masterpitch, *masterPitchSlider);
    }

    const auto pitch = masterPitchSlider->getBounds();
    microtunerToggle.setBounds (pitch.getX() + microtunerRightOfPitch, pitch.getY() + microtunerBelowPitch,
                                (pitch.getWidth() - microtunerShrink) / 2,
                                juce::jmax (pitch.getHeight() - microtunerShrink, 0));
    buttonAttachments[microtunerSlot] = attachRowButton (*this, apvts, microtuner, microtunerToggle);

    microtunerEditToggle.setBounds (
        microtunerToggle.getBounds().withX (microtunerToggle.getRight() + editRightOfSwitch));
    addAndMakeVisible (microtunerEditToggle);

    // Added without being made visible, so the panel stays closed until the first click on Edit;
    // each click then flips it.
    microtunerPanel->setBounds (microtunerPanelBounds);
    addChildComponent (*microtunerPanel);
    microtunerEditToggle.onClick = [this] { microtunerPanel->setVisible (! microtunerPanel->isShowing()); };

    const int editRight = microtunerEditToggle.getRight();
    auto* glide = makeParameterKnob (gliderate, { editRight + glideRightOfEdit, 0, glideSize, glideSize },
                                     glideCaptionHeight, juce::Slider::NoTextBox);
    glide->setTextValueSuffix (" ms");
    // Dereferenced unchecked: makeParameterKnob must already have filled this row's name display.
    // The caption spans x 126 to 162, ending where the knob's requested bounds begin.
    auto& glideCaption = *nameDisplays[gliderate];
    glideCaption.setBounds (editRight + glideCaptionRightOfEdit, 0, glideCaptionWidth, glideSize);
    glideCaption.setFont (fonts.font12);

    const int glideRight = glide->getRight();
    if (auto* caption = makeNameDisplay (numvoices))
    {
        caption->setBounds (glideRight + voicesCaptionRightOfGlide, comboY, voicesCaptionWidth, comboHeight);
        caption->setFont (fonts.font12);
        addAndMakeVisible (*caption);
    }

    // With the glide knob ending at x 180, the caption spans 182 to 224 and the box starts at 218,
    // which gives a right border of 224 - 218 + 1 = 7.
    voicesCombo.setBounds (glideRight + voicesComboRightOfGlide, comboY, voicesComboWidth, comboHeight);
    // The combo box covers the caption's right end: its text is centred in the part left uncovered.
    if (auto& caption = nameDisplays[numvoices])
        caption->setBorderSize ({ 1, 1, 1, juce::jmax (1, caption->getRight() - voicesCombo.getX() + 1) });
    voicesCombo.setComponentID (parameterTable[numvoices].id);
    addCountItems (voicesCombo, numvoices);
    addAndMakeVisible (voicesCombo);
    comboAttachments[voicesSlot] = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        apvts, parameterTable[numvoices].id, voicesCombo);

    voiceRetrigToggle.setBounds (voicesCombo.getRight() + retrigRightOfVoices, retrigY, retrigWidth, retrigHeight);
    buttonAttachments[voiceRetrigSlot] = attachRowButton (*this, apvts, monoretrig1, voiceRetrigToggle);

    // The attachment set the initial selection before this callback existed, so the rule is run
    // once by hand. It also needs the glide knob, made above.
    voicesCombo.onChange = [this] { applyMonoRule(); };
    applyMonoRule();
}

// Glide and retrigger are usable only with one voice. Index 0 is the item "1"; an empty selection
// gives -1 and counts as polyphonic.
void MainWindow::applyMonoRule()
{
    const bool mono = voicesCombo.getSelectedItemIndex() == 0;

    if (auto& glide = knobs[gliderate])
    {
        glide->setEnabled (mono);
        tarvelo::setValuePopupDisplay (*glide, mono, mono, valuePopupTimeoutMs);
    }
    voiceRetrigToggle.setEnabled (mono);
}

// Needs the gain knob to exist and be in place, since both x positions derive from it: the knobs
// span x0 - 5 to x0 + 15 and x0 + 23 to x0 + 43, leaving an 8 pixel gap.
void MainWindow::makeKtKnobs (int y)
{
    const int x0 = knobs[volume1]->getX();
    auto* keyNum = makeParameterKnob (keyxtrack, { x0 - keyNumLeftOfGain, y, keyTrackKnobSize, keyTrackKnobSize }, 0,
                                      juce::Slider::NoTextBox);
    auto* gainAtKey = makeParameterKnob (
        gainatkey, { x0 + gainAtKeyRightOfGain, y, keyTrackKnobSize, keyTrackKnobSize }, 0, juce::Slider::NoTextBox);

    // Neither knob has a text box, so the popup is where its value can be read.
    for (auto* knob : { keyNum, gainAtKey })
        tarvelo::setValuePopupDisplay (*knob, true, true, keyTrackPopupMs);
    keyNum->setTextValueSuffix (" target key");
    gainAtKey->setTextValueSuffix (" gain at target, for Kt curve");

    // The target key shows on the on-screen keyboard. (The knob holds the parameter's value in its
    // own units; the tree's raw value would still be the old one while automation notifies.)
    const auto markKey = [this] { keyboard->setMarkedKey ((int) knobs[keyxtrack]->getValue()); };
    // Later changes arrive through the callback; the direct call marks the key for the value the
    // knob already holds. The cast drops any fraction, so 60.7 marks key 60.
    keyNum->onValueChange = markKey;
    markKey();
}
