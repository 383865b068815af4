/*
 * Builds the strip in the constructor and lays it out in resized. Knobs made by makeKnob go into
 * the row arrays the editor passes in, and the three effect panels are constructed with those same
 * arrays. From the equaliser on, the layout runs left to right from one control's right edge to
 * the next, so a changed width shifts what follows. paint frames whatever bounds the equaliser
 * has, so it depends on resized. If an array is missing, the constructor and resized both stop
 * early.
 */
#include "editor/panels/MasterMixBar.h"

#include "controls/ThemeColours.h"
#include "controls/ValuePopup.h"
#include "engine/params/ParameterTable.h"

namespace
{
using namespace ParameterRow;

// Strip coordinates; the main window gives the strip 802 x 51. The captions of the sweep knobs
// are then widened by captionWidening on both sides.
const RowPlacement sweepPlaces[] = {
    { sweeprate, { 2, 8, 40, 12 }, { 6, 20, 32, 32 } },
    { sweeptrgt1, { 40, 8, 40, 12 }, { 44, 20, 32, 32 } },
    { sweeptrgt2, { 78, 8, 40, 12 }, { 82, 20, 32, 32 } },
};
// A caption 40 wide at x 2 becomes 56 wide at x -6, so neighbouring captions overlap: the first
// ends at 50, the second starts at 32.
constexpr int captionWidening = 8;

const juce::Rectangle<int> eqPanelBounds { 120, 0, 244, 51 };
constexpr int panelGap = 2;   // between the three effect panels
// With the equaliser ending at 364, the amp panel spans 366 to 460, the chorus panel 462 to 676,
// the gain 682 to 762 and the limiter switch 766 to 792, within the strip's 802.
constexpr int ampPanelWidth = 94, fxPanelWidth = 214;
constexpr int gainGap = 6;   // master gain right of the chorus panel
constexpr int gainY = 20, gainWidth = 80, gainHeight = 24, gainCaptionHeight = 12;
constexpr int limGap = 4;   // limiter switch right of the master gain
constexpr int limY = 10, limWidth = 26, limHeight = 12;
constexpr int meterGap = 14, meterExtraHeight = 4;   // meter under the limiter switch
}

MasterMixBar::MasterMixBar (ProcessorServices& processor, std::unique_ptr<tarvelo::SliderKnob>* knobs,
                            std::unique_ptr<tarvelo::NameDisplay>* nameDisplays,
                            std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments,
                            const juce::Font& captionFontToUse)
    : eqPanel (processor, knobs, nameDisplays, sliderAttachments),
      ampPanel (processor, knobs, nameDisplays, sliderAttachments),
      fxPanel (processor, knobs, nameDisplays, sliderAttachments),
      meter (processor), rows { knobs, nameDisplays, sliderAttachments }, apvts (&processor.apvts),
      captionFont (captionFontToUse)
{
    setPaintingIsUnclipped (true);
    setInterceptsMouseClicks (false, true);

    if (! rows.isComplete())
        return;

    for (auto row : { sweeprate, sweeptrgt1, sweeptrgt2 })
        makeKnob (row);
    tarvelo::setValuePopupDisplay (*rows.knob (sweeprate), true, true, valuePopupTimeoutMs);
    setRowCaptionText (rows, sweeprate, "Rate");

    // After the sweep knobs exist, so the equaliser's rule covers them from the start.
    for (auto* panel : std::initializer_list<juce::Component*> { &eqPanel, &ampPanel, &fxPanel })
        addAndMakeVisible (panel);
    eqPanel.setNameFonts (captionFont);
    eqPanel.updateEnabledStates();
    ampPanel.setNameFonts (captionFont);
    ampPanel.updateEnabledStates();
    fxPanel.setNameFonts (captionFont);
    fxPanel.updateEnabledStates();

    makeKnob (volume2);
    auto& gain = *rows.knob (volume2);
    tarvelo::setValuePopupDisplay (gain, true, true, valuePopupTimeoutMs);
    // Set after makeKnob, so it overrides whatever style that gave the knob.
    gain.setSliderStyle (juce::Slider::LinearHorizontal);
    gain.setTextValueSuffix (" dB");

    limAttachment = attachRowButton (*this, *apvts, lim, limToggle);
    addAndMakeVisible (meter);
}

// limToggle is declared after limAttachment and would be destroyed before it; the reset ends the
// attachment while its button still exists.
MasterMixBar::~MasterMixBar() { limAttachment.reset(); }

void MasterMixBar::makeKnob (int row) { makePanelKnob (*this, *apvts, rows, row, &captionFont); }

void MasterMixBar::paint (juce::Graphics& g)
{
    // One frame round the sweep knobs and the equaliser together.
    const auto eq = eqPanel.getBounds();
    g.setColour (themeColours[4]);
    g.drawRect (juce::Rectangle<float> (0.0f, (float) eq.getY(), (float) eq.getRight(), (float) eq.getHeight()), 1.0f);
}

void MasterMixBar::resized()
{
    if (! rows.isComplete())
        return;

    for (const auto& place : sweepPlaces)
    {
        // Must come before the widening, which starts from the caption's current bounds: without
        // fresh ones, each resize would add another 16 pixels.
        placeRow (rows, place);
        if (auto* caption = rows.caption (place.row))
            caption->setBounds (caption->getBounds().expanded (captionWidening, 0));
    }

    eqPanel.setBounds (eqPanelBounds);
    ampPanel.setBounds (eqPanel.getRight() + panelGap, 0, ampPanelWidth, eqPanelBounds.getHeight());
    fxPanel.setBounds (ampPanel.getRight() + panelGap, 0, fxPanelWidth, eqPanelBounds.getHeight());

    if (auto* gain = rows.knob (volume2))
    {
        gain->setBounds (fxPanel.getRight() + gainGap, gainY, gainWidth, gainHeight);
        if (auto* caption = rows.caption (volume2))
            caption->setBounds (gain->getX(), gain->getY() - gainCaptionHeight, gain->getWidth(), gainCaptionHeight);
        limToggle.setBounds (gain->getRight() + limGap, limY, limWidth, limHeight);
    }
    // The meter hangs from the switch: y is 10 + 14 = 24, height 12 + 4 = 16. Without a gain knob
    // the switch keeps its earlier bounds and the meter follows those.
    meter.setBounds (limToggle.getX(), limToggle.getY() + meterGap, limToggle.getWidth(),
                     limToggle.getHeight() + meterExtraHeight);
}
