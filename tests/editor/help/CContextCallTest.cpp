#include "editor/help/CContextCall.h"
#include "editor/widgets/IgnoresTooltipCopyClick.h"
#include "editor/help/TranslatorUrl.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/platform/LocaleVariables.h"

#include <gtest/gtest.h>

namespace
{
const juce::ModifierKeys gesture { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier
                                   | juce::ModifierKeys::leftButtonModifier };

struct TooltipPanel : juce::Component, juce::SettableTooltipClient
{};

/** A window with the listener on it as the editor attaches it: for the window and everything in it. */
struct CopyAndTranslate : ::testing::Test
{
    void SetUp() override
    {
        SKIP_WITHOUT_WINDOWS();
        window = std::make_unique<test::TestWindow> (300, 200);
        button.setClickingTogglesState (true);
        button.setTooltip ("A/B test");
        button.onClick = [this] { ++clicks; };
        button.setBounds (10, 10, 80, 20);
        panel.setTooltip ("panel tip");
        panel.setBounds (10, 50, 120, 40);
        caption.setBounds (10, 10, 60, 20);
        panel.addAndMakeVisible (caption);
        bare.setBounds (10, 120, 80, 20);
        silent.setClickingTogglesState (true);
        silent.setBounds (10, 150, 80, 20);
        for (auto* c : std::initializer_list<juce::Component*> { &button, &panel, &bare, &silent })
            window->root.addAndMakeVisible (c);
        window->root.addMouseListener (call.get(), true);
        platform::copyTextToClipboard ("sentinel");
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->root.removeMouseListener (call.get());
    }

    void click (juce::Component& c, juce::ModifierKeys mods)
    {
        // As the windowing system sends them: the pointer arrives, is pressed, moves a little and
        // is released. The keys held come from the framework's record of them, which the system's
        // own events would keep up to date; the buttons come with each event.
        const auto at = window->centreOf (c), moved = at + juce::Point<float> (2.0f, 1.0f);
        const auto keys = mods.withoutMouseButtons();
        juce::ModifierKeys::currentModifiers = keys;
        window->mouse (at, keys);
        juce::ModifierKeys::currentModifiers = mods;
        window->mouse (at, mods);
        window->mouse (moved, mods);
        juce::ModifierKeys::currentModifiers = keys;
        window->mouse (moved, keys);
        juce::ModifierKeys::currentModifiers = {};
    }

    juce::AlertWindow* box() const { return call->getOpenBox(); }

    void press (const juce::String& buttonText)
    {
        ASSERT_NE (box(), nullptr);
        for (auto* child : box()->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == buttonText)
                b->triggerClick();
        ASSERT_TRUE (test::pumpUntil ([this] { return box() == nullptr; }));
        test::pumpUntil ([] { return false; }, 50);
    }

    test::ScopedLocaleVariables german { nullptr, nullptr, "de_DE.UTF-8" };
    test::RecordingOpener opener;
    std::unique_ptr<test::TestWindow> window;
    std::unique_ptr<CContextCall> call = std::make_unique<CContextCall>();
    tarvelo::IgnoresTooltipCopyClick<juce::TextButton> button;
    TooltipPanel panel;
    juce::Label caption;
    juce::Component bare;
    tarvelo::IgnoresTooltipCopyClick<juce::TextButton> silent;   // no tooltip: no box takes the drag and release
    int clicks = 0;
};
}   // namespace

TEST_F (CopyAndTranslate, CopiesTheTooltipAndOpensTheTranslatorWithItOnOk)
{
    click (button, gesture);
    EXPECT_EQ (platform::getTextFromClipboard(), "A/B test");
    ASSERT_NE (box(), nullptr);
    EXPECT_EQ (box()->getName(), "Tooltip copied - ready for translation");
    EXPECT_EQ (box()->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_FALSE (button.getToggleState());   // the press reached the button, which ignored it
    EXPECT_EQ (clicks, 0);

    press ("OK");
    // One address, one argument for the opener, the text encoded inside it.
    EXPECT_EQ (opener.opened, juce::StringArray { "https://www.deepl.com/translator#en/de/A%5C%2FB%20test" });
}

TEST_F (CopyAndTranslate, CancelKeepsTheTextOnTheClipboardAndOpensNothing)
{
    click (caption, gesture);   // the caption has no tooltip; the panel holding it has
    EXPECT_EQ (platform::getTextFromClipboard(), "panel tip");
    press ("Cancel");
    EXPECT_TRUE (opener.opened.isEmpty());
    EXPECT_EQ (platform::getTextFromClipboard(), "panel tip");
}

TEST_F (CopyAndTranslate, NoTooltipOrAnotherPressDoesNothing)
{
    click (bare, gesture);
    click (silent, gesture);
    EXPECT_FALSE (silent.getToggleState());
    EXPECT_FALSE (silent.isDown());   // the drag didn't press it either
    click (button, test::leftButton);
    click (button, gesture.withoutMouseButtons().withFlags (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (box(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (platform::getTextFromClipboard(), "sentinel");
    EXPECT_EQ (clicks, 2);   // ordinary clicks, the right one included
}

TEST_F (CopyAndTranslate, ASecondGestureReplacesTheBoxAndClosingTheEditorClosesIt)
{
    click (caption, gesture);
    juce::Component::SafePointer<juce::AlertWindow> first = box();
    ASSERT_NE (first, nullptr);
    // The open box is modal: the second gesture goes to the listener as the editor's listener
    // would get it, through the event the window's peer delivers.
    call->mouseDown (test::mouseAt (button, { 5, 5 }, gesture));
    EXPECT_EQ (first, nullptr);
    juce::Component::SafePointer<juce::AlertWindow> second = box();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (platform::getTextFromClipboard(), "A/B test");

    window->root.removeMouseListener (call.get());
    call.reset();
    EXPECT_EQ (second, nullptr);
    test::pumpUntil ([] { return false; }, 100);
    EXPECT_TRUE (opener.opened.isEmpty());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (CContextCall, TheMessageNamesTheTextAndBothChoices)
{
    EXPECT_EQ (CContextCall::makeMessage ("A/B"),
               "{ A/B }\n\n[OK] opens the DeepL translator in your browser, with this text already filled in.\n"
               "If the DeepL text box is empty, click in it and paste: Ctrl+V\n\n"
               "[Cancel]: the text stays in the clipboard, paste it where you wish.");
}
