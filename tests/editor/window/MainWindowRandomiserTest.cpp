// The randomiser buttons on a real processor: each click is one host gesture and one undo step per
// click, every value lands inside its range and on its steps, the net values are those of the two
// moves each row is given, and the strength comes from where the button is clicked.
#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/widgets/PaintedButton.h"
#include "editor/window/MainWindowControls.h"
#include "tests/editor/WindowOnProcessor.h"

#include <cmath>

using namespace ParameterRow;

namespace
{
// Rows whose result is scaled by a quarter on each move, which keeps them at or below 0.25 of
// their range.
bool isDamped (int row) { return row == pt1 || row == crap || row == drymix || row == submix; }

/** The randomiser as its two moves per row are defined: each move reads the parameter, moves
    the value towards its farther bound, keeps the complement and writes it straight back, so the
    second move starts from what the parameter made of the first. */
void randomiseMovingTwice (DrelinAudioProcessor& p, float amount, int group, juce::Random& random)
{
    // Both passes of a row run before the next row starts, and a row of another group draws no
    // random number. The generator is therefore used twice per matching row in table order; a
    // different order would pair the draws with other rows and break the exact comparison.
    for (int row = 0; row < numParameters; ++row)
        for (int pass = 0; pass < 2; ++pass)
        {
            const auto& entry = parameterTable[row];
            if (entry.randomGroup != group)
                continue;
            auto& parameter = test::parameterOfRow (p, row);
            const float mn = entry.min, mx = entry.max, span = mx - mn;
            const float f = parameter.getValue() * span + mn;
            const float below = std::abs (f - mn), above = std::abs (mx - f);
            const float m = amount * random.nextFloat();
            // With a range of 0 to 1, a value of 0.4 and m = 0.5, above (0.6) is the larger
            // distance, so the value moves to 0.4 + 0.5 x 0.6 = 0.7. A value exactly in the middle
            // moves up.
            const float moved = below > above ? f - m * below : f + m * above;
            // Subtracting from mx before dividing by span gives the complement already normalised:
            // 0.7 is written as 0.3. The second pass reads that 0.3, or whatever step the
            // parameter snapped it to, and turns it round again.
            parameter.setValueNotifyingHost ((mx - moved) * (isDamped (row) ? 0.25f : 1.0f) / span);
        }
}

/** Every parameter at a value of its own, the same for every processor given the same seed. */
void scatter (DrelinAudioProcessor& p, int seed)
{
    juce::Random random (seed);
    for (int row = 0; row < numParameters; ++row)
        test::setNormalised (p, row, random.nextFloat());
}

std::vector<float> normalisedValues (DrelinAudioProcessor& p)
{
    std::vector<float> values;
    for (int row = 0; row < numParameters; ++row)
        values.push_back (test::parameterOfRow (p, row).getValue());
    return values;
}

juce::Button& buttonOf (MainWindow& w, int group)
{
    // Any group other than 1 or 2 gives the envelope button.
    return group == 1   ? *w.controls().randomizeOscillatorsButton
           : group == 2 ? *w.controls().randomizeFiltersButton
                        : *w.controls().randomizeEnvelopeButton;
}

/** Every value a parameter sends to its listeners (the host among them). */
struct SentValues : juce::AudioProcessorParameter::Listener
{
    // Listens to every parameter until it is destroyed, so it must not outlive the processor, to
    // which it keeps a reference.
    explicit SentValues (DrelinAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~SentValues() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    // The index is the parameter's place in the processor; the range test uses it as a row of
    // parameterTable to name a failing parameter.
    void parameterValueChanged (int index, float value) override { sent.push_back ({ index, value }); }
    void parameterGestureChanged (int, bool) override {}

    DrelinAudioProcessor& processor;
    std::vector<std::pair<int, float>> sent;
};

struct Randomiser : public ::testing::Test, public test::WindowOnProcessor
{};
}   // namespace

TEST_F (Randomiser, NetValuesAreThoseOfTwoMovesPerRowEachStartingFromWhatTheParameterHeld)
{
    auto& w = open();
    // A second processor without a window, changed only by scatter and the two-move helper, so it
    // holds the expected result.
    DrelinAudioProcessor reference;
    for (int group : { 1, 2, 3 })
        for (float amount : { 0.0f, 0.35f, 1.0f })
            for (int seed : { 11, 12, 13 })
            {
                SCOPED_TRACE ("group " + juce::String (group) + ", amount " + juce::String (amount) + ", seed "
                              + juce::String (seed));
                scatter (processor, seed);
                scatter (reference, seed);

                // The buttons share one generator that runs on from click to click. Seeding it
                // right before the call gives the window the same draws as the local generator
                // below.
                MainWindow::randomiserRandom().setSeed (seed);
                w.randomiseParameters (amount, group);
                juce::Random random (seed);
                randomiseMovingTwice (reference, amount, group, random);

                // All rows are compared, not just those of the group, so a row changed by mistake
                // in another section shows up here too. Equality is exact because both sides
                // should do the same arithmetic.
                const auto got = normalisedValues (processor), expected = normalisedValues (reference);
                for (int row = 0; row < numParameters; ++row)
                    EXPECT_EQ (got[(size_t) row], expected[(size_t) row]) << parameterTable[row].id;
            }
}

TEST_F (Randomiser, AtStrengthZeroFullRangeRowsKeepTheirValueAndDampedRowsFallIntoTheirLowestQuarter)
{
    auto& w = open();
    for (int group : { 1, 2 })
    {
        for (int row : { pt1, crap, drymix, submix, hr1, ps1, qafilter1 })
            test::setNormalised (processor, row, 0.4f);
        w.randomiseParameters (0.0f, group);

        for (int row : { pt1, crap, drymix, submix, hr1, ps1, qafilter1 })
        {
            if (parameterTable[row].randomGroup != group)
                continue;
            // At strength zero only the complements remain. A full-range row goes 0.4, 0.6, 0.4. A
            // damped row goes (1 - 0.4) x 0.25 = 0.15, then (1 - 0.15) x 0.25 = 0.2125.
            EXPECT_NEAR (test::parameterOfRow (processor, row).getValue(), isDamped (row) ? 0.2125f : 0.4f, 1.0e-6f)
                << parameterTable[row].id;
        }
    }
}

TEST_F (Randomiser, EveryValueStaysInItsRangeOnItsStepsAndOtherSectionsAreNotTouched)
{
    auto& w = open();
    SentValues host (processor);
    int seed = 100;
    for (int group : { 1, 2, 3 })
        for (float amount : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            SCOPED_TRACE ("group " + juce::String (group) + ", amount " + juce::String (amount));
            scatter (processor, seed);
            // Some rows start at their ends and at the exact middle.
            for (int row = 0; row < numParameters; ++row)
                if (row % 5 < 3)
                    test::setNormalised (processor, row, (float) (row % 5) * 0.5f);

            // The values are not scattered again between clicks, so each click starts from the
            // result of the one before, while the seed is new each time.
            for (int click = 0; click < 100; ++click)
            {
                MainWindow::randomiserRandom().setSeed (++seed);
                const auto before = normalisedValues (processor);
                host.sent.clear();
                w.randomiseParameters (amount, group);
                const auto after = normalisedValues (processor);

                for (int row = 0; row < numParameters; ++row)
                {
                    const auto& entry = parameterTable[row];
                    if (entry.randomGroup != group)
                    {
                        ASSERT_EQ (after[(size_t) row], before[(size_t) row]) << entry.id;
                        continue;
                    }
                    auto& parameter = test::parameterOfRow (processor, row);
                    const float plain = parameter.convertFrom0to1 (after[(size_t) row]);
                    ASSERT_TRUE (plain >= entry.min && plain <= entry.max) << entry.id << " " << plain;
                    // An interval of 0 means a continuous parameter, which has no grid to check.
                    // Otherwise the distance from the minimum, counted in steps, has to be whole
                    // to within a thousandth of a step.
                    if (entry.interval > 0.0f)
                    {
                        const float steps = (plain - entry.min) / entry.interval;
                        ASSERT_NEAR (steps, std::round (steps), 1.0e-3f) << entry.id << " " << plain;
                    }
                    if (isDamped (row))
                    {
                        ASSERT_LE (after[(size_t) row], 0.25f) << entry.id;
                    }
                }
                // Checks what was sent along the way as well as the final state: a value outside 0
                // to 1 would reach the host even if the parameter later settled inside its range.
                for (auto [index, value] : host.sent)
                    ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << parameterTable[index].id << " " << value;
            }
        }

    // The two choice rows land on choices they have.
    auto* pitchTrack = dynamic_cast<juce::AudioParameterChoice*> (&test::parameterOfRow (processor, md1));
    auto* oscillatorMode = dynamic_cast<juce::AudioParameterChoice*> (&test::parameterOfRow (processor, oscchoice));
    ASSERT_TRUE (pitchTrack != nullptr && oscillatorMode != nullptr);
    for (int click = 0; click < 200; ++click)
    {
        w.randomiseParameters (1.0f, 1);
        ASSERT_TRUE (pitchTrack->getIndex() >= 0 && pitchTrack->getIndex() < 3);
        ASSERT_TRUE (oscillatorMode->getIndex() >= 0 && oscillatorMode->getIndex() < 2);
        auto& asHost = test::parameterOfRow (processor, md1);
        // The value a host reads must be that of the choice itself, not of a point between two:
        // with three choices, index 1 reads as 0.5.
        ASSERT_EQ (asHost.getValue(), asHost.convertTo0to1 ((float) pitchTrack->getIndex()));
    }
}

TEST_F (Randomiser, AClickSendsEachRowOnceAsOneGestureAndIsOneUndoStep)
{
    auto& w = open();
    scatter (processor, 5);
    processor.apvts.copyState();   // what came before is settled
    // Cleared only after copyState() has written the scattered values into the tree, since that
    // writing is itself recorded for undo.
    processor.undoManager.clearUndoHistory();

    std::vector<std::unique_ptr<test::GestureRecorder>> recorders;
    for (int row = 0; row < numParameters; ++row)
        if (parameterTable[row].randomGroup == 2)
            recorders.push_back (std::make_unique<test::GestureRecorder> (test::parameterOfRow (processor, row)));
    const auto before = normalisedValues (processor);

    w.randomiseParameters (0.8f, 2);
    // The number of table rows in group 2. Adding a row to that group or taking one out changes
    // it, and the check also keeps the loop below from passing on an empty list.
    ASSERT_EQ (recorders.size(), 15u);
    for (auto& r : recorders)
    {
        SCOPED_TRACE (r->parameter.getName (32));
        EXPECT_EQ (r->begins, 1);
        EXPECT_EQ (r->ends, 1);
        EXPECT_EQ (r->changes, 1);   // no passing value: a switch never flips for a moment
        EXPECT_EQ (r->changesInsideGesture, 1);
    }
    const auto after = normalisedValues (processor);
    // Without a real change the comparisons after undo and redo would prove nothing.
    EXPECT_NE (after, before);

    // A later change is a step of its own: it neither joins the click nor the click it.
    test::setNormalised (processor, volume2, 0.2f);
    processor.apvts.copyState();

    auto& undo = processor.undoManager;
    // After this undo the description is that of the next step back, which is the click.
    ASSERT_TRUE (undo.undo());   // the master gain
    EXPECT_EQ (undo.getUndoDescription(), "Randomize filters");
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (undo.canUndo());
    for (int row = 0; row < numParameters; ++row)
        EXPECT_NEAR (test::parameterOfRow (processor, row).getValue(), before[(size_t) row], 1.0e-6f)
            << parameterTable[row].id;

    ASSERT_TRUE (undo.redo());
    for (int row = 0; row < numParameters; ++row)
    {
        // One redo replays the click alone. The change to volume2 belongs to the step after it and
        // is left out.
        if (row == volume2)
            continue;
        EXPECT_NEAR (test::parameterOfRow (processor, row).getValue(), after[(size_t) row], 1.0e-6f)
            << parameterTable[row].id;
    }
}

TEST_F (Randomiser, TheStrengthIsWhereAlongTheButtonTheClickLands)
{
    SKIP_WITHOUT_WINDOWS();
    settings.values[SettingIndex::glb_rnd] = 1;
    auto& w = openOnDesk();
    DrelinAudioProcessor reference;

    struct Case
    {
        int group;
        float x;
        // The share of the button's width left of the click: 46 / 92 = 0.5, 23 / 92 = 0.25. These
        // fractions are exact in binary, so the results can be compared exactly.
        float amount;
    };   // x along the 92-pixel button
    for (auto c :
         { Case { 1, 0.0f, 0.0f }, Case { 2, 46.0f, 0.5f }, Case { 3, 23.0f, 0.25f }, Case { 1, 69.0f, 0.75f } })
    {
        SCOPED_TRACE ("group " + juce::String (c.group) + " at " + juce::String (c.x));
        scatter (processor, 7);
        scatter (reference, 7);
        MainWindow::randomiserRandom().setSeed (99);
        clickAt (buttonOf (w, c.group), { c.x, 6.0f });
        juce::Random random (99);
        randomiseMovingTwice (reference, c.amount, c.group, random);
        EXPECT_EQ (normalisedValues (processor), normalisedValues (reference));
    }

    // In the scaled editor the position is measured in the button's own units, and never leaves 0 ... 1.
    desk->root.setSize (1238, MainWindow::heightForWidth (1238));
    w.setWindowWidth (1238);
    // The editor is scaled by a transform of about 1.54 while the button keeps its own width of 92
    // units. This is asserted first because the cases below mean nothing at scale 1.
    ASSERT_FLOAT_EQ (w.getTransform().mat00, 1238.0f / 804.0f);
    auto& button = *w.controls().randomizeFiltersButton;
    for (auto [x, amount] : { std::pair { 0.0f, 0.0f }, std::pair { 46.0f, 0.5f }, std::pair { 91.0f, 91.0f / 92.0f },
                              std::pair { -30.0f, 0.0f }, std::pair { 200.0f, 1.0f } })
    {
        // clickAmount() is given only the button, so the pointer has to be in place before the
        // call. Rounding to whole screen pixels can shift it by half a pixel, about a third of a
        // button unit or 0.0035 of the width, which the tolerance of 0.01 covers.
        juce::Desktop::setMousePosition (button.localPointToGlobal (juce::Point<float> (x, 6.0f)).roundToInt());
        EXPECT_NEAR (MainWindow::clickAmount (button), amount, 0.01f) << x;
    }
}
