// A right click on any slider that carries a learn menu opens the menu and nothing else: the value
// stays, and the host hears of no change and no gesture. The events go through a real window
// (xvfb-run), where the slider handles a press before the learn menu's listener sees it.

#include <gtest/gtest.h>

#include "controls/CustomHorizontalSlider.h"
#include "controls/MidiCCLearnAttachment.h"
#include "controls/SliderAHD.h"
#include "controls/SliderBlend2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace tarvelo;

namespace
{
/** One of our slider controls, made and placed as the editor would, and the slider in it
        that the parameter and the learn menu are attached to. */
struct SliderCase
{
    const char* name;
    const char* parameterID;
    juce::Rectangle<int> bounds;
    float pressHeight;   // where in the slider's height to press: clear of any text box
    std::function<std::unique_ptr<juce::Component> (juce::Font&)> make;
    std::function<juce::Slider&(juce::Component&)> sliderOf;
};

void PrintTo (const SliderCase& c, std::ostream* os) { *os << c.name; }

template <typename Composite>
juce::Slider& innerSlider (juce::Component& c)
{
    return dynamic_cast<Composite&> (c).slider;
}

juce::Slider& itself (juce::Component& c) { return dynamic_cast<juce::Slider&> (c); }

/** Every call the host would see from the parameter. */
struct HostRecord : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++valueChanges; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    int valueChanges = 0, gestures = 0;
};

class RightClickOnASlider : public ::testing::TestWithParam<SliderCase>
{
protected:
    ~RightClickOnASlider() override
    {
        processor.midiCCLearnManager.forgetAll();   // the map file is shared between tests
        processor.midiCCLearnManager.learnTarget.store (nullptr);
    }

    DrelinAudioProcessor processor;
    juce::Font font { 9.0f };
};

bool menuOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

/** A dismissed menu's result is posted as it closes: runs the loop until a message posted after it. */
bool deliverMenuResult()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return test::pumpUntil ([delivered] { return *delivered; });
}
}

TEST_P (RightClickOnASlider, OpensTheLearnMenuAndLeavesTheValueAlone)
{
    SKIP_WITHOUT_WINDOWS();
    const auto& c = GetParam();
    test::TestWindow window (400, 200);
    auto control = c.make (font);
    control->setBounds (c.bounds);
    window.root.addAndMakeVisible (*control);
    auto& slider = c.sliderOf (*control);

    // A menu closes at once in a process that has no focused window.
    window.root.getPeer()->grabFocus();
    ASSERT_TRUE (test::pumpUntil ([&] { return window.root.getPeer()->isFocused(); }));

    auto* parameter = processor.apvts.getParameter (c.parameterID);
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.5f);
    juce::AudioProcessorValueTreeState::SliderAttachment sliderAttachment (processor.apvts, c.parameterID, slider);
    auto learn = std::make_unique<MidiCCLearnAttachment> (processor.midiCCLearnManager, processor.apvts, c.parameterID,
                                                          &slider, &window.root);
    HostRecord host;
    parameter->addListener (&host);

    // A drag across most of the slider, rightwards and upwards.
    const auto at = [&] (float acrossSlider, float upwards) {
        return window.root.getLocalPoint (&slider,
                                          juce::Point<float> (acrossSlider * (float) slider.getWidth(),
                                                              c.pressHeight * (float) slider.getHeight() - upwards));
    };
    const auto drag = [&] (juce::ModifierKeys button) {
        window.mouse (at (0.1f, 0.0f), button);
        window.mouse (at (0.5f, 10.0f), button);
        window.mouse (at (0.9f, 20.0f), button);
        window.mouse (at (0.9f, 20.0f), {});
    };

    // The drag with the left button is the slider's own: the value moves, the host is told.
    drag (test::leftButton);
    EXPECT_NE (parameter->getValue(), 0.5f);
    EXPECT_GT (host.valueChanges, 0);
    EXPECT_EQ (host.gestures, 2);   // begin and end

    parameter->setValueNotifyingHost (0.5f);
    host.valueChanges = host.gestures = 0;
    const auto valueBefore = slider.getValue();
    const auto expectUntouched = [&] (const char* when) {
        SCOPED_TRACE (when);
        EXPECT_EQ (slider.getValue(), valueBefore);
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.5f);
        EXPECT_EQ (host.valueChanges, 0);
        EXPECT_EQ (host.gestures, 0);
    };

    drag (test::rightButton);
    EXPECT_TRUE (menuOpen()) << "the right press opens the learn menu";
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (deliverMenuResult());
    EXPECT_EQ (processor.midiCCLearnManager.learnTarget.load(), nullptr) << "the menu was dismissed, not chosen from";
    expectUntouched ("right drag opening the learn menu");

    // With no menu to take the pointer, the drag itself reaches the slider.
    learn.reset();
    drag (test::rightButton);
    EXPECT_FALSE (menuOpen());
    expectUntouched ("right drag without a menu");

    parameter->removeListener (&host);
}

INSTANTIATE_TEST_SUITE_P (
    LearnableSliders, RightClickOnASlider,
    ::testing::Values (SliderCase { "Knob",
                                    "qafilter1",
                                    { 20, 20, 60, 60 },
                                    0.5f,
                                    [] (juce::Font&) -> std::unique_ptr<juce::Component> {
                                        auto knob = std::make_unique<SliderKnob>();
                                        knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                                        return knob;
                                    },
                                    itself },
                       SliderCase { "Blend",
                                    "wr1",
                                    { 20, 20, 160, 32 },
                                    0.5f,
                                    [] (juce::Font&) -> std::unique_ptr<juce::Component> {
                                        return std::make_unique<SliderBlend2> ("");
                                    },
                                    innerSlider<SliderBlend2> },
                       SliderCase { "HorizontalSlider",
                                    "oscfix",
                                    { 20, 20, 160, 32 },
                                    0.5f,
                                    [] (juce::Font&) -> std::unique_ptr<juce::Component> {
                                        return std::make_unique<CustomHorizontalSlider> ("Beating");
                                    },
                                    innerSlider<CustomHorizontalSlider> },
                       SliderCase { "NoiseEnvelope",
                                    "se1",
                                    { 20, 20, 160, 60 },
                                    0.8f,   // below the slider's text box
                                    [] (juce::Font& font) -> std::unique_ptr<juce::Component> {
                                        return std::make_unique<SliderAHD> ("noise env", font);
                                    },
                                    innerSlider<SliderAHD> },
                       SliderCase { "Panel",
                                    "sf1",
                                    { 20, 20, 160, 24 },
                                    0.5f,
                                    [] (juce::Font&) -> std::unique_ptr<juce::Component> {
                                        return std::make_unique<SliderPanel>();
                                    },
                                    itself }),
    [] (const ::testing::TestParamInfo<SliderCase>& row) { return std::string (row.param.name); });
