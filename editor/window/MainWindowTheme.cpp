// The main window's dark and light themes, and the tooltips of its controls.
#include "editor/window/MainWindow.h"

#include "controls/CustomHorizontalSlider.h"
#include "controls/LookAndFeel_PanelBtns.h"
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "controls/ThemeColours.h"
#include "editor/help/HelpWidget.h"
#include "editor/help/TooltipTexts.h"
#include "editor/views/FlowView.h"
#include "presets/ui/PresetsToolbar.h"

namespace
{
// Knob colours that stay the same in both themes, and the ones of the dark theme.
constexpr juce::uint32 knobBackgroundDark = 0xff242432, knobRotaryFill = 0xff464498;
constexpr int shadedKnobRows[] = { 15, 21, 24, 27, 28 };   // scheme colour 1 at 5/7
constexpr float shadedKnobFactor = 0.71428573f;
struct KnobColour
{
    int row;
    juce::uint32 colour;
};
constexpr KnobColour fixedKnobColours[] = { { 3, 0xff008433 }, { 4, 0xffc48616 }, { 7, 0xff3300bb } };
// The tempo's field: a light tint on the light theme too (a dark one left its black text unread).
constexpr juce::uint32 bpmBackgroundDark = 0x25aaaaaa, bpmBackgroundLight = 0x30ffffff;
// The header bar's product name (bold, large) and version line, as the bar has them, made
// readable on the window's body behind the bar.
constexpr juce::uint32 productNameColour = 0xff864343, versionColour = 0xff808080;

juce::Colour colourOf (const juce::LookAndFeel& lf, int id)
{
    return lf.isColourSpecified (id) ? lf.findColour (id) : juce::Colour (0xff000000);
}
}

void MainWindow::applyColourTheme()
{
    if (lookAndFeel == nullptr || centredButtonsLookAndFeel == nullptr || panelButtonsLookAndFeel == nullptr)
        return;

    // The one theme flag: every look-and-feel of the window carries it, so a panel reads the same
    // theme whichever of them it finds (tarvelo::isDarkTheme).
    for (tarvelo::MolvexLookAndFeel_V1* lf : { (tarvelo::MolvexLookAndFeel_V1*) lookAndFeel.get(),
                                               (tarvelo::MolvexLookAndFeel_V1*) centredButtonsLookAndFeel.get(),
                                               (tarvelo::MolvexLookAndFeel_V1*) panelButtonsLookAndFeel.get() })
        lf->darkTheme = darkTheme;
    // The panel buttons and the centred-text buttons (toolbar, browser, save dialog, generator
    // button) take the theme too: kept dark, their light texts vanished on the light theme.
    const auto scheme = darkTheme ? tarvelo::MolvexLookAndFeel_V1::makeDarkScheme()
                                  : tarvelo::MolvexLookAndFeel_V1::makeLightScheme();
    lookAndFeel->setThemeScheme (scheme);
    centredButtonsLookAndFeel->setThemeScheme (scheme);
    panelButtonsLookAndFeel->setThemeScheme (scheme);

    headerBar.setBarImage (tarvelo::loadBarLogo (darkTheme), headerTypeface);
    // (Measured against the body at the bar's foot, the darker end on the light theme, with a
    // little to spare for the lighter top on the dark one.)
    constexpr double spare = 0.2;
    const auto behindBar = bodyColourAt (darkTheme, (float) headerBar.getBottom());
    headerBar.textColour = readableOn (juce::Colour (productNameColour), behindBar, largeTextContrastFloor + spare);
    headerBar.versionColour = readableOn (juce::Colour (versionColour), behindBar, textContrastFloor + spare);
    headerBar.repaint();

    bpmLabel.setColour (juce::Label::backgroundColourId,
                        juce::Colour (darkTheme ? bpmBackgroundDark : bpmBackgroundLight));

    // (setLookAndFeel leaves a component that has it already alone.)
    auto* main = lookAndFeel.get();
    for (auto* child : getChildren())
        child->setLookAndFeel (main);

    for (int row = 0; row < numParameters; ++row)
    {
        if (auto& knob = knobs[row])
        {
            knob->setColour (juce::Slider::backgroundColourId,
                             darkTheme ? juce::Colour (knobBackgroundDark)
                                       : colourOf (*main, juce::Slider::backgroundColourId));
            knob->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (knobRotaryFill));

            for (int shaded : shadedKnobRows)
                if (row == shaded)
                    knob->setColour (juce::Slider::backgroundColourId,
                                     scaledRgb (main->currentScheme.getColour (1), shadedKnobFactor));

            for (const auto& fixed : fixedKnobColours)
                if (row == fixed.row)
                    knob->setColour (juce::Slider::backgroundColourId, juce::Colour (fixed.colour));
        }

        if (auto& caption = nameDisplays[row])
            caption->setColour (juce::Label::textColourId, colourOf (*main, juce::Label::textColourId));
    }

    for (auto* toggle : { &arpEditToggle, &keyTiltToggle, &microtunerEditToggle })
        toggle->setLookAndFeel (panelButtonsLookAndFeel.get());
    // The swap target's "on" look comes from the scheme now in force.
    colourSwapTargetButton();

    presetToolbar->setPanelsLookAndFeel (centredButtonsLookAndFeel.get());
    generatorButton.setLookAndFeel (centredButtonsLookAndFeel.get());

    // Controls copy some colours when they are made (slider text boxes, the generator panel's
    // own look-and-feel): every one of them hears of the new theme, and repaints.
    sendLookAndFeelChange();

    // The filter mode's value in the 12-pixel font: after the change above, which gives every
    // slider a new text box in the look-and-feel's own font.
    if (auto& mode = knobs[ParameterRow::bpfilter1])
        for (auto* child : mode->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                label->setFont (fonts.font12);
}

void MainWindow::applyTooltips()
{
    applyParameterTooltips (*this);

    // Controls that carry no parameter ID themselves: their inner slider gets the row's text.
    const std::pair<juce::Component*, int> rowTips[] = {
        { beatingSlider.get(), ParameterRow::oscfix },          { warpTimeSlider.get(), ParameterRow::wr3 },
        { harmonicsSlider.get(), ParameterRow::env2harmonics }, { filterEnvSlider.get(), ParameterRow::envfilter1 },
        { noiseHighPassSlider.get(), ParameterRow::sf1 },       { masterPitchSlider.get(), ParameterRow::masterpitch },
    };
    for (const auto& [component, row] : rowTips)
        if (component != nullptr)
            setParameterTooltip (*component, row);

    const std::pair<juce::Component*, int> extras[] = {
        { helpWidget1.get(), oscChoiceDwpm ? ExtraTooltip::dwpmHelp : ExtraTooltip::amfmHelp },
        { helpWidget2.get(), ExtraTooltip::warpStartHelp },
        { &attackHelperToggle, ExtraTooltip::attackHelper },
        { &arpEditToggle, ExtraTooltip::arpEditToggle },
        { &syncLabel, ExtraTooltip::hostSyncState },
        { &bpmLabel, ExtraTooltip::internalBpm },
        { &microtunerEditToggle, ExtraTooltip::microtunerEditToggle },
        { &ccMapButton, ExtraTooltip::ccMapButton },
        { flowView.get(), ExtraTooltip::flowView },
        { &generatorButton, ExtraTooltip::generatorButton },
        { &helpButton, ExtraTooltip::helpButton },
        { &keyTiltToggle, ExtraTooltip::keyTiltToggle },
        { &xyViewToggle, ExtraTooltip::xyViewToggle },
        { &xTargetButton, ExtraTooltip::xTargetButton },   // empty: no tip
        { &yTargetButton, ExtraTooltip::yTargetButton },   // empty: no tip
    };
    for (const auto& [component, text] : extras)
        setExtraTooltip (*component, text);
}
