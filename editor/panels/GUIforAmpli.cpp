/*
 * Connects the amp switch to its two knobs and draws the panel around them. The attachment keeps
 * the switch and the "ampli" parameter in step, and the switch's click handler enables or disables
 * both knobs from the parameter's value. The knobs sit in the shared row arrays, while the switch
 * belongs to the panel.
 */
#include "editor/panels/GUIforAmpli.h"

#include "controls/ThemeColours.h"
#include "editor/widgets/PanelLook.h"
#include "engine/params/ParameterTable.h"

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    // Panel coordinates; the master strip gives the panel 94 x 51.
    const juce::Rectangle<int> ampSwitchBounds { 0, 0, 24, 20 };
    const RowPlacement rowPlaces[] = {
        { ampliWet, { 8, 8, 40, 12 }, { 12, 20, 32, 32 } },   // "Mix"
        { ampliPunch, { 46, 8, 40, 12 }, { 50, 20, 32, 32 } },   // "Phase"
    };

    constexpr int markHeight = 8;   // the "-" and "+" under the phase knob
}

GUIforAmpli::GUIforAmpli (ProcessorServices& processorToUse, std::unique_ptr<SliderKnob>* knobs,
                          std::unique_ptr<NameDisplay>* nameDisplays,
                          std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments)
    : processor (&processorToUse), rows { knobs, nameDisplays, sliderAttachments }
{
    auto& tree = processor->apvts;
    makePanelKnob (*this, tree, rows, ampliPunch);
    makePanelKnob (*this, tree, rows, ampliWet);
    setRowCaptionText (rows, ampliWet, "Mix");
    setRowCaptionText (rows, ampliPunch, "Phase");

    // The attachment comes before the handler, so the switch's initial state enables or disables
    // nothing; updateEnabledStates() is public and can be called for that.
    ampAttachment = attachRowButton (*this, tree, ampli, ampSwitch);
    // Runs on every change of "ampli": the attachment passes each one on as a click.
    ampSwitch.onClick = [this] { updateEnabledStates(); };
}

// ampAttachment is declared before ampSwitch and would by default be destroyed after it, so it is
// released while the switch is still there to detach from.
GUIforAmpli::~GUIforAmpli() { ampAttachment.reset(); }

void GUIforAmpli::setNameFonts (const juce::Font& font) { setRowCaptionFonts (rows, { ampliPunch, ampliWet }, font); }

void GUIforAmpli::updateEnabledStates()
{
    setRowKnobsEnabled (rows, { ampliPunch, ampliWet }, isRowParameterOn (processor->apvts, ampli));
}

void GUIforAmpli::paint (juce::Graphics& g)
{
    paintEffectPanelBackground (g, *this);

    // Without a phase knob there is nothing to mark, and the background is all that gets painted.
    if (auto* knob = rows.knob (ampliPunch))
    {
        auto marks = knob->getBounds();
        // The knob at 50, 20, 32, 32 gives the strip 50, 44, 32, 8, with "-" at its left end and
        // "+" at its right. The minimum keeps the strip inside a knob lower than 8 pixels.
        marks = marks.removeFromBottom (juce::jmin (marks.getHeight(), markHeight));
        // Readable on both the panel's edge and its middle shade.
        g.setColour (readableOn (readableOn (themeColours[1].contrasting (0.5f), themeColours[1]), themeColours[2]));
        g.drawText ("-", marks, juce::Justification::bottomLeft, true);
        g.drawText ("+", marks, juce::Justification::bottomRight, true);
    }
}

void GUIforAmpli::resized()
{
    ampSwitch.setBounds (ampSwitchBounds);
    for (const auto& place : rowPlaces)
        placeRow (rows, place);
}
}
