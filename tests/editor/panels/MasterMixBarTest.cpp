// The master strip and the three effect panels it holds, laid out as the main window lays them out.

#include "editor/panels/MasterMixBar.h"
#include "engine/params/SharedConstants.h"
#include "tests/editor/StripFixture.h"

#include <functional>

using namespace ParameterRow;

namespace
{
// One control and its expected place. The table holds a function instead of a pointer because the
// controls do not exist until a test has built its own fixture.
struct Placement
{
    const char* name;
    std::function<juce::Component*(test::StripFixture&)> find;
    juce::Rectangle<int> bounds;   // in the parent's coordinates, as the tables give them
};

// The row is captured by value, since the returned function outlives this call. The pointer it
// yields is borrowed: the fixture's array keeps ownership of the knob.
std::function<juce::Component*(test::StripFixture&)> knobOf (int row)
{
    return [row] (test::StripFixture& f) -> juce::Component* { return f.rows.knobs[row].get(); };
}

std::function<juce::Component*(test::StripFixture&)> captionOf (int row)
{
    return [row] (test::StripFixture& f) -> juce::Component* { return f.rows.nameDisplays[row].get(); };
}

const std::vector<Placement>& placements()
{
    // Captions are centred over their knobs. The strip's own are 56 wide over knobs of 32 and
    // start 12 further left, 6 - 12 = -6; those in the panels are 40 wide and start 4 further
    // left, 24 - 4 = 20. The three panels stand 2 apart: 120 + 244 = 364, and the amp begins at
    // 366. In the amp, row 75 stands left of row 74, so the order on screen is not the order of
    // the rows.
    static const std::vector<Placement> all {
        // The strip's own controls, in strip coordinates.
        { "caption 63", captionOf (sweeprate), { -6, 8, 56, 12 } },
        { "knob 63", knobOf (sweeprate), { 6, 20, 32, 32 } },
        { "caption 64", captionOf (sweeptrgt1), { 32, 8, 56, 12 } },
        { "knob 64", knobOf (sweeptrgt1), { 44, 20, 32, 32 } },
        { "caption 65", captionOf (sweeptrgt2), { 70, 8, 56, 12 } },
        { "knob 65", knobOf (sweeptrgt2), { 82, 20, 32, 32 } },
        { "eqPanel",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().eqPanel; },
          { 120, 0, 244, 51 } },
        { "ampPanel",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().ampPanel; },
          { 366, 0, 94, 51 } },
        { "fxPanel",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().fxPanel; },
          { 462, 0, 214, 51 } },
        { "knob 85", knobOf (volume2), { 682, 20, 80, 24 } },
        { "caption 85", captionOf (volume2), { 682, 8, 80, 12 } },
        { "limToggle",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().limToggle; },
          { 766, 10, 26, 12 } },
        { "meter",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().meter; },
          { 766, 24, 26, 16 } },
        // The equaliser, in its panel's coordinates.
        { "eqSwitch",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().eqPanel.controls().eqSwitch; },
          { 0, 0, 24, 20 } },
        { "nfToggle",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().eqPanel.controls().nfToggle; },
          { 6, 36, 12, 12 } },
        { "caption 67", captionOf (nfhertz), { 20, 8, 40, 12 } },
        { "knob 67", knobOf (nfhertz), { 24, 20, 32, 32 } },
        { "hsToggle",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().eqPanel.controls().hsToggle; },
          { 68, 36, 12, 12 } },
        { "caption 69", captionOf (hshertz), { 82, 8, 40, 12 } },
        { "knob 69", knobOf (hshertz), { 86, 20, 32, 32 } },
        { "caption 70", captionOf (hsq), { 120, 8, 40, 12 } },
        { "knob 70", knobOf (hsq), { 124, 20, 32, 32 } },
        { "caption 72", captionOf (hphertz), { 164, 8, 40, 12 } },
        { "knob 72", knobOf (hphertz), { 168, 20, 32, 32 } },
        { "caption 73", captionOf (lphertz), { 202, 8, 40, 12 } },
        { "knob 73", knobOf (lphertz), { 206, 20, 32, 32 } },
        // The amp.
        { "ampSwitch",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().ampPanel.controls().ampSwitch; },
          { 0, 0, 24, 20 } },
        { "caption 75", captionOf (ampliWet), { 8, 8, 40, 12 } },
        { "knob 75", knobOf (ampliWet), { 12, 20, 32, 32 } },
        { "caption 74", captionOf (ampliPunch), { 46, 8, 40, 12 } },
        { "knob 74", knobOf (ampliPunch), { 50, 20, 32, 32 } },
        // The chorus.
        { "fxSwitch",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().fxPanel.controls().fxSwitch; },
          { 0, 0, 24, 20 } },
        { "syncToggle",
          [] (test::StripFixture& f) -> juce::Component* { return &f.strip->controls().fxPanel.controls().syncToggle; },
          { 6, 36, 12, 12 } },
        { "caption 77", captionOf (delay), { 20, 8, 40, 12 } },
        { "knob 77", knobOf (delay), { 24, 20, 32, 32 } },
        { "caption 78", captionOf (regen), { 58, 8, 40, 12 } },
        { "knob 78", knobOf (regen), { 62, 20, 32, 32 } },
        { "caption 79", captionOf (mod), { 96, 8, 40, 12 } },
        { "knob 79", knobOf (mod), { 100, 20, 32, 32 } },
        { "caption 80", captionOf (shimmer), { 134, 8, 40, 12 } },
        { "knob 80", knobOf (shimmer), { 138, 20, 32, 32 } },
        { "caption 81", captionOf (mix), { 172, 8, 40, 12 } },
        { "knob 81", knobOf (mix), { 176, 20, 32, 32 } },
    };
    return all;
}

class StripLayout : public ::testing::TestWithParam<Placement>
{};
}

// Runs once per placement with a fixture of its own. The assertion stops the test before a missing
// control would be dereferenced. isVisible reports the control's own flag, so no window has to be
// open for it.
TEST_P (StripLayout, PlacesEachControlWhereItsTableSays)
{
    test::StripFixture f;
    auto* c = GetParam().find (f);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getBounds(), GetParam().bounds);
    EXPECT_TRUE (c->isVisible());
}

INSTANTIATE_TEST_SUITE_P (MasterMixBar, StripLayout, ::testing::ValuesIn (placements()), [] (const auto& testInfo) {
    // GoogleTest does not accept spaces in a test's name, so "caption 63" becomes "caption63". The
    // names must also stay unique across the table.
    auto name = juce::String (testInfo.param.name).removeCharacters (" ");
    return name.toStdString();
});

// The expected texts are the short ones shown on the strip, and two of them are the same: "Mix"
// stands over both ampliWet and mix. The trace gives the row number, which tells such captions
// apart when one fails.
TEST (MasterMixBar, CaptionsReadAsTheirPanelsNameThem)
{
    test::StripFixture f;
    const std::pair<int, juce::String> captions[] = {
        { sweeprate, "Rate" },
        { sweeptrgt1, "NF fm" },
        { sweeptrgt2, "HS fm" },
        { nfhertz, eqNotchGlyph + " NF" },
        { hshertz, eqHighShelfGlyph + " HS" },
        { hsq, "Q" },
        { hphertz, eqHighPassGlyph + " HP" },
        { lphertz, eqLowPassGlyph + " LP" },
        { ampliWet, "Mix" },
        { ampliPunch, "Phase" },
        { delay, "Time" },
        { regen, "Feed" },
        { mod, "Mod" },
        { shimmer, "Shim" },
        { mix, "Mix" },
        { volume2, "Master Gain" },
    };
    for (const auto& [row, text] : captions)
    {
        SCOPED_TRACE (row);
        ASSERT_NE (f.rows.nameDisplays[row], nullptr);
        EXPECT_EQ (f.rows.nameDisplays[row]->getText(), text);
    }
}

// Moves each parameter and reads its control, and for the knobs also the other way round. The
// switches stay at their defaults while the knobs are tested, so the knobs of the shelf, amp and
// chorus are disabled at the time; their binding has to work all the same.
TEST (MasterMixBar, EveryKnobIsBoundBothWaysToItsRow)
{
    test::StripFixture f;
    for (auto row : { sweeprate, sweeptrgt1, sweeptrgt2, nfhertz, hshertz, hsq, hphertz, lphertz, ampliPunch, ampliWet,
                      delay, regen, mod, shimmer, mix, volume2 })
    {
        SCOPED_TRACE (parameterTable[row].id);
        auto& knob = f.knob (row);
        auto& parameter = test::parameterOfRow (f.processor, row);
        EXPECT_EQ (knob.getComponentID(), parameterTable[row].id);

        parameter.setValueNotifyingHost (0.3f);
        // The knob holds real units and the parameter a value from 0 to 1, so the comparison goes
        // through the parameter's own conversion. The tolerance scales with the row's range: a
        // range 36 wide allows 0.0036.
        EXPECT_NEAR (knob.getValue(), parameter.convertFrom0to1 (0.3f),
                     1.0e-4 * (parameterTable[row].max - parameterTable[row].min));

        // 0.7 differs from the 0.3 set above, so the parameter can reach it only if the knob's
        // change is passed on. The synchronous notification delivers that change before the next
        // line reads it.
        knob.setValue (parameter.convertFrom0to1 (0.7f), juce::sendNotificationSync);
        EXPECT_NEAR (parameter.getValue(), 0.7f, 0.03f);   // within a step of stepped rows
    }
    // The first pair spells out its type so that the loop can deduce it for the others, whose
    // buttons are converted to juce::Button pointers.
    for (auto [button, row] : { std::pair<juce::Button*, int> { &f.strip->controls().limToggle, lim },
                                { &f.strip->controls().eqPanel.controls().eqSwitch, eqon },
                                { &f.strip->controls().ampPanel.controls().ampSwitch, ampli },
                                { &f.strip->controls().fxPanel.controls().syncToggle, fxsync } })
    {
        SCOPED_TRACE (parameterTable[row].id);
        EXPECT_EQ (button->getComponentID(), parameterTable[row].id);
        // On and then off, so at least one of the two is a real change whatever state the switch
        // started in.
        test::setNormalised (f.processor, row, 1.0f);
        EXPECT_TRUE (button->getToggleState());
        test::setNormalised (f.processor, row, 0.0f);
        EXPECT_FALSE (button->getToggleState());
    }
}

// A double click can return to 0 because 0 lies inside the range of -24 to 12. The text check
// looks at the unit alone and leaves the number's format open.
TEST (MasterMixBar, MasterGainIsAHorizontalSliderInDecibelsThatReturnsToZero)
{
    test::StripFixture f;
    auto& gain = f.knob (volume2);
    EXPECT_EQ (gain.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (gain.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (gain.getTextFromValue (-6.0).endsWith (" dB")) << gain.getTextFromValue (-6.0);
    EXPECT_TRUE (gain.isDoubleClickReturnEnabled());
    EXPECT_EQ (gain.getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (gain.getMinimum(), -24.0);
    EXPECT_EQ (gain.getMaximum(), 12.0);
}

TEST (MasterMixBar, AClickBetweenItsControlsIsLeftToTheWindowBeneath)
{
    test::StripFixture f;
    // The chorus panel ends at 462 + 214 = 676 and the gain starts at 682, so x = 679 falls in the
    // gap. The strip must not claim that point for itself, or the window beneath would never get
    // the click.
    EXPECT_EQ (f.strip->getComponentAt (679, 4), nullptr);   // right of the chorus panel, above the gain
    // In the equaliser's coordinates this is (80, 30), between the shelf's toggle and its first
    // knob. The panel itself answers there, unlike the strip in its own gaps.
    EXPECT_EQ (f.strip->getComponentAt (200, 30), &f.strip->controls().eqPanel);
}
