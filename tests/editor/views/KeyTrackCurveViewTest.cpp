/*
 * The gain function is checked on its own with worked numbers, and then the view that draws it is
 * checked by its pixels. The view listens to the parameter tree it is given. A change only sets a
 * pending flag, which a timer on the message thread later clears by repainting, so automation on
 * another thread does no drawing work.
 */
#include "editor/views/KeyTrackCurveView.h"
#include "engine/voice/KeyTrackCurve.h"
#include "support/AllocationCounter.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include <thread>

using namespace ParameterRow;

namespace
{
struct GainCase
{
    const char* name;
    float frequencyHz, cornerHz, cornerGain, slope, gain;
};

class CurveGain : public ::testing::TestWithParam<GainCase>
{};
}

TEST_P (CurveGain, StartsAtOneMeetsTheCornerGainAndFallsPerOctave)
{
    const auto& c = GetParam();
    EXPECT_NEAR (keyTrackCurve (c.frequencyHz, c.cornerHz, c.cornerGain, c.slope), c.gain, 1.0e-5f);
}

// One octave above the corner, a slope of 0.25 gives an exponent of -0.5 * 0.75, so the gain is
// 0.5 * 0.42 = 0.21. A slope of 1 is held at a factor of 1.5 and gives about 0.089. In the last
// case a corner of 10 Hz acts as 32 Hz, so the corner gain of 0.6 applies there.
INSTANTIATE_TEST_SUITE_P (
    KeyTrackCurveView, CurveGain,
    ::testing::Values (GainCase { "oneAtTheLowEnd", 12.0f, 400.0f, 0.5f, 1.0f, 1.0f },
                       GainCase { "cornerGainAtTheCorner", 400.0f, 400.0f, 0.5f, 1.0f, 0.5f },
                       GainCase { "anOctaveAboveTheCornerFallsTenMDecibels", 800.0f, 400.0f, 0.5f, 0.25f,
                                  0.5f * std::pow (10.0f, -0.5f * 0.75f) },
                       GainCase { "slopeLimitedToThreeL", 800.0f, 400.0f, 0.5f, 1.0f,
                                  0.5f * std::pow (10.0f, -0.5f * 1.5f) },
                       GainCase { "flatAboveTheCornerWithoutSlope", 3000.0f, 400.0f, 0.7f, 0.0f, 0.7f },
                       GainCase { "flatEverywhereAtGainOne", 150.0f, 400.0f, 1.0f, 0.5f, 1.0f },
                       GainCase { "cornerNeverBelowThirtyTwoHertz", 32.0f, 10.0f, 0.6f, 0.2f, 0.6f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (KeyTrackCurveView, GainOneDrawsAFlatLineAtTheTopOfTheBand)
{
    DrelinAudioProcessor processor;
    test::setNormalised (processor, kbgain, 1.0f);
    KeyTrackCurveView view (&processor.apvts);
    view.setSize (120, 52);
    test::Canvas canvas (120, 52);
    view.paint (canvas.g);

    // 5.2 is cut to row 5. The line may be smoothed across two rows, so the loop also accepts row
    // 4.
    const auto yTop = (int) (0.1f * 52.0f);   // the band's top: yBase - span
    const auto isCurve = [] (juce::Colour c) { return c.getBlue() > 150 && c.getGreen() > 150 && c.getRed() < 100; };
    for (int x = 4; x < 116; x += 8)
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (isCurve (canvas.at (x, yTop)) || isCurve (canvas.at (x, yTop - 1)));
        EXPECT_FALSE (isCurve (canvas.at (x, 30)));
    }
}

TEST (KeyTrackCurveView, AutomationOffTheMessageThreadOnlyRaisesAFlagThatTheTimerRepaints)
{
    DrelinAudioProcessor processor;
    auto& gain = test::parameterOfRow (processor, kbgain);

    // Allocations on the automating thread, without the view and with it: the view adds none
    // (posting a message to the message thread would).
    const auto allocationsWhileAutomating = [&gain] {
        std::size_t count = 0;
        std::thread host ([&] {
            test::ScopedAllocationCounter allocations;
            for (int i = 0; i < 20; ++i)
                gain.setValueNotifyingHost ((float) (i % 10) / 10.0f);
            count = allocations.count();
        });
        // Joining before the return makes the thread's write to count visible here.
        host.join();
        return count;
    };

    // The baseline has to be taken before the view exists and starts listening.
    const auto without = allocationsWhileAutomating();
    KeyTrackCurveView view (&processor.apvts);
    EXPECT_EQ (allocationsWhileAutomating(), without);
    // This thread has pumped no messages since the changes, so the timer has had no chance to
    // clear the flag yet.
    EXPECT_TRUE (view.isRepaintPending());
    EXPECT_TRUE (test::pumpUntil ([&] { return ! view.isRepaintPending(); }, 1000));
}

TEST (KeyTrackCurveView, WithoutATreeItDrawsTheDefaultCurveAndListensToNothing)
{
    KeyTrackCurveView view (nullptr);
    view.setSize (120, 52);
    test::Canvas canvas (120, 52);
    view.paint (canvas.g);
    // Smoothed pixels differ from the pure curve colour, hence the wide tolerance and a minimum
    // well below the width of 120.
    EXPECT_GT (canvas.count (juce::Colour (0xe600ffff), 60), 40);   // a curve was drawn
    // With no tree nothing can change, so no timer has to run.
    EXPECT_FALSE (view.isTimerRunning());
}
