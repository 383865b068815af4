// The XY pad under the real mouse machinery (a window on the virtual display), its timer ticked by
// hand so each case knows exactly how many ticks ran.

#include "editor/widgets/SliderXY.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

using namespace ParameterRow;

namespace
{
// The pad holds plain pointers to the processor's parameters and is a child of the window without
// being owned by it. Declared last, it is destroyed before both.
struct PadFixture
{
    PadFixture() : window (804, 200)
    {
        pad.setDefaultBounds();
        window.root.addAndMakeVisible (pad);
        pad.parameterX = &test::parameterOfRow (processor, wr1);
        pad.parameterY = &test::parameterOfRow (processor, wr2);
    }

    // Runs one timer step at once, through the juce::Timer base where the callback is public.
    void tick() { static_cast<juce::Timer&> (pad).timerCallback(); }

    /** A point of the pad in the window's coordinates. */
    juce::Point<float> at (float x, float y) const { return pad.getPosition().toFloat() + juce::Point<float> (x, y); }

    // In the pad's own coordinates, unlike at(), which adds the pad's position.
    juce::Point<float> thumbCentre() const { return pad.getThumbBounds().getCentre(); }

    DrelinAudioProcessor processor;
    test::TestWindow window;
    tarvelo::SliderXY pad;
};

// The thumb's centre travels side - margin = 144.9 pixels, starting halfMargin = 8.05 in from the
// edge, so a value v lies at 144.9 * v + 8.05.
constexpr float side = 161.0f, margin = 16.1f, halfMargin = margin / 2.0f;
}

TEST (SliderXY, SitsWhereTheLayoutPutsItWithAThumbOfATenth)
{
    tarvelo::SliderXY pad;
    pad.setDefaultBounds();
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (600, 23, 161, 161));
    EXPECT_FLOAT_EQ (pad.getMargin(), margin);
    EXPECT_FLOAT_EQ (pad.getHalfMargin(), halfMargin);
}

TEST (SliderXY, LeftAloneItFollowsAutomation)
{
    // Stands before the fixture, whose constructor already opens a window.
    SKIP_WITHOUT_WINDOWS();
    PadFixture f;
    test::setNormalised (f.processor, wr1, 0.25f);
    test::setNormalised (f.processor, wr2, 0.75f);
    f.tick();
    EXPECT_NEAR (f.thumbCentre().x, (side - margin) * 0.25f + halfMargin, 1.0e-3f);
    // The vertical axis is inverted, with 1 at the top: 0.75 lies a quarter of the way down, so
    // both coordinates come to 44.275.
    EXPECT_NEAR (f.thumbCentre().y, (side - margin) * 0.25f + halfMargin, 1.0e-3f);

    // Hidden, it keeps still; shown again, it catches up at the first tick.
    f.pad.setVisible (false);
    test::setNormalised (f.processor, wr1, 1.0f);
    test::setNormalised (f.processor, wr2, 0.0f);
    f.tick();
    EXPECT_NEAR (f.thumbCentre().x, (side - margin) * 0.25f + halfMargin, 1.0e-3f);
    f.pad.setVisible (true);
    f.tick();
    EXPECT_NEAR (f.thumbCentre().x, side - halfMargin, 1.0e-3f);
    EXPECT_NEAR (f.thumbCentre().y, side - halfMargin, 1.0e-3f);
}

TEST (SliderXY, ADragIsOneGesturePerParameter)
{
    SKIP_WITHOUT_WINDOWS();
    PadFixture f;
    // Created after the fixture, so they are gone before the processor whose parameters they were
    // given.
    test::GestureRecorder x (*f.pad.parameterX), y (*f.pad.parameterY);

    f.window.mouse (f.at (40.0f, 120.0f), test::leftButton);
    for (int step = 1; step <= 10; ++step)
    {
        f.window.mouse (f.at (40.0f + 10.0f * (float) step, 120.0f - 8.0f * (float) step), test::leftButton);
        // A tick after each move lets every step reach the parameters, which is where the minimum
        // of ten changes comes from.
        f.tick();
    }
    f.window.mouse (f.at (145.0f, 35.0f), test::leftButton);   // moved once more since the last tick
    f.window.mouse (f.at (145.0f, 35.0f));   // released there

    for (auto* recorder : { &x, &y })
    {
        EXPECT_EQ (recorder->begins, 1);
        EXPECT_EQ (recorder->ends, 1);
        EXPECT_GE (recorder->changes, 10);
        // No change may fall outside a begin and end pair, or a host recording automation couldn't
        // assign it to the drag.
        EXPECT_EQ (recorder->changesInsideGesture, recorder->changes);
    }
    // The drag ends on the values of the point the user let go at.
    EXPECT_NEAR (f.pad.parameterX->getValue(), (145.0f - halfMargin) / (side - margin), 1.0e-4f);
    // No tick ran between the last move and the release, so the release itself has to send the
    // final point: x is 136.95 / 144.9, about 0.945, and y is 1 - 26.95 / 144.9, about 0.814.
    EXPECT_NEAR (f.pad.parameterY->getValue(), 1.0f - (35.0f - halfMargin) / (side - margin), 1.0e-4f);

    // Afterwards the idle ticks follow the parameters and begin nothing.
    f.tick();
    f.tick();
    EXPECT_EQ (x.begins, 1);
    EXPECT_NEAR (f.thumbCentre().x, 145.0f, 0.01f);
}

TEST (SliderXY, AClickInACornerSendsTheEndsOfBothRangesEvenWithinOneTick)
{
    SKIP_WITHOUT_WINDOWS();
    PadFixture f;
    test::GestureRecorder x (*f.pad.parameterX);
    // Starting both at the middle means that each end value must have been sent by the click.
    test::setNormalised (f.processor, wr1, 0.5f);
    test::setNormalised (f.processor, wr2, 0.5f);

    // The corner lies outside the thumb's travel, so the point is limited to 8.05, 8.05, which
    // maps to exactly 0 and 1. No tick runs between press and release.
    f.window.mouse (f.at (0.0f, 0.0f), test::leftButton);
    f.window.mouse (f.at (0.0f, 0.0f));
    EXPECT_EQ (f.pad.parameterX->getValue(), 0.0f);
    EXPECT_EQ (f.pad.parameterY->getValue(), 1.0f);
    EXPECT_EQ (x.begins, 1);
    EXPECT_EQ (x.ends, 1);
    f.tick();
    EXPECT_NEAR (f.thumbCentre().x, halfMargin, 1.0e-3f);
    EXPECT_NEAR (f.thumbCentre().y, halfMargin, 1.0e-3f);
}

TEST (SliderXY, WithATargetMissingADragMovesTheThumbAndSendsNothing)
{
    SKIP_WITHOUT_WINDOWS();
    PadFixture f;
    auto* x = f.pad.parameterX;
    test::GestureRecorder recorder (*x);
    // One missing target is enough to silence both: the X parameter is still set but must get
    // neither a value nor a gesture.
    f.pad.parameterY = nullptr;
    const auto before = x->getValue();

    f.window.mouse (f.at (30.0f, 30.0f), test::leftButton);
    f.window.mouse (f.at (120.0f, 90.0f), test::leftButton);
    f.tick();
    f.window.mouse (f.at (120.0f, 90.0f));
    // Even the idle tick after the release must not pull the thumb back to the X parameter's
    // unchanged value.
    f.tick();

    EXPECT_EQ (x->getValue(), before);
    EXPECT_EQ (recorder.changes, 0);
    EXPECT_EQ (recorder.begins, 0);
    EXPECT_NEAR (f.thumbCentre().x, 120.0f, 1.0e-3f);   // left where the user put it
    EXPECT_NEAR (f.thumbCentre().y, 90.0f, 1.0e-3f);
}

TEST (SliderXY, ArrowKeysWithAModifierAreNotTaken)
{
    tarvelo::SliderXY pad;
    pad.setDefaultBounds();
    // The handlers are called directly on a pad with no window and no parameters, so this case
    // needs no display.
    pad.mouseDown (test::mouseAt (pad, { 80.0f, 80.0f }));   // the user puts the thumb there
    pad.mouseUp (test::mouseAt (pad, { 80.0f, 80.0f }));
    // A refused key returns false, which lets JUCE offer it to the parent components, and must
    // leave the point where it is.
    EXPECT_FALSE (pad.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (pad.keyPressed (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (pad.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (pad.getPoint(), juce::Point<float> (80.0f, 80.0f));

    EXPECT_TRUE (pad.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // The steps differ by axis: up moves a fifth of the travel, 28.98 pixels to 51.02, while right
    // moves a 24th, 6.0375 pixels to 86.0375.
    EXPECT_NEAR (pad.getPoint().y, 80.0f - (side - margin) / 5.0f, 1.0e-4f);
    EXPECT_TRUE (pad.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_NEAR (pad.getPoint().x, 80.0f + (side - margin) / 24.0f, 1.0e-4f);
}
