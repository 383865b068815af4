/*
 * Sets up three vibrato knobs in the shared row arrays and paints the themed background behind
 * them. One placement table drives both their creation and their layout, so a row added there gets
 * both. The theme is looked up afresh at each paint.
 */
#include "editor/panels/GUIForVibrato.h"

#include "controls/ThemeColours.h"
#include "controls/ValuePopup.h"
#include "editor/widgets/PanelLook.h"
#include "engine/params/ParameterTable.h"

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    // Panel coordinates; the main window gives the panel 134 x 56.
    const RowPlacement rowPlaces[] = {
        { vibdepth, { -3, 5, 54, 12 }, { 5, 17, 38, 38 } },
        { vibrate, { 40, 5, 54, 12 }, { 48, 17, 38, 38 } },
        { vibatck, { 83, 5, 54, 12 }, { 91, 17, 38, 38 } },
    };

    constexpr float darkShade = 0.4f;   // the dark theme's background: colour 2 divided by 1.4
}

GUIForVibrato::GUIForVibrato (ProcessorServices& processorToUse, std::unique_ptr<SliderKnob>* knobs,
                              std::unique_ptr<NameDisplay>* nameDisplays,
                              std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments)
    : processor (&processorToUse), rows { knobs, nameDisplays, sliderAttachments }
{
    for (const auto& place : rowPlaces)
        makePanelKnob (*this, processor->apvts, rows, place.row);

    setRowCaptionText (rows, vibdepth, "Vibrato");
    setRowCaptionText (rows, vibrate, "Rate");
    setRowCaptionText (rows, vibatck, "A ms");

    // Needs the knobs from the loop above, since they are dereferenced unchecked. The depth knob
    // gets no value popup.
    for (auto row : { vibrate, vibatck })
        setValuePopupDisplay (*rows.knob (row), true, true, valuePopupTimeoutMs);

    darkTheme = isDarkTheme (*this);
}

GUIForVibrato::~GUIForVibrato() = default;

void GUIForVibrato::setNameFonts (const juce::Font& font)
{
    setRowCaptionFonts (rows, { vibdepth, vibrate, vibatck }, font);
}

void GUIForVibrato::paint (juce::Graphics& g)
{
    darkTheme = isDarkTheme (*this);
    // Must run before themeColours is read below, so that the colours match the theme just found.
    // A channel of 140 is then painted as about 100 in the dark theme and stays 140 in the light
    // one.
    setThemeColours (darkTheme);

    g.fillAll (themeColours[2].darker (darkTheme ? darkShade : 0.0f));

    g.setColour (themeColours[4]);
    g.fillRect (0, 0, 1, getHeight());
}

void GUIForVibrato::resized()
{
    // The first caption starts at x -3 because it is wider than its knob: -3 + 54 / 2 and 5 + 38 /
    // 2 are both 24.
    for (const auto& place : rowPlaces)
        placeRow (rows, place);
}
}
