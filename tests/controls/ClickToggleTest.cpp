#include <gtest/gtest.h>

#include "controls/ClickToggle.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"

using tarvelo::ClickToggle;

namespace
{
struct BoundToggle : ::testing::Test
{
    BoundToggle()
    {
        toggle.setBounds (0, 0, 60, 20);
        toggle.setVisible (true);
    }

    void click (juce::ModifierKeys mods)
    {
        toggle.mouseDown (test::mouseAt (toggle, { 10, 10 }, mods));
        toggle.mouseUp (test::mouseAt (toggle, { 10, 10 }, mods.withoutMouseButtons()));
    }

    bool arpOn() const { return processor.apvts.getRawParameterValue ("arpon")->load() > 0.5f; }

    DrelinAudioProcessor processor;
    ClickToggle toggle { "Arp" };
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment { processor.apvts, "arpon", toggle };
};

const juce::ModifierKeys ctrlShift { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier };
}

TEST_F (BoundToggle, PlainClickTogglesTheBoundParameter)
{
    ASSERT_FALSE (arpOn());
    click (test::leftButton);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (arpOn());
    click (test::leftButton);
    EXPECT_FALSE (arpOn());
}

TEST_F (BoundToggle, CtrlShiftLeftClickIsSwallowedWithItsDragAndRelease)
{
    const auto mods = ctrlShift.withFlags (juce::ModifierKeys::leftButtonModifier);
    toggle.mouseDown (test::mouseAt (toggle, { 10, 10 }, mods));
    EXPECT_FALSE (toggle.isDown());   // no pressed state
    toggle.mouseDrag (test::mouseAt (toggle, { 11, 10 }, mods));
    EXPECT_FALSE (toggle.isDown());
    toggle.mouseUp (test::mouseAt (toggle, { 11, 10 }, ctrlShift));
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FALSE (arpOn());

    click (test::leftButton);   // the next plain click works as usual
    EXPECT_TRUE (arpOn());
}

TEST_F (BoundToggle, RightClickOnlyCallsTheCallbackEvenWithCtrlShift)
{
    int calls = 0;
    toggle.onRightClick = [&] { ++calls; };
    click (test::rightButton);
    click (ctrlShift.withFlags (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (calls, 2);
    EXPECT_FALSE (arpOn());

    toggle.onRightClick = nullptr;   // without a callback a right click does nothing at all
    click (test::rightButton);
    EXPECT_FALSE (arpOn());
}

TEST_F (BoundToggle, FollowsASecondParameterAndOnlyTheLastOneGiven)
{
    auto* mode = processor.apvts.getParameter ("arpmode");
    auto* rate = processor.apvts.getParameter ("arprate");
    mode->setValueNotifyingHost (mode->convertTo0to1 (3.0f));

    std::vector<float> received;
    toggle.onAsyncValue = [&] (float v) { received.push_back (v); };
    toggle.setupAsync (*mode, &processor.undoManager);
    EXPECT_EQ (received, std::vector<float> { 3.0f });   // at once, in the parameter's own range

    toggle.asyncAttachment->setValueAsCompleteGesture (5.0f);
    EXPECT_FLOAT_EQ (mode->convertFrom0to1 (mode->getValue()), 5.0f);
    EXPECT_EQ (received, (std::vector<float> { 3.0f, 5.0f }));

    toggle.setupAsync (*rate, nullptr);
    received.clear();
    mode->setValueNotifyingHost (mode->convertTo0to1 (1.0f));   // on the message thread: delivered at once, if at all
    EXPECT_TRUE (received.empty());
    rate->setValueNotifyingHost (rate->convertTo0to1 (2.0f));
    EXPECT_EQ (received, std::vector<float> { 2.0f });
    EXPECT_FALSE (toggle.getToggleState());   // the button's own state is untouched
}
