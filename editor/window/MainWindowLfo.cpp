// The LFO section: its destination, slope, rate and wave knobs with the sync toggles, the five
// destination lamps, the swap-target toggle, and the drawn routing from the wave knob up to
// each destination.
#include "editor/window/MainWindow.h"

#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderKnob.h"
#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/SharedConstants.h"

namespace
{
using namespace ParameterRow;

// Destinations, in lamp order (lfoLampRows); each knob's x derives from the section above it.
constexpr int destinationY = 236, destinationSize = 38, destinationCaptionHeight = 14;
// Added to or taken from the knobs above. From the positions built there, tuning lands at 140 + 3
// = 143, quantize at 283 - 32 = 251 and mix at 364 - 19 = 345.
constexpr int tuningRightOfSus = 3, quantizeLeftOfWidth = 32, mixLeftOfPulseCentre = 19, shiftLeftOfPeakCentre = 34,
              gainLeftOfGainCentre = 19;

const juce::Rectangle<int> mixLabelBounds { 382, 242, 52, 14 };
const juce::Rectangle<int> slopeKnobBounds { 629, 236, 44, 38 };
constexpr int slopeCaptionHeight = 12, slopeCaptionGrowth = 24;
const juce::Rectangle<int> rateKnobBounds { 681, 236, 48, 56 };
const juce::Rectangle<int> waveKnobBounds { 747, 236, 48, 56 };
constexpr int rateCaptionHeight = 14;
const juce::Rectangle<int> lfoSyncBounds { 670, 278, 14, 14 };
const juce::Rectangle<int> lfoRateDivBounds { 726, 278, 14, 14 };
const juce::Rectangle<int> swapTargetBounds { 302, 240, 31, 14 };

// Lamps: right of their knob, level with the wave knob's centre.
constexpr int lampRightOfKnob = 11, lampAboveCentre = 4, lampSize = 8;

// Routing: a bus at the wave knob's centre height, arrows up to the knobs, captions above the bus.
constexpr juce::uint32 routingDark = 0x32ffffff, routingLight = 0xaa161616;
constexpr int busLeftOfFirstKnobEdge = 19, busRightOfWaveCentre = 8;
// Each arrow leans left on its way up: for a knob edge at 181 it starts at x 185 on the bus and
// ends at 176, 46 pixels higher.
constexpr float arrowFootRightOfEdge = 4.0f, arrowTipLeftOfEdge = 5.0f, arrowRise = 46.0f;
constexpr float arrowThickness = 1.0f, arrowHeadWidth = 4.0f, arrowHeadLength = 4.0f;
constexpr int swapAreaLeftOfEdge = 10, swapAreaWidth = 20;
constexpr int captionAboveBus = 10, shiftCaptionLeftOfLamp = 5;
}

// Run after the oscillator and filter knobs exist, since the destinations take their x from them.
// The recorded edges and wave centre are what paintLfoRouting() draws from.
void MainWindow::buildLfoSection()
{
    const auto destination = [this] (int row, int x) {
        makeParameterKnob (row, { x, destinationY, destinationSize, destinationSize }, destinationCaptionHeight);
    };
    destination (lfoend, knobs[pe1]->getX() + tuningRightOfSus);
    destination (lfoquantize, knobs[hr1]->getX() - quantizeLeftOfWidth);
    destination (lfomix, knobs[pl1]->getBounds().getCentreX() - mixLeftOfPulseCentre);
    destination (lfoshift, knobs[fffilter1]->getBounds().getCentreX() - shiftLeftOfPeakCentre);
    destination (lfovolume, knobs[volume1]->getBounds().getCentreX() - gainLeftOfGainCentre);

    mixLabel.setFont (fonts.font14);
    mixLabel.setBounds (mixLabelBounds);
    mixLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (mixLabel);

    makeParameterKnob (lfoslewrate, slopeKnobBounds, slopeCaptionHeight, juce::Slider::NoTextBox);
    auto& slopeCaption = *nameDisplays[lfoslewrate];
    // Grows the caption by 24 on both sides without moving its centre: from 44 wide at x 629 to 92
    // wide at x 605.
    slopeCaption.setBounds (slopeCaption.getBounds().expanded (slopeCaptionGrowth, 0));

    makeParameterKnob (lforate, rateKnobBounds, rateCaptionHeight);

    lfoSyncToggle.setBounds (lfoSyncBounds);
    // The attachment is kept in its slot because the link between button and parameter lasts only
    // as long as the attachment does.
    buttonAttachments[lfoSyncSlot] = attachRowButton (*this, apvts, lfosync, lfoSyncToggle);
    lfoRateDivToggle.setBounds (lfoRateDivBounds);
    buttonAttachments[lfoRateDivSlot] = attachRowButton (*this, apvts, lforatediv, lfoRateDivToggle);
    // Read from the parameter itself, so the flag starts out right when a saved state is already
    // loaded.
    lfoSynced = isRowParameterOn (apvts, lfosync);

    auto* wave = makeParameterKnob (lfowave, waveKnobBounds, rateCaptionHeight);
    wave->onValueChange = [this] { updateLfoControls(); };
    // The knob received its value before the handler was set, so this first update has to be
    // called by hand.
    updateLfoControls();

    // Taken once from the finished knobs; moving a destination knob later does not move its lamp
    // or arrow.
    for (int i = 0; i < numLfoLamps; ++i)
        lampRightEdges[i] = knobs[lfoLampRows[i]]->getRight();
    lfoWaveCentre = wave->getBounds().getCentre();

    for (int i = 0; i < numLfoLamps; ++i)
    {
        // With the wave knob's centre at y 264, a lamp covers 260 to 268, so the bus runs through
        // its middle.
        lfoLamps[i].setBounds (lampRightEdges[i] + lampRightOfKnob, lfoWaveCentre.y - lampAboveCentre, lampSize,
                               lampSize);
        addAndMakeVisible (lfoLamps[i]);
    }
}

void MainWindow::buildSwapTarget()
{
    swapTargetToggle.setBounds (swapTargetBounds);
    swapTargetToggle.setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttonAttachments[swapTargetSlot] = attachRowButton (*this, apvts, lfo2quantize, swapTargetToggle);
    // A button reports hovering and pressing as state changes too, so the rule must bear being run
    // again when nothing was toggled.
    swapTargetToggle.onStateChange = [this] { applySwapTargetRule(); };
    applySwapTargetRule();   // the attachment has set the toggle already
}

void MainWindow::colourSwapTargetButton()
{
    if (lookAndFeel == nullptr)
        return;
    // Either state looks switched on: the caption and the arrow tell which target it is.
    swapTargetToggle.setColour (juce::TextButton::buttonColourId,
                                lookAndFeel->findColour (juce::TextButton::buttonOnColourId));
    swapTargetToggle.setColour (juce::TextButton::textColourOffId,
                                lookAndFeel->findColour (juce::TextButton::textColourOnId));
}

// Besides drawing, it records swapArrowArea, which therefore has its value only after the first
// paint.
void MainWindow::paintLfoRouting (juce::Graphics& g)
{
    if (lfoLamps[0].getParentComponent() != this)
        return;   // the section is not built

    const auto p = lfoWaveCentre;
    const auto* e = lampRightEdges;
    const auto y = (float) p.y;

    g.setFont (fonts.font14);
    g.setColour (juce::Colour (darkTheme ? routingDark : routingLight));

    const int busLeft = e[0] - busLeftOfFirstKnobEdge, busRight = p.x + busRightOfWaveCentre;
    // Nothing is drawn when the ends meet or cross. With a first edge of 181 and a wave centre of
    // 771, the bus runs from 162 to 779.
    if (busRight > busLeft)
        g.fillRect (busLeft, p.y, busRight - busLeft, 1);

    for (int i = 0; i < numLfoLamps; ++i)
    {
        const auto edge = (float) e[i];
        auto tipX = edge - arrowTipLeftOfEdge;
        if (i == 1)
        {
            // The box round the swap arrow: 20 wide, centred on the second knob's edge, reaching
            // from the bus up to the arrow tips. It has to stay large enough for the tip positions
            // that swapArrowOffset gives.
            swapArrowArea = juce::Rectangle<float> ((float) (e[1] - swapAreaLeftOfEdge), y - arrowRise,
                                                    (float) swapAreaWidth, arrowRise);
            // This arrow's foot stays put and only its tip moves, so it can point to either of two
            // targets.
            tipX = edge + swapArrowOffset;
        }
        juce::Path arrow;
        arrow.addArrow ({ edge + arrowFootRightOfEdge, y, tipX, y - arrowRise }, arrowThickness, arrowHeadWidth,
                        arrowHeadLength);
        g.fillPath (arrow);
    }

    // Without a look and feel the captions keep the routing colour set above.
    if (lookAndFeel != nullptr)
        g.setColour (lookAndFeel->currentScheme.getColour (4));
    // Ten pixels above the bus, so 254 for a centre at 264. The remaining two destinations are
    // named by controls, the swap toggle and mixLabel, and get no drawn text.
    const int baseline = p.y - captionAboveBus;
    g.drawSingleLineText ("Tuning", lfoLamps[0].getX(), baseline, juce::Justification::left);
    g.drawSingleLineText ("Gain", lfoLamps[3].getX(), baseline, juce::Justification::left);
    g.drawSingleLineText ("Shift", lfoLamps[4].getX() - shiftCaptionLeftOfLamp, baseline, juce::Justification::left);
}
