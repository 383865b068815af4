// The parameter knobs the main window makes itself: each row's caption, knob and slider
// attachment; the oscillator, filter and envelope sections' knobs with the filter frame; and the
// MIDI learn menus of every knob, whoever made it.
#include "editor/window/MainWindow.h"

#include "controls/MidiCCLearnAttachment.h"
#include "controls/SliderKnob.h"
#include "editor/ProcessorServices.h"
#include "editor/views/FilterFrame.h"
#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/SharedConstants.h"

namespace
{
using namespace ParameterRow;

// Rows whose caption is 12 pixels wider than the knob on each side.
constexpr int wideRows[] = { ps1, pe1, hr1, pl1, bpfilter1, qafilter1, velocity1, arprate, lforate };
constexpr int wideCaptionMargin = 12;
constexpr float captionKerning = 0.05f;
constexpr int envelopeKnobRise = 2;   // the envelope sliders sit 2 pixels above their bounds
// Built from its code point, which keeps the source plain ASCII whatever encoding the compiler
// assumes.
const juce::String upArrow = juce::String::charToString ((juce::juce_wchar) 0x2191);

// Searches the short list above; adding a row to wideRows is all it takes to widen its caption.
bool isWideRow (int row)
{
    for (int wide : wideRows)
        if (row == wide)
            return true;
    return false;
}

// Relies on the envelope rows being consecutive in the parameter table, as does the loop in
// buildEnvelopeKnobs(). A row inserted between attack1 and velocity1 would be treated as an
// envelope slider.
bool isEnvelopeRow (int row) { return row >= attack1 && row <= velocity1; }
bool isLfoDestinationRow (int row)
{
    return row == lfoend || row == lfoquantize || row == lfomix || row == lfovolume || row == lfoshift;
}

// Oscillator section: one line of knobs, the tall ones with a text box below.
constexpr int oscKnobY = 146, oscKnobWidth = 48, tallKnobHeight = 62, shortKnobHeight = 48, oscCaptionHeight = 14;
// Two groups of three, 57 pixels from knob to knob; at a width of 48 that leaves 9 between
// neighbours.
constexpr int startKnobX = 26, timeKnobX = 83, sustainKnobX = 140, pitchKnobX = 226, widthKnobX = 283, pulseKnobX = 340;
constexpr double envelopeStep = 1.0 / 72.0;   // the start and sustain knobs move in 72 steps

// Filter section
const juce::Rectangle<int> filterModeKnob { 432, 146, 62, 16 };
constexpr int resoBelowMode = 18;
constexpr int shiftX = 414, shiftWidth = 98, shiftHeight = 23, shiftBelowReso = 17, shiftRise = 4,
              shiftCaptionHeight = 12;
constexpr int frameRise = 4;
constexpr int satInsideShift = 10, satY = 146, satWidth = 38, satHeight = 44, satTextBoxHeight = 10;
const juce::Point<int> gainFromSat { 42, -2 };
constexpr int gainCaptionHeight = 12;

// Envelope section
constexpr int envelopeX = 629, envelopeStepX = 34, envelopeY = 145, envelopeWidth = 24, envelopeHeight = 52,
              envelopeCaptionHeight = 12;
const juce::Rectangle<int> attackHelperBounds { 622, 134, 10, 10 };
constexpr int smallKnobSize = 20, smallKnobsBelowGain = 8;
constexpr int fastEnvX = 632, fastEnvCaptionShift = 14, fastEnvCaptionWidth = 56;
constexpr int veloToneX = 716, veloToneCaptionShift = 8, veloToneCaptionWidth = 82;
}

//==============================================================================
tarvelo::NameDisplay* MainWindow::makeNameDisplay (int row)
{
    // Null tells the caller there is nothing new to place: the row is out of range or its caption
    // already exists.
    if (row < 0 || row >= numParameters || nameDisplays[row] != nullptr)
        return nullptr;

    auto rows = rowArrays();
    const auto font = fonts.font14.withExtraKerningFactor (captionKerning);
    return &makeRowCaption (rows, row, &font);
}

tarvelo::SliderKnob* MainWindow::makeParameterKnob (int row, juce::Rectangle<int> bounds, int labelHeight,
                                                    juce::Slider::TextEntryBoxPosition textBox)
{
    // The builders below use the returned pointer unchecked, so they must pass rows inside the
    // table.
    if (row < 0 || row >= numParameters)
        return nullptr;

    // Entered only when the caption has just been made, so a second call for the same row does not
    // undo bounds a builder has since adjusted.
    if (auto* caption = makeNameDisplay (row))
    {
        const int margin = isWideRow (row) ? wideCaptionMargin : 0;
        // The caption sits directly above the knob. A wide row grows on both sides: ps1, at x 26
        // and 48 wide, gets a caption at x 14 that is 72 wide. A labelHeight of 0 gives a caption
        // without height, for callers that place it themselves or want none.
        caption->setBounds (bounds.getX() - margin, bounds.getY() - labelHeight,
                            juce::jmax (0, bounds.getWidth() + 2 * margin), juce::jmax (0, labelHeight));
        addAndMakeVisible (*caption);
    }

    // An existing knob is restyled and not replaced, so pointers to it stay valid.
    if (knobs[row] == nullptr)
        knobs[row] = std::make_unique<tarvelo::SliderKnob>();
    auto& knob = *knobs[row];

    // Only the slider is raised; its caption was placed from the unshifted bounds above.
    knob.setBounds (isEnvelopeRow (row) ? bounds.translated (0, -envelopeKnobRise) : bounds);
    knob.setComponentID (parameterTable[row].id);
    // These rows never get a text box, whatever the caller asked for.
    if (isEnvelopeRow (row) || isLfoDestinationRow (row) || row == fffilter1)
        textBox = juce::Slider::NoTextBox;
    // The true makes the box read-only. With a box, labelHeight is also its height: a 62 pixel
    // oscillator knob gives 14 to the box and keeps 48 for the dial, the height of the knobs
    // without one.
    if (textBox == juce::Slider::NoTextBox)
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    else
        knob.setTextBoxStyle (textBox, true, bounds.getWidth(), labelHeight);
    knob.setPaintingIsUnclipped (true);
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));

    if (isEnvelopeRow (row))
    {
        knob.setSliderStyle (juce::Slider::LinearVertical);
        knob.setPaintingIsUnclipped (false);
        // With no text box, the popup is where the value can be read.
        tarvelo::setValuePopupDisplay (knob, true, true, valuePopupTimeoutMs);
    }
    else if (isLfoDestinationRow (row))
    {
        // The arrow replaces the row's own caption text, pointing up towards the section that the
        // destination belongs to.
        if (auto& caption = nameDisplays[row])
        {
            caption->setFont (fonts.plainFont12);
            caption->setText (upArrow, juce::dontSendNotification);
        }
    }
    else if (row == fffilter1)
    {
        knob.setSliderStyle (juce::Slider::LinearHorizontal);
        knob.setPaintingIsUnclipped (false);
        tarvelo::setValuePopupDisplay (knob, true, true, valuePopupTimeoutMs);
        if (auto& caption = nameDisplays[row])
            caption->setFont (fonts.font14);
    }

    addAndMakeVisible (knob);

    auto rows = rowArrays();
    attachRowSlider (apvts, rows, row, knob);
    returnToRowDefaultOnDoubleClick (knob, row);
    // Comes after the attachment, because giving a slider its range can work out the number of
    // decimals anew.
    knob.setNumDecimalPlacesToDisplay (1);
    return &knob;
}

//==============================================================================
void MainWindow::buildOscillatorAndFilterKnobs()
{
    // Fixes what the six knobs share: top edge, width and caption height.
    const auto oscKnob = [this] (int row, int x, int height,
                                 juce::Slider::TextEntryBoxPosition textBox = juce::Slider::TextBoxBelow) {
        return makeParameterKnob (row, { x, oscKnobY, oscKnobWidth, height }, oscCaptionHeight, textBox);
    };

    oscKnob (ps1, startKnobX, tallKnobHeight);
    oscKnob (pt1, timeKnobX, tallKnobHeight);
    oscKnob (pe1, sustainKnobX, tallKnobHeight);
    // Has to follow makeParameterKnob(), which attaches the parameter, so that this range is the
    // last one set. It gives 73 positions from 0 to 1; the 36th step is 0.5.
    for (int row : { ps1, pe1 })
        knobs[row]->setSteppedRange (0.0, 1.0, envelopeStep);

    oscKnob (qt1, pitchKnobX, tallKnobHeight);
    oscKnob (hr1, widthKnobX, shortKnobHeight, juce::Slider::NoTextBox);
    auto* pulse = oscKnob (pl1, pulseKnobX, shortKnobHeight, juce::Slider::NoTextBox);
    setRowCaptionText (rowArrays(), pl1, pilcrowMixText);
    pulseKnobBounds = pulse->getBounds();

    // The filter: mode and resonance bars, the shift slider below them, saturation and gain.
    auto* mode = makeParameterKnob (bpfilter1, filterModeKnob, oscCaptionHeight);
    mode->setSliderStyle (juce::Slider::LinearBar);
    setRowCaptionText (rowArrays(), bpfilter1, "Select");
    // Starts 18 pixels below the 16 pixel mode bar, leaving 2 between them. The caption height of
    // 0 keeps any text from showing in that gap.
    auto* reso = makeParameterKnob (qafilter1, filterModeKnob.translated (0, resoBelowMode), 0);
    reso->setSliderStyle (juce::Slider::LinearBar);

    // Hangs from the resonance bar: its bottom is at 180, plus 17 and less the rise of 4, so the
    // slider starts at y 193.
    auto* shift = makeParameterKnob (
        fffilter1,
        juce::Rectangle<int> (shiftX, reso->getBottom() + shiftBelowReso, shiftWidth, shiftHeight)
            .translated (0, -shiftRise),
        shiftCaptionHeight);
    shift->setTextValueSuffix (" ST");
    auto& shiftCaption = *nameDisplays[fffilter1];
    // Takes back the rise for the caption alone: it was made at 181 and returns to 185,
    // overlapping the top of the slider by 4.
    shiftCaption.setBounds (shiftCaption.getBounds().translated (0, shiftRise));
    shiftCaption.setFont (fonts.font14);
    shiftCaption.setText (peakFreqShiftText, juce::dontSendNotification);

    // Spans from the mode caption to the bottom of the shift slider: x 414 to 512 and y 132 to
    // 216, then 4 higher. Both must have their final bounds by now.
    filterFrame->setBounds (
        nameDisplays[bpfilter1]->getBounds().getUnion (shift->getBounds()).translated (0, -frameRise));
    // Index 0 puts the frame behind its siblings, so it does not cover the knobs it surrounds.
    addAndMakeVisible (*filterFrame, 0);

    // Starts 10 pixels inside the shift slider's right end: 414 + 98 - 10 = 502.
    const juce::Rectangle<int> satBounds (shiftX + shiftWidth - satInsideShift, satY, satWidth, satHeight);
    makeParameterKnob (crap, satBounds, oscCaptionHeight)
        ->setTextBoxStyle (juce::Slider::TextBoxBelow, true, satWidth, satTextBoxHeight);
    // Same size as the saturation knob, moved 42 right and 2 up, to 544, 144.
    makeParameterKnob (volume1, satBounds + gainFromSat, gainCaptionHeight, juce::Slider::NoTextBox);
}

// Needs the gain knob, so buildOscillatorAndFilterKnobs() must run first: the small knobs start at
// 144 + 44 + 8 = 196.
void MainWindow::buildEnvelopeKnobs()
{
    for (int row = attack1; row <= velocity1; ++row)
        makeParameterKnob (row,
                           { envelopeX + (row - attack1) * envelopeStepX, envelopeY, envelopeWidth, envelopeHeight },
                           envelopeCaptionHeight);

    attackHelperToggle.setBounds (attackHelperBounds);
    attackHelperToggle.setClickingTogglesState (false);
    addAndMakeVisible (attackHelperToggle);
    attackHelperToggle.onClick = [this] { applyFastAttack(); };

    // Two small knobs below the gain knob, their captions to their right.
    const int y = knobs[volume1]->getBottom() + smallKnobsBelowGain;
    // The caption is made without height, then takes the knob's own height and a width of its own.
    // For Fast Env it runs from 632 + 14 = 646 to 702, ending short of the next knob at 716.
    const auto smallKnob = [this, y] (int row, int x, int captionShift, int captionWidth, const juce::String& text) {
        auto* knob = makeParameterKnob (row, { x, y, smallKnobSize, smallKnobSize }, 0, juce::Slider::NoTextBox);
        auto& caption = *nameDisplays[row];
        caption.setBounds (knob->getBounds().translated (captionShift, 0).withWidth (captionWidth));
        caption.setFont (fonts.font12);
        caption.setText (text, juce::dontSendNotification);
    };
    smallKnob (squaredenv, fastEnvX, fastEnvCaptionShift, fastEnvCaptionWidth, "Fast Env");
    smallKnob (plv, veloToneX, veloToneCaptionShift, veloToneCaptionWidth, "Velo to Tone");
}

//==============================================================================
bool MainWindow::isLearnableRow (int row)
{
    // Lists the exceptions, so a new table row is learnable unless it is added here.
    return row != pbrange && row != numvoices && row != masterpitch && row != microtuner;
}

// Call after every knob has been made, by whichever section: rows without a knob are skipped and
// get no learn menu. Each attachment is given a plain pointer to its knob, so the knob must
// outlive it.
void MainWindow::createLearnAttachments()
{
    // The old attachments go before new ones are made for the same knobs, so a second call leaves
    // no duplicates.
    learnAttachments.clear();

    for (int row = 0; row < numParameters; ++row)
        if (knobs[row] != nullptr && isLearnableRow (row))
            learnAttachments.push_back (std::make_unique<tarvelo::MidiCCLearnAttachment> (
                processor.midiCCLearnManager, apvts, parameterTable[row].id, knobs[row].get(), this));
}

void MainWindow::buildLearnControls()
{
    addAndMakeVisible (ccMapButton);
    ccMapButton.onClick = [this] { showCcMapCallOut(); };

    // Lets clicks pass through the label to whatever lies under it.
    ccStateLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (ccStateLabel);
}
