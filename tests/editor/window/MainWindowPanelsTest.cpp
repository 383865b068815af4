// The panels and pad controls of the main window where the window puts them: the master strip
// with its effect panels, the vibrato and keyboard-tilt panels, the XY pad and its buttons and
// the randomizer buttons, in window coordinates; what shows at first, the toggles that show the
// tilt panel, the panels' fonts and the tooltips of these controls.
#include "controls/SliderKnob.h"
#include "editor/help/TooltipTexts.h"
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "editor/panels/GUIForVibrato.h"
#include "editor/panels/MasterMixBar.h"
#include "editor/settings/StructSetting.h"
#include "editor/widgets/PaintedButton.h"
#include "editor/widgets/SliderXY.h"
#include "editor/window/MainWindowControls.h"
#include "tests/editor/WindowOnProcessor.h"

#include <functional>

using namespace ParameterRow;

namespace
{
struct PanelsInWindow : public ::testing::Test, public test::WindowOnProcessor
{};

// One row of the layout table. The component is looked up through a function because the table is
// built once and outlives each test's window.
struct Place
{
    const char* name;
    std::function<juce::Component*(MainWindow&)> find;
    juce::Rectangle<int> bounds;   // in the window's coordinates
    // The component's own visibility flag, not whether it can be seen: hqToggle is true here
    // although its parent keyTiltPanel starts hidden.
    bool shownAtFirst;
};

std::function<juce::Component*(MainWindow&)> knobOf (int row)
{
    // A row without a knob gives null, which the test reports through its ASSERT_NE before
    // anything is dereferenced.
    return [row] (MainWindow& w) -> juce::Component* { return w.controls().knobs[row].get(); };
}

std::function<juce::Component*(MainWindow&)> captionOf (int row)
{
    return [row] (MainWindow& w) -> juce::Component* { return w.controls().nameDisplays[row].get(); };
}

// Wraps an expression on the window w in a lambda that captures nothing, so it is evaluated anew
// for the window passed in. The expression must name an lvalue, since its address is taken; a
// control held by pointer is written with a leading star.
#define MEMBER(expression) [] (MainWindow& w) -> juce::Component* { return &(expression); }

const std::vector<Place>& places()
{
    // Captions of wide rows reach 12 pixels past their knob on both sides, which is why some start
    // left of the window: knob 63 is at x 7 and 32 wide, so its caption is at 7 - 12 = -5 and 32 +
    // 24 = 56 wide.
    static const std::vector<Place> all {
        { "masterMixBar", MEMBER (*w.controls().masterMixBar), { 1, 324, 802, 51 }, true },
        { "knob 63", knobOf (sweeprate), { 7, 344, 32, 32 }, true },
        { "caption 63", captionOf (sweeprate), { -5, 332, 56, 12 }, true },
        { "eqPanel", MEMBER (w.controls().masterMixBar->controls().eqPanel), { 121, 324, 244, 51 }, true },
        { "knob 73", knobOf (lphertz), { 327, 344, 32, 32 }, true },
        { "ampPanel", MEMBER (w.controls().masterMixBar->controls().ampPanel), { 367, 324, 94, 51 }, true },
        { "fxPanel", MEMBER (w.controls().masterMixBar->controls().fxPanel), { 463, 324, 214, 51 }, true },
        { "syncToggle",
          MEMBER (w.controls().masterMixBar->controls().fxPanel.controls().syncToggle),
          { 469, 360, 12, 12 },
          true },
        { "knob 85", knobOf (volume2), { 683, 344, 80, 24 }, true },
        { "limToggle", MEMBER (w.controls().masterMixBar->controls().limToggle), { 767, 334, 26, 12 }, true },
        { "meter", MEMBER (w.controls().masterMixBar->controls().meter), { 767, 348, 26, 16 }, true },
        { "vibratoPanel", MEMBER (*w.controls().vibratoPanel), { 0, 219, 134, 56 }, true },
        { "caption 60", captionOf (vibdepth), { -3, 224, 54, 12 }, true },
        { "knob 62", knobOf (vibatck), { 91, 236, 38, 38 }, true },
        { "keyTiltPanel", MEMBER (*w.controls().keyTiltPanel), { 204, 18, 360, 56 }, false },
        { "hqToggle", MEMBER (w.controls().keyTiltPanel->controls().hqToggle), { 216, 22, 22, 18 }, true },
        { "knob 31", knobOf (kbhz2), { 322, 30, 40, 40 }, true },
        { "curveView", MEMBER (w.controls().keyTiltPanel->controls().curveView), { 442, 20, 120, 52 }, true },
        { "keyTiltToggle", MEMBER (w.controls().keyTiltToggle), { 342, 75, 44, 12 }, true },
        { "xyPad", MEMBER (*w.controls().xyPad), { 600, 23, 161, 161 }, false },
        { "xTargetButton", MEMBER (w.controls().xTargetButton), { 502, 2, 80, 14 }, true },
        { "yTargetButton", MEMBER (w.controls().yTargetButton), { 582, 2, 80, 14 }, true },
        { "xyViewToggle", MEMBER (w.controls().xyViewToggle), { 662, 2, 40, 14 }, true },
        { "randomizeOscillatorsButton", MEMBER (*w.controls().randomizeOscillatorsButton), { 708, 25, 92, 12 }, false },
        { "randomizeFiltersButton", MEMBER (*w.controls().randomizeFiltersButton), { 708, 41, 92, 12 }, false },
        { "randomizeEnvelopeButton", MEMBER (*w.controls().randomizeEnvelopeButton), { 708, 57, 92, 12 }, false },
    };
    return all;
}
#undef MEMBER
}   // namespace

TEST_F (PanelsInWindow, EachSitsWhereTheLayoutPutsItAndShowsAsTheWindowStarts)
{
    auto& w = open();
    for (const auto& place : places())
    {
        SCOPED_TRACE (place.name);
        auto* c = place.find (w);
        ASSERT_NE (c, nullptr);
        // isParentOf accepts any depth, so controls nested inside the master strip or the panels
        // pass as well as direct children.
        ASSERT_TRUE (w.isParentOf (c));
        // The conversion to window coordinates adds up the offsets of all parents in between, so
        // moving a panel shifts the expected bounds of everything inside it too.
        EXPECT_EQ (w.getLocalArea (c, c->getLocalBounds()), place.bounds);
        EXPECT_EQ (c->isVisible(), place.shownAtFirst);
    }
}

TEST_F (PanelsInWindow, StoredRandomizersShowTheirButtons)
{
    // Set before open(), because the test does nothing afterwards that would make the window look
    // at the setting again. Without it the same three buttons start hidden, as the table above
    // expects.
    settings.values[SettingIndex::glb_rnd] = 1;
    auto& w = open();
    for (auto* b : { w.controls().randomizeOscillatorsButton.get(), w.controls().randomizeFiltersButton.get(),
                     w.controls().randomizeEnvelopeButton.get() })
        EXPECT_TRUE (b->isVisible());
}

// The panel covers y 18 to 74 and the toggle starts at y 75, so one pixel row keeps them apart.
// Making the panel taller or moving the toggle up would let the panel take the second click.
TEST_F (PanelsInWindow, HiCtrlShowsAndHidesTheTiltPanel)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openOnDesk();
    clickAt (w.controls().keyTiltToggle, { 20.0f, 6.0f });
    // isShowing() needs the whole chain of parents visible and a real desktop window behind it,
    // which is why this test opens the window on the desk.
    EXPECT_TRUE (w.controls().keyTiltPanel->isShowing());
    // The open panel covers none of the toggle: a second click closes it.
    clickAt (w.controls().keyTiltToggle, { 20.0f, 6.0f });
    EXPECT_FALSE (w.controls().keyTiltPanel->isVisible());
}

TEST_F (PanelsInWindow, PanelCaptionsAreInTheWindowsPanelFont)
{
    auto& w = open();
    // Name and height are compared separately, because the panels share the typeface but not the
    // size.
    const auto& face = w.controls().fonts.font12;
    for (int row : { vibdepth, vibrate, vibatck })
    {
        const auto font = w.controls().nameDisplays[row]->getFont();
        EXPECT_EQ (font.getTypefaceName(), face.getTypefaceName()) << row;
        EXPECT_FLOAT_EQ (font.getHeight(), 12.0f) << row;
    }
    // These three rows use the same face at four fifths of the size: 12 x 0.8 = 9.6.
    for (int row : { kbhz2, kbgain, kbEndingSp })
    {
        const auto font = w.controls().nameDisplays[row]->getFont();
        EXPECT_EQ (font.getTypefaceName(), face.getTypefaceName()) << row;
        EXPECT_FLOAT_EQ (font.getHeight(), 9.6f) << row;
    }
}

TEST_F (PanelsInWindow, TogglesExplainThemselvesAndTheTargetButtonsShowNoTip)
{
    auto& w = open();
    EXPECT_EQ (w.controls().keyTiltToggle.getTooltip(), "Show more oscillators parameters");
    EXPECT_EQ (w.controls().xyViewToggle.getTooltip(), "Show the XY pad");
    EXPECT_TRUE (w.controls().xTargetButton.getTooltip().isEmpty());
    EXPECT_TRUE (w.controls().yTargetButton.getTooltip().isEmpty());
    // The panels' controls take their parameters' tips.
    EXPECT_EQ (w.controls().keyTiltPanel->controls().hqToggle.getTooltip(),
               juce::String::fromUTF8 (tooltipTexts[oversmpld].text));
    EXPECT_EQ (w.controls().knobs[vibdepth]->getTooltip(), juce::String::fromUTF8 (tooltipTexts[vibdepth].text));
}
