// The row of small controls along the top of the oscillator, noise and filter sections: the warp
// controls, beating, the noise group with its position menu, the sub-oscillator group and the
// two envelope-amount sliders.
#include "editor/window/MainWindow.h"

#include "controls/CustomHorizontalSlider.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderAHD.h"
#include "controls/SliderBlend2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "editor/help/HelpWidget.h"
#include "editor/ProcessorServices.h"
#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/SharedConstants.h"

namespace
{
using namespace ParameterRow;

// The help button and the first two warp rectangles below spell out 88 themselves, so moving the
// row means changing them along with rowY.
constexpr int rowY = 88, blendHeight = 32;
const juce::Rectangle<int> helpWidget2Bounds { 6, 88, 12, 12 };
const juce::Rectangle<int> warpBeginBounds { 18, 88, 60, 32 };
const juce::Rectangle<int> warpTimeBounds { 80, 88, 60, 32 };
constexpr int beatingWidth = 60;

// The rest of the noise group hangs from this rectangle: the toggle takes its place from the
// knob's caption, and the envelope and high-pass slider take theirs from the toggle.
const juce::Rectangle<int> noiseVolumeBounds { 410, 89, 25, 25 };
constexpr int smallCaptionHeight = 12, smallCaptionMargin = 6;
constexpr int noiseToggleInset = 2;
constexpr int noiseEnvelopeGap = 2, noiseEnvelopeWidth = 62, noiseEnvelopeHeight = 48;
constexpr int noiseHighPassHeight = 10;

// Sub and dry are offset from the gain knob's left edge. They start 21 + 16 = 37 pixels apart and
// are 33 wide, which leaves a gap of 4 whatever the gain knob's position.
constexpr int subKnobSize = 33, subFromGain = -16, dryFromGain = 21;
constexpr int subToggleSize = 12, subToggleLeftOfSub = 14, subToggleAboveSubBottom = 32, subOctaveBelowStrain = 14;

const juce::Rectangle<int> harmonicsBounds { 624, 76, 82, 42 };
const juce::Rectangle<int> filterEnvBounds { 710, 76, 82, 42 };

constexpr int noiseHighPassPopupMs = 2000;
constexpr int noisePositionMenuWidth = 100;
// The values double as menu item IDs. They start at 1 because JUCE reports 0 for a menu closed
// without a choice.
enum NoisePosition
{
    beforeFilters = 1,
    afterFilters = 2
};
}

// Builds the row from left to right, taking many positions from knobs that are already placed. If
// one of the three knobs tested first is absent, nothing is made, and beatingSlider and
// harmonicsSlider aren't created here; applyOscillatorChoice tests both for null.
void MainWindow::createTopSliders()
{
    if (knobs[hr1] == nullptr || knobs[qt1] == nullptr || knobs[volume1] == nullptr)
        return;

    auto rows = rowArrays();
    const auto& pitchKnob = *knobs[qt1];
    const auto& gainKnob = *knobs[volume1];

    // A knob without a text box whose caption sits just above it, a little wider.
    const auto makeSmallKnob = [this] (int row, const juce::String& text, juce::Rectangle<int> bounds) {
        // This has to come first, as the row's caption in nameDisplays is used right after it.
        auto* knob = makeParameterKnob (row, bounds, smallCaptionHeight, juce::Slider::NoTextBox);
        auto& caption = *nameDisplays[row];
        // For a knob at x 410, y 89 and 25 wide, the caption lands at x 404, y 77, and is 37 wide
        // and 12 high.
        caption.setBounds (knob->getX() - smallCaptionMargin, knob->getY() - smallCaptionHeight,
                           juce::jmax (0, knob->getWidth() + 2 * smallCaptionMargin), smallCaptionHeight);
        caption.setFont (fonts.font12);
        caption.setText (text, juce::dontSendNotification);
        return knob;
    };
    const auto placeCaptioned = [this] (juce::Component& c, juce::Rectangle<int> bounds) {
        c.setBounds (bounds);
        // JUCE calls resized from setBounds only when the size changes; the direct call lays out
        // the inner parts in either case.
        c.resized();
        addAndMakeVisible (c);
    };

    // Warp
    helpWidget2->setBounds (helpWidget2Bounds);
    addAndMakeVisible (*helpWidget2);

    placeCaptioned (*warpBeginBlend, warpBeginBounds);
    // The inner slider carries the parameter's ID itself. The sliders created in this method get
    // none here, and applyTooltips gives them their text by row number instead.
    warpBeginBlend->slider.setComponentID (parameterTable[wr2].id);
    attachRowSlider (apvts, rows, wr2, warpBeginBlend->slider);

    warpTimeSlider = std::make_unique<tarvelo::CustomHorizontalSlider> (juce::String());
    addAndMakeVisible (*warpTimeSlider);
    attachRowSlider (apvts, rows, wr3, warpTimeSlider->slider);
    // This adds the slider a second time, which does nothing in JUCE for a component that is
    // already a child of the same parent.
    placeCaptioned (*warpTimeSlider, warpTimeBounds);

    // The width runs from the pitch knob's left edge to the right edge of the hr1 knob, so the
    // control spans both wherever they stand.
    placeCaptioned (*warpMixBlend, { pitchKnob.getX(), rowY, knobs[hr1]->getRight() - pitchKnob.getX(), blendHeight });
    warpMixBlend->slider.setComponentID (parameterTable[wr1].id);
    attachRowSlider (apvts, rows, wr1, warpMixBlend->slider);

    beatingSlider = std::make_unique<tarvelo::CustomHorizontalSlider> ("Beating");
    addAndMakeVisible (*beatingSlider);
    attachRowSlider (apvts, rows, oscfix, beatingSlider->slider);
    // Centred on the pl1 knob: a centre at 300 gives x 300 - 30 = 270. The DWPM layout insets that
    // knob equally on both sides, so its centre stays put.
    placeCaptioned (*beatingSlider,
                    { knobs[pl1]->getBounds().getCentreX() - beatingWidth / 2, rowY, beatingWidth, blendHeight });
    tarvelo::setValuePopupDisplay (beatingSlider->slider, true, true, valuePopupTimeoutMs);

    // Noise: its volume knob under the on/off toggle (which takes the knob's caption's place), the
    // envelope shape beside it, the high-pass slider below.
    auto* noiseVolume = makeSmallKnob (sv1, "Noise", noiseVolumeBounds);
    auto& noiseCaption = *nameDisplays[sv1];
    // The caption is hidden but its bounds are still needed, since the toggle is laid over them, 2
    // pixels in from each side.
    noiseCaption.setVisible (false);

    noiseToggle.setBounds (noiseCaption.getX() + noiseToggleInset, noiseCaption.getY(),
                           juce::jmax (0, noiseCaption.getWidth() - 2 * noiseToggleInset), noiseCaption.getHeight());
    // One button serves two parameters: its on/off state is ss1, through this attachment, while
    // its text shows s21, through the async one set up below.
    buttonAttachments[noiseSlot] = attachRowButton (*this, apvts, ss1, noiseToggle);

    // Above 0.5 means after the filters. The flag kept here is what the position menu later reads
    // to tick the current entry.
    noiseToggle.onAsyncValue = [this] (float position) {
        noiseAfterFilters = position > 0.5f;
        noiseToggle.setButtonText (noiseAfterFilters ? noiseAfterText : noiseBeforeText);
    };
    noiseToggle.setupAsync (*apvts.getParameter (parameterTable[s21].id), &processor.undoManager);

    onNoisePositionChosen = [this] (int choice) {
        // Drops a result of 0 from a dismissed menu, and a choice made without an attachment.
        if (noiseToggle.asyncAttachment == nullptr || (choice != beforeFilters && choice != afterFilters))
            return;
        // Sends 1 or 0, either side of the 0.5 threshold in onAsyncValue. The flag and the button
        // text are left to that callback and aren't touched here.
        noiseToggle.asyncAttachment->setValueAsCompleteGesture (choice == afterFilters ? 1.0f : 0.0f);
    };
    noiseToggle.onRightClick = [this] { showNoisePositionMenu(); };

    noiseEnvelope->setBounds (noiseToggle.getRight() + noiseEnvelopeGap, noiseToggle.getY(), noiseEnvelopeWidth,
                              noiseEnvelopeHeight);
    addAndMakeVisible (*noiseEnvelope);
    noiseEnvelope->slider.setComponentID (parameterTable[se1].id);
    attachRowSlider (apvts, rows, se1, noiseEnvelope->slider);

    noiseHighPassSlider->setBounds (noiseToggle.getX(), noiseVolume->getBottom(), noiseToggle.getWidth(),
                                    noiseHighPassHeight);
    noiseHighPassSlider->setTextValueSuffix ("   hz");
    tarvelo::setValuePopupDisplay (*noiseHighPassSlider, true, true, noiseHighPassPopupMs);
    addAndMakeVisible (*noiseHighPassSlider);
    noiseHighPassSlider->setLookAndFeel (lookAndFeel.get());
    attachRowSlider (apvts, rows, sf1, *noiseHighPassSlider);

    noiseHighPassSlider->onValueChange = [this] { setMouseCursor (juce::MouseCursor::CrosshairCursor); };
    // Volume, high-pass and envelope are shown or hidden together; the toggle itself stays, so
    // that the noise can be switched on again.
    const auto showNoiseControls = [this] (bool on) {
        for (auto* c : { (juce::Component*) knobs[sv1].get(), (juce::Component*) noiseHighPassSlider.get(),
                         (juce::Component*) noiseEnvelope.get() })
            c->setVisible (on);
    };
    // The helper is captured by copy because it is a local that is gone once this method returns.
    // JUCE also calls onStateChange on hover and press, where setting the same visibility again
    // changes nothing.
    noiseToggle.onStateChange = [this, showNoiseControls] { showNoiseControls (noiseToggle.getToggleState()); };
    // Sets the first visibility from the stored value; without it the three controls would wait
    // for the button's next state change.
    showNoiseControls (apvts.getRawParameterValue (parameterTable[ss1].id)->load() > 0.0f);

    // Sub-oscillator
    auto* sub = makeSmallKnob (submix, "Sub", { gainKnob.getX() + subFromGain, rowY, subKnobSize, subKnobSize });
    makeSmallKnob (drymix, "Dry", { gainKnob.getX() + dryFromGain, rowY, subKnobSize, subKnobSize });

    // The toggle is 12 wide and starts 14 left of the sub knob, leaving a gap of 2. With the
    // 33-pixel knob at y 88 its top is 88 + 33 - 32 = 89, and the octave toggle follows at 103.
    subStrainToggle.setBounds (sub->getX() - subToggleLeftOfSub, sub->getBottom() - subToggleAboveSubBottom,
                               subToggleSize, subToggleSize);
    buttonAttachments[subStrainSlot] = attachRowButton (*this, apvts, substrain, subStrainToggle);
    subOctaveToggle.setBounds (subStrainToggle.getBounds().translated (0, subOctaveBelowStrain));
    buttonAttachments[subOctaveSlot] = attachRowButton (*this, apvts, sub8a, subOctaveToggle);

    // Envelope amounts
    harmonicsSlider = std::make_unique<tarvelo::CustomHorizontalSlider> (hookCGlyph + "Width\n"
                                                                         + microColonSectionText);
    // The caption starts with the AMFM wording; applyOscillatorChoice swaps "Width" for "Timbre"
    // when the DWPM layout is applied.
    addAndMakeVisible (*harmonicsSlider);
    attachRowSlider (apvts, rows, env2harmonics, harmonicsSlider->slider);
    placeCaptioned (*harmonicsSlider, harmonicsBounds);

    filterEnvSlider = std::make_unique<tarvelo::CustomHorizontalSlider> (hookCGlyph + "Filter \n"
                                                                         + microColonSectionText);
    addAndMakeVisible (*filterEnvSlider);
    attachRowSlider (apvts, rows, envfilter1, filterEnvSlider->slider);
    placeCaptioned (*filterEnvSlider, filterEnvBounds);

    for (auto* amount : { harmonicsSlider.get(), filterEnvSlider.get() })
        tarvelo::setValuePopupDisplay (amount->slider, true, true, valuePopupTimeoutMs);
}

// Returns as soon as the menu is open. The chosen ID arrives later in onNoisePositionChosen, which
// createTopSliders must have set.
void MainWindow::showNoisePositionMenu()
{
    juce::PopupMenu menu;
    menu.addItem (beforeFilters, noiseBeforeText + "   before the filters", true, ! noiseAfterFilters);
    menu.addItem (afterFilters, noiseAfterText + "   after the filters (default)", true, noiseAfterFilters);

    // The window is the menu's parent, so the menu is drawn inside it. The deletion check
    // dismisses the menu if the window goes away while it is open.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withMousePosition()
                            .withMinimumWidth (noisePositionMenuWidth)
                            .withParentComponent (this)
                            .withInitiallySelectedItem (noiseAfterFilters ? afterFilters : beforeFilters)
                            .withDeletionCheck (*this),
                        safeMenuCallback (onNoisePositionChosen));
}
