#include "editor/widgets/ButtonsSetN.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** A row of n buttons bound to a continuous parameter 0 ... 20, in a window so that it shows. */
struct Row : public ::testing::Test
{
    juce::AudioParameterFloat parameter { juce::ParameterID { "choice", 1 }, "Choice", 0.0f, 20.0f, 0.0f };
    std::unique_ptr<tarvelo::ButtonsSetN> row = std::make_unique<tarvelo::ButtonsSetN>();
    std::vector<int> changes;

    void make (int n)
    {
        for (int i = 0; i < n; ++i)
            row->addItem (juce::String (i));
        row->setBounds (0, 0, 14 * n + 5, 14);
        row->onChange = [this] (int index) { changes.push_back (index); };
        row->setupAsync (parameter);
    }

    void set (float value) { parameter.setValueNotifyingHost (parameter.convertTo0to1 (value)); }

    /** Delivers what has been posted so far. */
    static void deliver()
    {
        bool done = false;
        juce::MessageManager::callAsync ([&done] { done = true; });
        ASSERT_TRUE (test::pumpUntil ([&done] { return done; }));
    }

    int lit() const
    {
        for (int i = 0; i < row->getNumButtons(); ++i)
            if (row->getButton (i).getToggleState())
                return i;
        return -1;
    }
};
}   // namespace

TEST_F (Row, ButtonsFollowTheParameterOneMessageLater)
{
    SKIP_WITHOUT_WINDOWS();
    make (3);
    test::TestWindow window (100, 40);
    window.root.addAndMakeVisible (*row);
    deliver();
    changes.clear();

    struct Case
    {
        float value;
        int lit;
    };
    for (auto c : { Case { 1.0f, 1 }, Case { 1.6f, 2 }, Case { 0.4f, 0 }, Case { 5.0f, 0 } })   // 5: none of these
    {
        SCOPED_TRACE (c.value);
        set (c.value);
        deliver();
        EXPECT_EQ (lit(), c.lit);
        EXPECT_EQ (changes.back(), juce::roundToInt (c.value));   // even an index the row hasn't
    }

    // A click reaches onChange only through the parameter.
    changes.clear();
    row->getButton (2).triggerClick();
    ASSERT_TRUE (test::pumpUntil ([this] { return ! changes.empty(); }));
    EXPECT_EQ (parameter.get(), 2.0f);
    EXPECT_EQ (changes, std::vector<int> { 2 });
    EXPECT_EQ (lit(), 2);
}

TEST_F (Row, AHiddenRowFollowsWithoutCallingBack)
{
    make (3);
    deliver();
    set (2.0f);
    deliver();
    EXPECT_EQ (lit(), 2);
    EXPECT_TRUE (changes.empty());   // not showing
}

TEST_F (Row, TwelveButtonsAtMostEachFollowingItsIndex)
{
    make (13);
    EXPECT_EQ (row->getNumButtons(), 12);
    EXPECT_EQ (row->getNumChildComponents(), 12);
    for (int i = 0; i < 12; ++i)
    {
        set ((float) i);
        deliver();
        EXPECT_EQ (lit(), i);
    }
    // Side by side, each width / count wide; the remainder stays empty at the right.
    row->setSize (125, 14);
    EXPECT_EQ (row->getButton (11).getBounds(), juce::Rectangle<int> (110, 0, 10, 14));
}

TEST_F (Row, AValuePostedToARowThatIsGoneFindsNothing)
{
    make (3);
    set (1.0f);   // posted, not yet delivered
    row.reset();
    deliver();
    SUCCEED();
}

TEST_F (Row, TheTooltipGoesToEveryButton)
{
    make (2);
    row->setTooltip ("pick one");
    for (int i = 0; i < tarvelo::ButtonsSetN::maxButtons; ++i)
        EXPECT_EQ (row->getButton (i).getTooltip(), "pick one");
}
