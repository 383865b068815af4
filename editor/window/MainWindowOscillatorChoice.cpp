// The oscillator section's mode controls: the pitch-tracking and oscillator-choice button rows
// with their help button, and the layout that relabels and partly rearranges the section for
// "AMFM" or "DWPM".
#include "editor/window/MainWindow.h"

#include "controls/CustomHorizontalSlider.h"
#include "controls/SliderKnob.h"
#include "editor/help/HelpWidget.h"
#include "editor/help/TooltipTexts.h"
#include "editor/widgets/ButtonsSetN.h"
#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/SharedConstants.h"

namespace
{
using namespace ParameterRow;

constexpr int helpWidgetLeftOfPitch = 7, rowsY = 196, helpWidgetSize = 12;
constexpr int pitchTrackRightOfWidth = 3, pitchTrackWidth = 42, selectorHeight = 14;
const juce::Point<int> waveCycleFromPitchTrack { 11, -1 };
constexpr int oscChoiceLeftOfPulse = 5, oscChoiceWidth = 58;
constexpr float waveCycleAlpha = 0.6f;

// The pulse-mix knob in the DWPM layout: shrunk, under a two-line caption.
constexpr int dwpmPulseInsetX = 6, dwpmPulseInsetTop = 12;
constexpr int dwpmPulseCaptionHeight = 24, amfmPulseCaptionHeight = 14, pulseCaptionMargin = 12;
}

// Positions come from the knobs in rows qt1, hr1 and pl1, so those three must exist and have their
// bounds before this runs.
void MainWindow::buildOscillatorChoiceControls()
{
    helpWidget1->setBounds (knobs[qt1]->getX() - helpWidgetLeftOfPitch, rowsY, helpWidgetSize, helpWidgetSize);
    addAndMakeVisible (*helpWidget1);

    // Both button rows start one pixel above the help button, at 196 - 1 = 195.
    const int selectorY = helpWidget1->getY() - 1;
    pitchTrackSelector->setBounds (knobs[hr1]->getX() + pitchTrackRightOfWidth, selectorY, pitchTrackWidth,
                                   selectorHeight);
    pitchTrackSelector->setComponentID (parameterTable[md1].id);
    for (const auto& name : pitchTrackNames)
        pitchTrackSelector->addItem (name);
    pitchTrackSelector->setupAsync (*apvts.getParameter (parameterTable[md1].id));
    addAndMakeVisible (*pitchTrackSelector);
    // Both callbacks run the same update; the flag is true only when it comes from onUserChoice.
    // The oscillator choice below follows the same pattern.
    pitchTrackSelector->onChange = [this] (int) { updatePitchKnobSteps (false); };
    pitchTrackSelector->onUserChoice = [this] (int) { updatePitchKnobSteps (true); };

    // The label keeps the selector's size, shifted 11 right and 1 up. It is added hidden, because
    // applyOscillatorChoice shows it in the selector's place for DWPM.
    waveCycleLabel.setBounds (pitchTrackSelector->getBounds() + waveCycleFromPitchTrack);
    addChildComponent (waveCycleLabel);

    oscChoiceSelector->setBounds (knobs[pl1]->getX() - oscChoiceLeftOfPulse, selectorY, oscChoiceWidth, selectorHeight);
    for (const auto& name : oscillatorModeNames)
        oscChoiceSelector->addItem (name);
    oscChoiceSelector->setupAsync (*apvts.getParameter (parameterTable[oscchoice].id));
    oscChoiceSelector->setComponentID (parameterTable[oscchoice].id);
    addAndMakeVisible (*oscChoiceSelector);

    // The opposite of the stored choice, so that the layout is applied once the window is built.
    oscChoiceDwpm = ! isDwpmChosen();
    oscChoiceSelector->onChange = [this] (int index) {
        // A change that arrives while the window isn't showing leaves the layout and oscChoiceDwpm
        // as they were. Index 1, the second name added above, means DWPM.
        if (! isShowing())
            return;
        updatePitchKnobSteps (false);
        applyOscillatorChoice (index == 1);
    };
    oscChoiceSelector->onUserChoice = [this] (int) { updatePitchKnobSteps (true); };
    updatePitchKnobSteps (false);
}

// The stored value counts as DWPM above 0.5, so 0 gives false and 1 gives true. A missing
// parameter reads as AMFM.
bool MainWindow::isDwpmChosen() const
{
    const auto* choice = apvts.getRawParameterValue (parameterTable[oscchoice].id);
    return choice != nullptr && choice->load() > 0.5f;
}

// oscChoiceDwpm holds the layout last applied, and a call for the same one returns at once. That
// is why the build step stores the inverse: with DWPM stored the flag starts false, and the first
// call with true gets through.
void MainWindow::applyOscillatorChoice (bool dwpm)
{
    if (dwpm == oscChoiceDwpm)
        return;
    oscChoiceDwpm = dwpm;

    setExtraTooltip (*helpWidget1, dwpm ? ExtraTooltip::dwpmHelp : ExtraTooltip::amfmHelp);

    pitchTrackSelector->setVisible (! dwpm);
    waveCycleLabel.setFont (fonts.font14);
    // The selector and the label overlap, so exactly one is visible. isVisible reads the
    // selector's own flag, which is right even while the window is hidden.
    waveCycleLabel.setVisible (! pitchTrackSelector->isVisible());
    waveCycleLabel.setAlpha (waveCycleAlpha);

    if (beatingSlider != nullptr)
        beatingSlider->setVisible (! dwpm);

    auto rows = rowArrays();
    setRowCaptionText (rows, qt1, dwpm ? "Multi1" : "Pitch");
    setRowCaptionText (rows, hr1, dwpm ? "Multi2" : "Width");

    if (knobs[pl1] != nullptr && nameDisplays[pl1] != nullptr)
    {
        auto& knob = *knobs[pl1];
        // Both layouts start from the saved pulseKnobBounds, not the knob's present bounds, so
        // switching back and forth never adds up the shrinking. A 40 by 50 knob becomes 28 by 38
        // for DWPM, moved 6 right and 12 down.
        const auto& b = pulseKnobBounds;
        knob.setBounds (dwpm ? juce::Rectangle<int> (b.getX() + dwpmPulseInsetX, b.getY() + dwpmPulseInsetTop,
                                                     juce::jmax (0, b.getWidth() - 2 * dwpmPulseInsetX),
                                                     juce::jmax (0, b.getHeight() - dwpmPulseInsetTop))
                             : b);
        const int captionHeight = dwpm ? dwpmPulseCaptionHeight : amfmPulseCaptionHeight;
        auto& caption = *nameDisplays[pl1];
        // Worked out from the knob's new bounds, so it must follow the move above. The caption's
        // foot touches the knob's top: for DWPM it starts 12 - 24 = 12 pixels above the saved top,
        // for AMFM 14 above.
        caption.setBounds (knob.getX() - pulseCaptionMargin, knob.getY() - captionHeight,
                           juce::jmax (0, knob.getWidth() + 2 * pulseCaptionMargin), captionHeight);
        caption.setText (dwpm ? "Timbre\noffset" : pilcrowMixText, juce::dontSendNotification);
    }

    if (harmonicsSlider != nullptr)
    {
        // The caption is a plain field of the slider, so setting it needs an explicit repaint; the
        // comparison avoids one when the text is unchanged.
        const auto caption = hookCGlyph + (dwpm ? "Timbre\n" : "Width\n") + microColonSectionText;
        if (caption != harmonicsSlider->caption)
        {
            harmonicsSlider->caption = caption;
            harmonicsSlider->repaint (harmonicsSlider->topArea.getSmallestIntegerContainer());
        }
    }

    mixLabel.setText (dwpm ? "Timbre" : pilcrowMixText, juce::dontSendNotification);
    // This caption depends on lfo2quantize as well as on the mode, so the row's current state is
    // read again here.
    swapTargetToggle.setButtonText (swapTargetCaption (dwpm, isRowParameterOn (apvts, lfo2quantize)));

    if (isShowing())
        repaint();
}
