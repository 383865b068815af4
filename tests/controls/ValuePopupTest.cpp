// The bubble needs sliders that are on screen, so most of these tests run in a real window
// (xvfb-run) and drive the mouse through the window's peer.

#include <gtest/gtest.h>

#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderKnob.h"
#include "controls/ValuePopup.h"
#include "engine/params/SharedConstants.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace tarvelo;

// The getters take nothing but the slider, so both settings travel with it. A slider nobody
// prepared reads as flags 0 and a timeout of 2000 ms.
TEST (ValuePopupProperties, FlagsAndTimeoutLiveInTheSlidersProperties)
{
    juce::Slider plain, prepared;
    EXPECT_EQ (getValuePopupFlags (plain), 0);
    EXPECT_EQ (getValuePopupTimeout (plain), 2000);

    // The slider starts with JUCE's own value display switched on, so the helper is tried on one
    // that already has a display.
    prepared.setPopupDisplayEnabled (true, true, nullptr);
    setValuePopupDisplay (prepared, true, true, 750);
    // The drag argument counts 1 and the hover argument 2, so true, true gives 3.
    EXPECT_EQ (getValuePopupFlags (prepared), 3);
    EXPECT_EQ (getValuePopupTimeout (prepared), 750);
    setValuePopupDisplay (prepared, false, true, 100);
    // A second call replaces the earlier settings instead of adding to them: false, true leaves 2,
    // not 3.
    EXPECT_EQ (getValuePopupFlags (prepared), 2);
}

TEST (ValuePopupProperties, AttachesOnlySlidersCarryingTheFlagsPropertyDepthFirst)
{
    juce::Component root, panel;
    juce::Slider without, zeroFlags, nested;
    ValuePopup popup;
    root.addChildComponent (popup);
    root.addAndMakeVisible (without);
    root.addAndMakeVisible (zeroFlags);
    root.addAndMakeVisible (panel);
    panel.addAndMakeVisible (nested);
    // The property's presence decides, not its value: a slider with flags 0 is still attached,
    // while one without the property is passed over.
    zeroFlags.getProperties().set (tarvValuePopupFlags, 0);
    setValuePopupDisplay (nested, true, false, 2000);

    popup.attachToSliders (root);
    ASSERT_EQ (popup.getAttachedSliders().size(), 2u);
    // The order follows the component tree: zeroFlags sits directly in root before panel, and
    // nested is found by going down into panel.
    EXPECT_EQ (popup.getAttachedSliders()[0], &zeroFlags);
    EXPECT_EQ (popup.getAttachedSliders()[1], &nested);

    {
        // Declared in an inner block so that it is destroyed while the popup still lists it.
        juce::Slider shortLived;
        setValuePopupDisplay (shortLived, true, true, 2000);
        root.addAndMakeVisible (shortLived);
        popup.attachToSliders (root);   // twice: the same sliders again
    }
    // The list isn't cleared or checked for duplicates on a second attach: 2 entries from the
    // first call plus 3 from the second make 5. The destroyed slider's entry still counts.
    EXPECT_EQ (popup.getAttachedSliders().size(), 5u);
    popup.detachFromSliders();   // copes with the slider already gone
    EXPECT_TRUE (popup.getAttachedSliders().empty());
}

namespace
{
/** An editor-like window: the processor's knobs bound through attachments, one popup. */
struct PopupWindow : ::testing::Test
{
    void SetUp() override
    {
        // If this ends the set-up early, window stays null, which is why TearDown checks it.
        SKIP_WITHOUT_WINDOWS();
        window = std::make_unique<test::TestWindow> (400, 300);
        auto& root = window->root;
        root.setLookAndFeel (&lf);

        for (auto* knob : { &dragKnob, &hoverKnob, &bothKnob, &topKnob, &rightKnob })
        {
            knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            root.addAndMakeVisible (*knob);
        }

        dragKnob.setBounds (150, 150, 40, 40);
        hoverKnob.setBounds (20, 150, 40, 40);
        bothKnob.setBounds (250, 150, 40, 40);
        // Flush with the top edge, so a bubble has no room above it. The next knob spans x 370 to
        // 400 and so touches the right edge of the 400 pixel window.
        topKnob.setBounds (150, 0, 40, 30);
        rightKnob.setBounds (370, 150, 30, 40);
        // The 120 ms knobs let a test wait for the bubble to expire; 2000 ms keeps it up while its
        // position is checked.
        setValuePopupDisplay (dragKnob, true, false, 2000);
        setValuePopupDisplay (hoverKnob, false, true, 120);
        setValuePopupDisplay (bothKnob, true, true, 120);
        setValuePopupDisplay (topKnob, false, true, 2000);
        setValuePopupDisplay (rightKnob, false, true, 2000);

        // Added after the knobs, so it lies in front of them. Attaching has to follow the
        // setValuePopupDisplay calls, because a slider without the flags property is skipped.
        root.addChildComponent (popup);
        popup.attachToSliders (root);
        window->mouse ({ 100, 280 });   // start away from every knob
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown after a skipped SetUp too, and then there is no window.
        if (window != nullptr)
            window->root.setLookAndFeel (nullptr);
    }

    // The attachment makes the slider format its value with the parameter's own text, so this is
    // what the bubble should read.
    juce::String textOf (juce::Slider& s) const { return s.getTextFromValue (s.getValue()); }

    // Members are destroyed in reverse order: the popup goes first, then the attachments, then the
    // knobs they refer to, then the window, and the look-and-feel and processor last.
    DrelinAudioProcessor processor;
    MolvexLookAndFeel_V2 lf;
    std::unique_ptr<test::TestWindow> window;
    SliderKnob dragKnob, hoverKnob, bothKnob, topKnob, rightKnob;
    juce::AudioProcessorValueTreeState::SliderAttachment a1 { processor.apvts, "nfhertz", dragKnob },
        a2 { processor.apvts, "volume2", hoverKnob }, a3 { processor.apvts, "gliderate", bothKnob },
        a4 { processor.apvts, "ps1", topKnob }, a5 { processor.apvts, "masterpitch", rightKnob };
    ValuePopup popup;
};
}

TEST_F (PopupWindow, DragShowsTheParameterTextAboveTheKnobAndReleaseAwayHidesIt)
{
    const auto centre = window->centreOf (dragKnob);
    window->mouse (centre);
    EXPECT_FALSE (popup.isVisible());   // drag only: hovering shows nothing

    window->mouse (centre, test::leftButton);
    ASSERT_TRUE (popup.isVisible());
    EXPECT_TRUE (popup.isDragging());
    EXPECT_EQ (popup.getCurrentSlider(), &dragKnob);
    EXPECT_EQ (popup.text, textOf (dragKnob));
    EXPECT_TRUE (popup.text.contains ("250"));   // the parameter's own value text
    // The gap is 2 pixels: the knob's top is at 150, so the bubble ends at 148. The centres may
    // differ by 1 because widths are halved as integers.
    EXPECT_EQ (popup.getBottom(), dragKnob.getY() - 2);
    EXPECT_NEAR (popup.getBounds().getCentreX(), dragKnob.getBounds().getCentreX(), 1);

    window->mouse (centre.translated (0, -40), test::leftButton);
    EXPECT_EQ (popup.text, textOf (dragKnob));
    EXPECT_NE (processor.apvts.getRawParameterValue ("nfhertz")->load(), 250.0f);

    // From (170, 170) this goes to (30, 250), below hoverKnob's range of 150 to 190, so the
    // release can't open that knob's bubble.
    window->mouse (centre.translated (-140, 80), test::leftButton);   // away from the knob
    // The same position without a button is the release.
    window->mouse (centre.translated (-140, 80));
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (popup.getCurrentSlider(), nullptr);
    EXPECT_FALSE (popup.isDragging());
}

TEST_F (PopupWindow, HoverShowsTheBubbleWhichLeavesWithThePointerOrAfterTheTimeout)
{
    window->mouse (window->centreOf (hoverKnob));
    ASSERT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getCurrentSlider(), &hoverKnob);
    EXPECT_EQ (popup.getTimerInterval(), 120);

    window->mouse ({ 100, 280 });
    EXPECT_FALSE (popup.isVisible());

    // Entering again opens it afresh. The pointer then rests on the knob, so it is the timer that
    // has to hide the bubble.
    window->mouse (window->centreOf (hoverKnob));
    ASSERT_TRUE (popup.isVisible());
    EXPECT_TRUE (test::pumpUntil ([&] { return ! popup.isVisible(); }));   // 120 ms later
}

TEST_F (PopupWindow, ValueChangesWhileHoveringKeepTheBubbleAndRestartItsTimeout)
{
    window->mouse (window->centreOf (hoverKnob));
    ASSERT_TRUE (popup.isVisible());

    // Like turns of the mouse wheel: each change shows the new text and starts the time-out again.
    for (auto db : { -6.0, -3.0, 0.0, 3.0 })
    {
        // The host-side call takes a normalised value, hence the conversion from decibels. On the
        // message thread the attachment updates the slider at once, so the checks below need no
        // pumping.
        processor.apvts.getParameter ("volume2")->setValueNotifyingHost (
            processor.apvts.getParameter ("volume2")->convertTo0to1 ((float) db));
        EXPECT_TRUE (popup.isVisible());
        EXPECT_EQ (popup.text, textOf (hoverKnob));
        EXPECT_TRUE (popup.isTimerRunning());
    }

    EXPECT_TRUE (test::pumpUntil ([&] { return ! popup.isVisible(); }));
}

TEST_F (PopupWindow, DragEndedOverAHoverKnobLeavesTheBubbleForItsTimeout)
{
    const auto centre = window->centreOf (bothKnob);
    window->mouse (centre);
    window->mouse (centre, test::leftButton);
    EXPECT_TRUE (popup.isDragging());
    // Two pixels up is still well inside the 40 pixel knob, so the release counts as hovering over
    // it.
    window->mouse (centre.translated (0, -2), test::leftButton);
    window->mouse (centre.translated (0, -2));   // released over the knob
    EXPECT_FALSE (popup.isDragging());
    EXPECT_TRUE (popup.isVisible());
    EXPECT_TRUE (popup.isTimerRunning());
    EXPECT_TRUE (test::pumpUntil ([&] { return ! popup.isVisible(); }));
}

TEST_F (PopupWindow, BubbleStaysInsideTheParent)
{
    window->mouse (window->centreOf (topKnob));   // no room above: 2 pixels under the knob
    ASSERT_TRUE (popup.isVisible());
    // Above the knob the bubble would start at a negative y, so it flips below: the knob ends at
    // 30 and the bubble starts at 32.
    EXPECT_EQ (popup.getY(), topKnob.getBottom() + 2);

    window->mouse (window->centreOf (rightKnob));   // at the right edge: moved left
    ASSERT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getCurrentSlider(), &rightKnob);
    // Centred on the knob, at x 385, a bubble wider than 30 pixels would pass the parent's edge at
    // 400, so its right side is held there.
    EXPECT_EQ (popup.getRight(), 400);
    EXPECT_LT (popup.getX(), rightKnob.getX());
    EXPECT_EQ (popup.getBottom(), rightKnob.getY() - 2);

    window->mouse ({ 100, 280 });
    window->root.setSize (30, 300);   // narrower than the bubble: cut to the parent's width
    // The knob spans x 20 to 60, so its centre at 40 is outside the 30 pixel parent; x 25 is still
    // on its visible part.
    window->mouse (window->centreOf (hoverKnob).withX (25));
    ASSERT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getX(), 0);
    EXPECT_EQ (popup.getWidth(), 30);
}

TEST_F (PopupWindow, DisabledKnobShowsNoBubble)
{
    hoverKnob.setEnabled (false);
    window->mouse (window->centreOf (hoverKnob));
    EXPECT_FALSE (popup.isVisible());

    hoverKnob.setEnabled (true);
    // The knob's own flag stays on, but JUCE's isEnabled is also false when a parent is disabled.
    dragKnob.getParentComponent()->setEnabled (false);   // disabled through its parent
    window->mouse (window->centreOf (dragKnob));
    window->mouse (window->centreOf (dragKnob), test::leftButton);
    EXPECT_FALSE (popup.isVisible());
    // Releases the button, so the test doesn't end with a drag in progress.
    window->mouse (window->centreOf (dragKnob));
}

TEST_F (PopupWindow, PaintsTheTextOnTheTooltipColours)
{
    window->mouse (window->centreOf (hoverKnob));
    ASSERT_TRUE (popup.isVisible());
    popup.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff303040));
    // Cleared to transparent, so an opaque pixel found below must come from the popup's painting.
    juce::Image image (juce::Image::ARGB, popup.getWidth(), popup.getHeight(), true);
    juce::Graphics g (image);
    popup.paintEntireComponent (g, false);
    // Sampled 2 pixels from the top, clear of the text, so the plain background is read.
    EXPECT_EQ (image.getPixelAt (popup.getWidth() / 2, 2).getARGB(), 0xff303040u);
    // The width must hold the text, rounded up to whole pixels, plus at least 18 pixels of margin.
    EXPECT_GE (popup.getWidth(), (int) std::ceil (popup.getFont().getStringWidthFloat (popup.text)) + 18);
}

TEST_F (PopupWindow, KnobWithZeroFlagsIsAttachedButNeverShowsTheBubble)
{
    // Set after SetUp has attached the popup, so the new value must take effect without attaching
    // again.
    dragKnob.getProperties().set (tarvValuePopupFlags, 0);   // read afresh at every event
    const auto centre = window->centreOf (dragKnob);
    window->mouse (centre);
    window->mouse (centre, test::leftButton);
    window->mouse (centre.translated (0, -20), test::leftButton);
    EXPECT_FALSE (popup.isVisible());
    window->mouse (centre.translated (0, -20));
    EXPECT_FALSE (popup.isVisible());
    EXPECT_NE (processor.apvts.getRawParameterValue ("nfhertz")->load(), 250.0f);   // the knob itself still works
}
