/*
 * Exercises the message box first on its own, through its layout, key handling, fields and
 * painting, and then inside a real window for focus. An owner adds its fields, shows the box and
 * gets 1 or 0 through onResult; the box then hides but stays a child of its parent, ready to be
 * shown again. Clicks and focus changes arrive through the message loop, so those tests pump
 * messages until the state is reached, while key presses act at once.
 */
#include <gtest/gtest.h>

#include "controls/MolvexLookAndFeel_V1.h"
#include "controls/MsgBoxChildComponent.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::MsgBoxChildComponent;

namespace
{
// The text character is 0, so a key is recognised by its code and modifiers alone.
juce::KeyPress key (int code, int mods = 0) { return juce::KeyPress (code, juce::ModifierKeys (mods), 0); }
}

TEST (MsgBox, LaysOutTitleMessageFieldsAndButtonsInTheBox)
{
    MsgBoxChildComponent box ("Title", "Message", true);
    box.addTextField ("CC", {}, "0123456789");
    box.addTextField ("Min", "0.0", {});
    box.addTextField ("Max", "1.0", {});
    box.setSize (240, 140);

    // The title takes 0.2 of the height, 28 of 140, and its font 0.6 of that, 16.8.
    EXPECT_EQ (box.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 240, 28));
    EXPECT_EQ (box.messageLabel.getBounds(), juce::Rectangle<int> (0, 28, 240, 36));   // 28 .. 64.4
    EXPECT_FLOAT_EQ (box.titleLabel.getFont().getHeight(), 16.8f);
    // Fields are 48 wide with gaps of 24: 24, then 24 + 48 + 24 = 96, then 168, which ends at 216
    // and leaves 24 on the right.
    EXPECT_EQ (box.findField ("CC")->getBounds(), juce::Rectangle<int> (24, 64, 48, 28));
    EXPECT_EQ (box.findField ("Min")->getX(), 96);
    EXPECT_EQ (box.findField ("Max")->getX(), 168);
    EXPECT_EQ (box.okButton.getBounds(), juce::Rectangle<int> (54, 125, 38, 14));
    EXPECT_EQ (box.cancelButton.getX(), 147);

    box.cancelButton.setVisible (false);   // reused as a one-button box
    // Hiding a button does not change the size of the box, so the layout has to be run again by
    // hand to centre the one that is left.
    box.resized();
    EXPECT_EQ (box.okButton.getX(), 101);   // centred at 100.8
    // Both start as true because the call below writes its answers into them; a false can then
    // only come from the label.
    bool clicks = true, childClicks = true;
    box.titleLabel.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST (MsgBox, ReturnGivesOneEscapeZeroAndModifiedKeysPassThrough)
{
    MsgBoxChildComponent box ("Title", "Message", false);
    std::vector<int> results;
    // The order is part of the contract: a callback can still rely on the box being visible, since
    // hiding comes after it.
    box.onResult = [&] (int r) {
        EXPECT_TRUE (box.isVisible());   // told before it hides
        results.push_back (r);
    };

    struct Case
    {
        juce::KeyPress key;
        bool consumed;
    };
    for (auto c : { Case { key (juce::KeyPress::returnKey), true }, Case { key (juce::KeyPress::escapeKey), true },
                    Case { key (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier), false },
                    Case { key (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier), false },
                    Case { key ('a'), false } })
    {
        // A consumed key has hidden the box, so it is shown again before each case.
        box.setVisible (true);
        EXPECT_EQ (box.keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (box.isVisible(), ! c.consumed);
    }
    // Two entries for five keys: a key that is passed on reports no result either.
    EXPECT_EQ (results, (std::vector<int> { 1, 0 }));   // Escape closes even without Cancel

    box.onResult = nullptr;   // closing without a callback only hides
    box.setVisible (true);
    // triggerClick only posts the click, so the box is still visible until messages have been
    // pumped.
    box.okButton.triggerClick();
    EXPECT_TRUE (test::pumpUntil ([&] { return ! box.isVisible(); }));
}

TEST (MsgBox, FieldsAreFoundByExactNameAndFilterTheirInput)
{
    MsgBoxChildComponent box ("Enter", "", true);
    box.addTextField ("CC", "", "0123456789");
    box.addTextField ("Any", "", "");
    // A duplicate name is accepted, but lookup by name keeps finding the earlier field. The
    // different text shows which one was found.
    box.addTextField ("CC", "second", "");

    // Stops the test here if the field is missing, as the next lines dereference it.
    ASSERT_NE (box.findField ("CC"), nullptr);
    EXPECT_EQ (box.findField ("CC")->getText(), "");   // the first of that name
    EXPECT_EQ (box.findField ("cc"), nullptr);
    EXPECT_EQ (box.findField ("Nope"), nullptr);

    // Characters outside the allowed set are dropped one by one and the rest is kept; the input is
    // not refused as a whole. An empty set, as for "Any", allows everything.
    box.findField ("CC")->insertTextAtCaret ("1.2a3");
    EXPECT_EQ (box.findField ("CC")->getText(), "123");
    box.findField ("Any")->insertTextAtCaret ("1.2a3");
    EXPECT_EQ (box.findField ("Any")->getText(), "1.2a3");
}

TEST (MsgBox, CustomBackgroundAndItsDarkerOutline)
{
    MsgBoxChildComponent box ("Title", "", false);
    box.setSize (240, 140);
    box.setBackgroundColour (juce::Colour (0xff484857));
    test::Canvas canvas (240, 140);
    // Calls paint alone, so the child labels and buttons do not cover the sampled background.
    box.paint (canvas.g);
    EXPECT_EQ (canvas.at (120, 100).getARGB(), 0xff484857u);
    EXPECT_EQ (canvas.at (0, 70).getARGB(), juce::Colour (0xff484857).darker (0.9f).getARGB());

    tarvelo::MolvexLookAndFeel_V1 lf;   // without one: the window colour, darker and turned in hue
    MsgBoxChildComponent plain ("Title", "", false);
    plain.setLookAndFeel (&lf);
    plain.setSize (240, 140);
    plain.paint (canvas.g);
    // The hue is a fraction of a full turn and wraps, so turning it by 0.9 equals turning it back
    // by 0.1.
    const auto expected = lf.findColour (juce::ResizableWindow::backgroundColourId).darker (0.1f).withRotatedHue (0.9f);
    EXPECT_TRUE (test::Canvas::near (canvas.at (120, 100), expected, 1));
    plain.setLookAndFeel (nullptr);
}

TEST (MsgBoxWindow, ShownInsideItsParentItTakesTheFocusAndReturnInAFieldCloses)
{
    SKIP_WITHOUT_WINDOWS();
    // The odd size puts the centre on a whole pixel, (250, 150), so the box starts at 250 - 120 =
    // 130 and 150 - 70 = 80.
    test::TestWindow window (501, 301);
    MsgBoxChildComponent box ("CC", "Enter a controller", true);
    box.addTextField ("CC", "7", "0123456789");
    // Neither of the two possible answers, so a callback that is not called shows up.
    int result = -1;
    box.onResult = [&] (int r) { result = r; };

    box.showInside (window.root);
    EXPECT_EQ (box.getParentComponent(), &window.root);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (130, 80, 240, 140));   // centred on (250, 150)
    // With true, focus on a child of the box counts as well; which of them receives it is left
    // open.
    EXPECT_TRUE (test::pumpUntil ([&] { return box.hasKeyboardFocus (true); }));

    box.findField ("CC")->grabKeyboardFocus();
    ASSERT_TRUE (test::pumpUntil ([&] { return box.findField ("CC")->hasKeyboardFocus (false); }));
    // Goes in through the window's peer and so reaches the focused field first, not the box
    // directly.
    window.root.getPeer()->handleKeyPress (key (juce::KeyPress::returnKey));   // as typed
    EXPECT_EQ (result, 1);
    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (box.getParentComponent(), &window.root);   // hidden, kept for the next question
    EXPECT_EQ (box.findField ("CC")->getText(), "7");

    box.showInside (window.root);   // shown again: focus again, and Escape answers 0
    EXPECT_TRUE (test::pumpUntil ([&] { return box.hasKeyboardFocus (true); }));
    window.root.getPeer()->handleKeyPress (key (juce::KeyPress::escapeKey));
    EXPECT_EQ (result, 0);
}

TEST (MsgBox, FieldAddedBeforeTheBoxHasItsSizeStillShowsItsText)
{
    // The fields are created while the box still has no size, so their text is first laid out in
    // an empty area and must appear once the box gets its bounds.
    MsgBoxChildComponent box ("Learn", "Range", true);   // as owners do: fields first, size when shown
    box.addTextField ("Min", "0.25", {});
    box.setSize (240, 140);
    box.setVisible (true);

    auto& field = *box.findField ("Min");
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // A new text colour applies to text entered later; what is already in the field has to be
    // recoloured explicitly.
    field.applyColourToAllText (juce::Colours::white);
    test::Canvas canvas (field.getWidth(), field.getHeight());
    field.paintEntireComponent (canvas.g, false);
    EXPECT_GT (canvas.count (juce::Colours::white, 60), 10);
}
