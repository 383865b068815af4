// The equaliser, amp and chorus panels disable the knobs of whatever is switched off, however the
// switch's parameter changes: the button attachment passes every change on as a click.

#include "editor/panels/MasterMixBar.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/StripFixture.h"

#include <thread>

using namespace ParameterRow;

namespace
{
// wayName uses these values as indexes into its table of names, so the order here and there has to
// stay the same.
enum class Way
{
    click,
    hostAutomation,
    automationOffTheMessageThread,
    stateLoad
};

// Finds the button bound to a switch's row. Rows outside the five cases give nullptr, and
// setSwitch uses the result directly, so a Step may name only these five.
juce::Button* buttonFor (test::StripFixture& f, int row)
{
    auto& s = *f.strip;
    switch (row)
    {
        case eqon: return &s.controls().eqPanel.controls().eqSwitch;
        case nfon: return &s.controls().eqPanel.controls().nfToggle;
        case hson: return &s.controls().eqPanel.controls().hsToggle;
        case ampli: return &s.controls().ampPanel.controls().ampSwitch;
        case fxon: return &s.controls().fxPanel.controls().fxSwitch;
        default: return nullptr;
    }
}

// Brings one switch to the wanted state by the given route, then asserts that its button agrees,
// so the caller can check the knobs without any waiting of its own.
void setSwitch (test::StripFixture& f, Way way, int row, bool on)
{
    auto& parameter = test::parameterOfRow (f.processor, row);
    const auto value = on ? 1.0f : 0.0f;
    switch (way)
    {
        case Way::click:
            // A click inverts the switch rather than setting it, so it is sent only when the state
            // differs. With the notch already on, the step { nfon, true } clicks nothing; a click
            // there would turn it off.
            if ((parameter.getValue() >= 0.5f) != on)
            {
                auto* button = buttonFor (f, row);
                button->triggerClick();   // posted, as the framework delivers a click
                test::pumpUntil ([&] { return (parameter.getValue() >= 0.5f) == on; });
            }
            break;
        case Way::hostAutomation: parameter.setValueNotifyingHost (value); break;
        case Way::automationOffTheMessageThread:
        {
            // The button catches up later, once the message thread runs. Joining first means the
            // parameter already holds its value when the pumping starts, and that the captured
            // references outlive the thread.
            std::thread host ([&] { parameter.setValueNotifyingHost (value); });
            host.join();
            test::pumpUntil ([&] { return buttonFor (f, row)->getToggleState() == on; });
            break;
        }
        case Way::stateLoad:
        {
            // The copy is a separate tree, so the edit does not reach the live parameters until
            // replaceState swaps the whole tree in, as loading a saved state would.
            auto state = f.processor.apvts.copyState();
            state.getChildWithProperty ("id", parameterTable[row].id).setProperty ("value", value, nullptr);
            f.processor.apvts.replaceState (state);
            test::pumpUntil ([&] { return buttonFor (f, row)->getToggleState() == on; });
            break;
        }
    }
    // ASSERT_EQ returns from this helper only, which must therefore be void; the calling test goes
    // on with its next step.
    ASSERT_EQ (buttonFor (f, row)->getToggleState(), on) << parameterTable[row].id;
}

struct Step
{
    int row;
    bool on;
};

struct Scenario
{
    const char* name;
    std::vector<Step> steps;
    std::vector<int> enabled, disabled;   // rows of knobs; 68 and 71 stand for the two "ON" toggles, 83 for "T"
};

bool isEnabled (test::StripFixture& f, int row)
{
    if (row == nfon)
        return f.strip->controls().eqPanel.controls().nfToggle.isEnabled();
    if (row == hson)
        return f.strip->controls().eqPanel.controls().hsToggle.isEnabled();
    if (row == fxsync)
        return f.strip->controls().fxPanel.controls().syncToggle.isEnabled();
    return f.knob (row).isEnabled();
}

// Steps run in order from the parameters' defaults. Some first move a switch away from its goal so
// that the last step is a real change: the chorus starts off, so chorusOff turns it on and then
// off. The second scenario switches eqon off and on with hson off, and the shelf's knobs must stay
// disabled.
const std::vector<Scenario> scenarios {
    { "equaliserOff",
      { { nfon, true }, { hson, true }, { eqon, false } },
      {},
      { nfhertz, hshertz, hsq, hphertz, lphertz, sweeprate, sweeptrgt1, sweeptrgt2, nfon, hson } },
    { "equaliserOnWithTheNotchOnly",
      { { nfon, true }, { hson, false }, { eqon, false }, { eqon, true } },
      { nfhertz, sweeptrgt1, hphertz, lphertz, sweeprate, nfon, hson },
      { hshertz, hsq, sweeptrgt2 } },
    { "shelfOnNotchOff",
      { { eqon, true }, { nfon, true }, { hson, false }, { hson, true }, { nfon, false } },
      { hshertz, hsq, sweeptrgt2, hphertz, lphertz, sweeprate },
      { nfhertz, sweeptrgt1 } },
    { "ampOffThenOn", { { ampli, false } }, {}, { ampliPunch, ampliWet } },
    { "ampOn", { { ampli, false }, { ampli, true } }, { ampliPunch, ampliWet }, {} },
    { "chorusOff", { { fxon, true }, { fxon, false } }, {}, { delay, regen, mod, shimmer, mix, fxsync } },
    { "chorusOn", { { fxon, false }, { fxon, true } }, { delay, regen, mod, shimmer, mix, fxsync }, {} },
};

std::string wayName (Way way)
{
    const char* names[] = { "click", "hostAutomation", "automationOffTheMessageThread", "stateLoad" };
    return names[(int) way];
}

class SwitchedKnobs : public ::testing::TestWithParam<Way>
{};
}

TEST_P (SwitchedKnobs, FollowTheirSwitchesWhateverChangesThem)
{
    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        // Built anew for each scenario, so that no switch setting carries over from the one
        // before.
        test::StripFixture f;
        for (const auto& step : scenario.steps)
            setSwitch (f, GetParam(), step.row, step.on);

        for (auto row : scenario.enabled)
            EXPECT_TRUE (isEnabled (f, row)) << parameterTable[row].id << " should be enabled";
        for (auto row : scenario.disabled)
            EXPECT_FALSE (isEnabled (f, row)) << parameterTable[row].id << " should be disabled";
    }
}

INSTANTIATE_TEST_SUITE_P (EffectPanels, SwitchedKnobs,
                          ::testing::Values (Way::click, Way::hostAutomation, Way::automationOffTheMessageThread,
                                             Way::stateLoad),
                          [] (const auto& testInfo) { return wayName (testInfo.param); });

// No switch is touched after construction, so the enabled states checked here have to come from
// building the strip, not from a change passed on as a click.
TEST (EffectPanels, TheStripBuildsThemWithTheSwitchesAsTheyStand)
{
    // The parameters' defaults: equaliser and notch on, shelf, amp and chorus off.
    test::StripFixture f;
    for (auto row : { nfhertz, sweeptrgt1, hphertz, lphertz, sweeprate })
        EXPECT_TRUE (f.knob (row).isEnabled()) << parameterTable[row].id;
    for (auto row : { hshertz, hsq, sweeptrgt2, ampliPunch, ampliWet, delay, regen, mod, shimmer, mix })
        EXPECT_FALSE (f.knob (row).isEnabled()) << parameterTable[row].id;
    EXPECT_FALSE (f.strip->controls().fxPanel.controls().syncToggle.isEnabled());
}
