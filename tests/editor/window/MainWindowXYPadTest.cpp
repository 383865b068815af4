// The XY pad in the main window: the targets it starts with, its target menus and what a choice
// binds and stores, and the pad itself shown by its toggle (and put away by the arpeggiator's
// "Edit"), following automation while left alone and dragged as one gesture per target.
#include "editor/settings/StructSetting.h"
#include "editor/widgets/SliderXY.h"
#include "editor/window/MainWindowControls.h"
#include "editor/window/PadTargets.h"
#include "tests/editor/WindowOnProcessor.h"

using namespace ParameterRow;

namespace
{
// Joins the gtest fixture to the helper that owns the processor, the stored settings and the
// window, so a test can alter the first two before it opens the third.
struct PadInWindow : public ::testing::Test, public test::WindowOnProcessor
{
    void setDwpm (bool on) { test::setNormalised (processor, oscchoice, on ? 1.0f : 0.0f); }

    // Returns the address because the pad holds pointers to its parameters; comparing pointers
    // proves which parameter is bound, which equal values would not.
    juce::AudioProcessorParameter* parameterOf (int row) { return &test::parameterOfRow (processor, row); }
};

// The two bytes are the UTF-8 form of U+00B6. They go through CharPointer_UTF8 because a
// juce::String built from a plain char pointer expects ASCII.
const juce::String pilcrowMix = juce::String (juce::CharPointer_UTF8 ("\xc2\xb6 Mix"));
}   // namespace

TEST_F (PadInWindow, StartsOnTheStoredTargetsCaptionedForTheOscillatorChoice)
{
    struct Case
    {
        int x, y;
        bool dwpm;
        int xRow, yRow;
        juce::String xCaption, yCaption;
    };
    // The target numbers stand for the same row under both oscillator choices, and just some
    // captions change: 1 is qt1 in the first and fourth rows, yet reads "Pitch" in one and
    // "Multi1" in the other.
    const Case cases[] = {
        { 1, 2, false, qt1, hr1, "X: Pitch", "Y: Width" },   // the defaults
        { 7, 4, false, delay, qafilter1, "X: FX Time", "Y: Filter Q Reso" },
        { 3, 5, false, pl1, fffilter1, "X: " + pilcrowMix, "Y: Peak Freq Shift" },
        { 3, 1, true, pl1, qt1, "X: Timbre DWPD", "Y: Multi1" },
        { 6, 2, true, wr1, hr1, "X: Warp Mix", "Y: Multi2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xCaption + " / " + c.yCaption);
        // The stored numbers and the oscillator choice must be in place before open(), because the
        // window is expected to start on them without any further call.
        settings.values[SettingIndex::glb_xdo] = c.x;
        settings.values[SettingIndex::glb_ydo] = c.y;
        setDwpm (c.dwpm);
        auto& w = open();
        EXPECT_EQ (w.controls().xyPad->parameterX, parameterOf (c.xRow));
        EXPECT_EQ (w.controls().xyPad->parameterY, parameterOf (c.yRow));
        EXPECT_EQ (w.controls().xTargetButton.getButtonText(), c.xCaption);
        EXPECT_EQ (w.controls().yTargetButton.getButtonText(), c.yCaption);
        EXPECT_FALSE (w.controls().xyPad->isVisible());
    }

    // A number no menu offers drives the warp mix and says so.
    auto& w = open();
    // The offered numbers run from 1 to 7, so 0 and 12 try both sides of the range. One is checked
    // by what it binds and the other by its caption.
    w.setPadXTarget (0);
    w.setPadYTarget (12);
    EXPECT_EQ (w.controls().xyPad->parameterX, parameterOf (wr1));
    EXPECT_EQ (w.controls().yTargetButton.getButtonText(), "Y: Warp Mix");
}

TEST_F (PadInWindow, TheTargetMenusOfferTheSevenTargetsForTheOscillatorChoiceAsItStands)
{
    auto& w = open();
    const auto itemsOf = [] (juce::PopupMenu menu) {
        juce::StringArray texts;
        int id = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // The heading ends the test at the first operand, so ++id is skipped for it and the
            // targets must carry 1 to 7 in order. Those ids matter beyond the menu, as the chosen
            // one is the number that gets stored.
            EXPECT_TRUE (item.isSectionHeader || (item.itemID == ++id && item.isEnabled && ! item.isTicked))
                << item.text;
            texts.add (item.text);
        }
        return texts;
    };

    const juce::StringArray dwpmX { "Choose the target for X value in 2D Pad:",
                                    "X: Multi1",
                                    "X: Multi2",
                                    "X: Timbre DWPD",
                                    "X: Filter Q Reso",
                                    "X: Peak Freq Shift",
                                    "X: Warp Mix",
                                    "X: FX Time" };
    juce::StringArray amfmY { "Choose the target for Y value in 2D Pad:",
                              "Y: Pitch",
                              "Y: Width",
                              "",
                              "Y: Filter Q Reso",
                              "Y: Peak Freq Shift",
                              "Y: Warp Mix",
                              "Y: FX Time" };
    // Position 0 is the heading, so position 3 is the third target. It is filled in here because
    // the list above is made of plain literals, and the pilcrow needs the decoded string.
    amfmY.set (3, "Y: " + pilcrowMix);

    // The choice changes after the window has opened, so the menu has to read it when it is built
    // rather than remember it from the start.
    setDwpm (true);
    EXPECT_EQ (itemsOf (w.makePadTargetMenu (MainWindow::PadAxis::x)), dwpmX);
    // The buttons keep their captions until a target is chosen.
    EXPECT_EQ (w.controls().xTargetButton.getButtonText(), "X: Pitch");

    setDwpm (false);
    EXPECT_EQ (itemsOf (w.makePadTargetMenu (MainWindow::PadAxis::y)), amfmY);
}

TEST_F (PadInWindow, AChosenTargetIsBoundCaptionedAndStoredAndADismissedMenuChangesNothing)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openOnDesk();

    w.controls().xTargetButton.triggerClick();
    // The 7 is an item id, and the same number must turn up in glb_xdo below, so a menu whose ids
    // were renumbered would also change what stored settings mean.
    test::chooseFromMenu (7);
    EXPECT_EQ (w.controls().xyPad->parameterX, parameterOf (delay));
    EXPECT_EQ (w.controls().xTargetButton.getButtonText(), "X: FX Time");
    EXPECT_EQ (settings.values[SettingIndex::glb_xdo], 7);

    setDwpm (true);   // the menu follows the choice at once
    w.controls().yTargetButton.triggerClick();
    test::chooseFromMenu (3);
    EXPECT_EQ (w.controls().xyPad->parameterY, parameterOf (pl1));
    EXPECT_EQ (w.controls().yTargetButton.getButtonText(), "Y: Timbre DWPD");
    EXPECT_EQ (settings.values[SettingIndex::glb_ydo], 3);

    w.controls().xTargetButton.triggerClick();
    test::dismissMenu();
    EXPECT_EQ (w.controls().xyPad->parameterX, parameterOf (delay));
    EXPECT_EQ (w.controls().xTargetButton.getButtonText(), "X: FX Time");
    EXPECT_EQ (settings.values[SettingIndex::glb_xdo], 7);

    // Closing with a menu open takes it away; its result finds no window.
    w.controls().yTargetButton.triggerClick();
    // triggerClick() posts a message instead of acting at once. Without this wait the window could
    // close before its menu was up, and the case would not be tested.
    ASSERT_NE (test::waitForMenu(), nullptr);
    close();
    EXPECT_TRUE (
        test::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    // The menu's result may still be queued when the last modal component has gone. Handling the
    // pending messages first gives a late callback its chance to do damage before the stored 3 is
    // checked.
    test::afterPendingMessages();
    EXPECT_EQ (settings.values[SettingIndex::glb_ydo], 3);
}

TEST_F (PadInWindow, ShownByItsToggleThePadFollowsItsTargetsAndADragIsOneGesturePerTarget)
{
    SKIP_WITHOUT_WINDOWS();
    settings.values[SettingIndex::glb_xdo] = 7;
    settings.values[SettingIndex::glb_ydo] = 4;
    auto& w = openOnDesk();
    auto& pad = *w.controls().xyPad;
    // The distance the thumb's centre can travel, with half the margin left at either end. It is
    // used for both directions below, so the pad is taken to be square.
    const float span = (float) pad.getWidth() - pad.getMargin();

    clickAt (w.controls().xyViewToggle, { 20.0f, 7.0f });
    ASSERT_TRUE (pad.isVisible() && pad.isEnabled());

    // Left alone, it follows what the host sets.
    test::setNormalised (processor, delay, 0.25f);
    test::setNormalised (processor, qafilter1, 0.75f);
    // Screen y grows downwards while the parameter grows upwards, so 0.75 on the vertical target
    // lies at 1 - 0.75 = 0.25 of the span, level with the horizontal 0.25.
    const auto expected = juce::Point<float> (span * 0.25f + pad.getHalfMargin(), span * 0.25f + pad.getHalfMargin());
    EXPECT_TRUE (test::pumpUntil (
        [&pad, expected] { return pad.getThumbBounds().getCentre().getDistanceFrom (expected) < 1.0e-3f; }));

    // The recorders are made after the host's changes above, so their counts cover the drag alone.
    test::GestureRecorder x (*parameterOf (delay)), y (*parameterOf (qafilter1));
    for (int step = 0; step <= 6; ++step)
    {
        // Seven points with the button held, from (30, 120) to (120, 30), so both values rise
        // together. The call after the loop repeats the last point without a button, which is the
        // release.
        const float along = 30.0f + 15.0f * (float) step;
        pointerAt (pad, { along, 150.0f - along }, test::leftButton);
        // The pad's tick by hand: the message loop would also deliver the display's own pointer
        // events, whose buttons are up.
        static_cast<juce::Timer&> (pad).timerCallback();
    }
    pointerAt (pad, { 120.0f, 30.0f });
    for (auto* r : { &x, &y })
    {
        EXPECT_EQ (r->begins, 1);
        EXPECT_EQ (r->ends, 1);
        // The number of changes depends on how the pad's ticks fall, so it is left open. What must
        // hold is that there are several, and that all lie between the one begin and the one end.
        EXPECT_GT (r->changes, 1);
        EXPECT_EQ (r->changesInsideGesture, r->changes);
    }
    EXPECT_NEAR (parameterOf (delay)->getValue(), (120.0f - pad.getHalfMargin()) / span, 1.0e-4f);
    // The thumb's position turned back into a value: take off the half margin, divide by the span,
    // and flip the vertical one as above.
    EXPECT_NEAR (parameterOf (qafilter1)->getValue(), 1.0f - (30.0f - pad.getHalfMargin()) / span, 1.0e-4f);

    clickAt (w.controls().xyViewToggle, { 20.0f, 7.0f });
    EXPECT_FALSE (pad.isVisible() || pad.isEnabled());
}

TEST_F (PadInWindow, TheArpeggiatorsEditPutsThePadAway)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openOnDesk();
    clickAt (w.controls().xyViewToggle, { 20.0f, 7.0f });
    ASSERT_TRUE (w.controls().xyPad->isShowing());

    test::clickAndWait (w.controls().arpEditToggle);
    EXPECT_FALSE (w.controls().xyPad->isVisible() || w.controls().xyPad->isEnabled());
    // If the toggle stayed on, the next click would switch it off instead of bringing the pad
    // back.
    EXPECT_FALSE (w.controls().xyViewToggle.getToggleState());

    // With the pad put away, "View" brings it back.
    clickAt (w.controls().xyViewToggle, { 20.0f, 7.0f });
    EXPECT_TRUE (w.controls().xyPad->isShowing());
}
