/*
 * Runs the equaliser's controls and decides which of them are enabled. Each switch is tied to a
 * parameter, and its click handler works out the enabled states again from the parameter values,
 * not from the buttons. The EQ switch outranks the notch and shelf toggles: its handler applies
 * both of their rules and then sets what depends on it alone. The rules also reach the sweep knobs
 * through the shared row arrays.
 */
#include "editor/panels/GUIForPower_EQ.h"

#include "controls/ThemeColours.h"
#include "controls/ValuePopup.h"
#include "editor/widgets/PanelLook.h"
#include "engine/params/ParameterTable.h"
#include "engine/params/SharedConstants.h"

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    // Panel coordinates; the master strip gives the panel 244 x 51.
    const juce::Rectangle<int> eqSwitchBounds { 0, 0, 24, 20 };
    const juce::Rectangle<int> nfToggleBounds { 6, 36, 12, 12 };
    const juce::Rectangle<int> hsToggleBounds { 68, 36, 12, 12 };

    // Each row's two rectangles share a centre line: for nfhertz, 20 + 40 / 2 and 24 + 32 / 2 are
    // both 40.
    const RowPlacement rowPlaces[] = {
        { nfhertz, { 20, 8, 40, 12 }, { 24, 20, 32, 32 } },   { hshertz, { 82, 8, 40, 12 }, { 86, 20, 32, 32 } },
        { hsq, { 120, 8, 40, 12 }, { 124, 20, 32, 32 } },     { hphertz, { 164, 8, 40, 12 }, { 168, 20, 32, 32 } },
        { lphertz, { 202, 8, 40, 12 }, { 206, 20, 32, 32 } },
    };
}

GUIForPower_EQ::GUIForPower_EQ (ProcessorServices& processorToUse, std::unique_ptr<SliderKnob>* knobs,
                                std::unique_ptr<NameDisplay>* nameDisplays,
                                std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments)
    : processor (&processorToUse), rows { knobs, nameDisplays, sliderAttachments }
{
    auto& tree = processor->apvts;

    for (auto row : { nfhertz, hshertz, hsq, hphertz, lphertz })
        makePanelKnob (*this, tree, rows, row);

    // The knobs are dereferenced without a check, so this must come after the loop that makes
    // them.
    for (auto row : { nfhertz, hshertz, hphertz, lphertz })   // the Q knob has no value popup
        setValuePopupDisplay (*rows.knob (row), true, true, valuePopupTimeoutMs);

    // The symbols are the embedded face's response-shape glyphs.
    setRowCaptionText (rows, nfhertz, eqNotchGlyph + " NF");
    setRowCaptionText (rows, hshertz, eqHighShelfGlyph + " HS");
    setRowCaptionText (rows, lphertz, eqLowPassGlyph + " LP");
    setRowCaptionText (rows, hphertz, eqHighPassGlyph + " HP");
    setRowCaptionText (rows, hsq, "Q");

    // The handlers are assigned after the attachments, so the state an attachment gives its button
    // on creation doesn't run a rule. updateEnabledStates() brings the enabling up to date on
    // request.
    nfAttachment = attachRowButton (*this, tree, nfon, nfToggle);
    hsAttachment = attachRowButton (*this, tree, hson, hsToggle);
    eqAttachment = attachRowButton (*this, tree, eqon, eqSwitch);

    // A button attachment turns every change of its parameter into a click, so these also run
    // after a preset load, automation, a controller or an undo.
    nfToggle.onClick = [this] { applyNotchRule(); };
    hsToggle.onClick = [this] { applyShelfRule(); };
    eqSwitch.onClick = [this] { updateEnabledStates(); };
}

GUIForPower_EQ::~GUIForPower_EQ()
{
    // The attachments are declared before the buttons and would by default outlive them; resetting
    // them here lets them detach while the buttons still exist.
    nfAttachment.reset();
    hsAttachment.reset();
    eqAttachment.reset();
}

void GUIForPower_EQ::setNameFonts (const juce::Font& font)
{
    setRowCaptionFonts (rows, { eqon, nfhertz, nfon, hshertz, hsq, hson, hphertz, lphertz }, font);
}

void GUIForPower_EQ::applyNotchRule()
{
    auto& tree = processor->apvts;
    // Both parameters must be on: with nfon on and eqon off, the notch knob and its sweep knob are
    // disabled.
    setRowKnobsEnabled (rows, { nfhertz, sweeptrgt1 }, isRowParameterOn (tree, nfon) && isRowParameterOn (tree, eqon));
}

void GUIForPower_EQ::applyShelfRule()
{
    auto& tree = processor->apvts;
    setRowKnobsEnabled (rows, { hshertz, hsq, sweeptrgt2 },
                        isRowParameterOn (tree, hson) && isRowParameterOn (tree, eqon));
}

void GUIForPower_EQ::updateEnabledStates()
{
    const auto eqOn = isRowParameterOn (processor->apvts, eqon);
    applyNotchRule();
    applyShelfRule();
    setRowKnobsEnabled (rows, { hphertz, lphertz, sweeprate }, eqOn);
    // Only the toggles' enabled state changes, not nfon or hson. When the equaliser comes back on,
    // the notch and shelf therefore return as they were set.
    nfToggle.setEnabled (eqOn);
    hsToggle.setEnabled (eqOn);
}

void GUIForPower_EQ::paint (juce::Graphics& g)
{
    // The dividers below set no colour of their own and use the one this call leaves in g. With
    // the knobs' right edges at 56 and 156, they stand at x 61 and 161.
    paintEffectPanelBackground (g, *this);

    // Dividers after the notch and after the shelf, in theme colour 4.
    for (auto row : { nfhertz, hsq })
        if (auto* knob = rows.knob (row))
            g.fillRect (knob->getRight() + 5, 0, 1, getHeight());
}

void GUIForPower_EQ::resized()
{
    eqSwitch.setBounds (eqSwitchBounds);
    nfToggle.setBounds (nfToggleBounds);
    hsToggle.setBounds (hsToggleBounds);
    for (const auto& place : rowPlaces)
        placeRow (rows, place);
}
}
