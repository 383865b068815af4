/*
 * Sets up the effect's five knobs and two buttons and disables all but the on/off switch while the
 * effect is off. A change of "fxon" reaches the switch through its attachment, and the resulting
 * click leads to updateEnabledStates(). The sync toggle needs no handler here, as its attachment
 * alone carries its value to and from the parameter.
 */
#include "editor/panels/GUIforShine_ChorusFX.h"

#include "controls/ValuePopup.h"
#include "editor/widgets/PanelLook.h"
#include "engine/params/ParameterTable.h"

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    // Panel coordinates; the master strip gives the panel 214 x 51.
    const juce::Rectangle<int> fxSwitchBounds { 0, 0, 24, 20 };
    const juce::Rectangle<int> syncToggleBounds { 6, 36, 12, 12 };

    // The rows stand 38 pixels apart, with the knobs at x 24, 62, 100, 138 and 176. The
    // constructor and resized() both walk this table.
    const RowPlacement rowPlaces[] = {
        { delay, { 20, 8, 40, 12 }, { 24, 20, 32, 32 } }, { regen, { 58, 8, 40, 12 }, { 62, 20, 32, 32 } },
        { mod, { 96, 8, 40, 12 }, { 100, 20, 32, 32 } },  { shimmer, { 134, 8, 40, 12 }, { 138, 20, 32, 32 } },
        { mix, { 172, 8, 40, 12 }, { 176, 20, 32, 32 } },
    };
}

GUIforShine_ChorusFX::GUIforShine_ChorusFX (ProcessorServices& processorToUse, std::unique_ptr<SliderKnob>* knobs,
                                            std::unique_ptr<NameDisplay>* nameDisplays,
                                            std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments)
    : processor (&processorToUse), rows { knobs, nameDisplays, sliderAttachments }
{
    auto& tree = processor->apvts;
    for (const auto& place : rowPlaces)
        makePanelKnob (*this, tree, rows, place.row);
    // Only the delay knob gets a value popup, and it must already have been made by the loop
    // above.
    setValuePopupDisplay (*rows.knob (delay), true, true, valuePopupTimeoutMs);

    fxAttachment = attachRowButton (*this, tree, fxon, fxSwitch);
    // Runs on every change of "fxon": the attachment passes each one on as a click.
    fxSwitch.onClick = [this] { updateEnabledStates(); };
    syncAttachment = attachRowButton (*this, tree, fxsync, syncToggle);
}

GUIforShine_ChorusFX::~GUIforShine_ChorusFX()
{
    // Both attachments are declared before their buttons, so they are released by hand while the
    // buttons they listen to still exist.
    fxAttachment.reset();
    syncAttachment.reset();
}

void GUIforShine_ChorusFX::setNameFonts (const juce::Font& font)
{
    setRowCaptionFonts (rows, { delay, regen, mod, shimmer, mix }, font);
}

void GUIforShine_ChorusFX::updateEnabledStates()
{
    const auto on = isRowParameterOn (processor->apvts, fxon);
    setRowKnobsEnabled (rows, { delay, regen, mod, shimmer, mix }, on);
    // The toggle is only greyed out: fxsync keeps its value and applies again once the effect is
    // back on.
    syncToggle.setEnabled (on);
}

void GUIforShine_ChorusFX::paint (juce::Graphics& g) { paintEffectPanelBackground (g, *this); }

void GUIforShine_ChorusFX::resized()
{
    fxSwitch.setBounds (fxSwitchBounds);
    syncToggle.setBounds (syncToggleBounds);
    for (const auto& place : rowPlaces)
        placeRow (rows, place);
}
}
