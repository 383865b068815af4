/*
 * Checks on a running message loop that the object from showScopedAsync owns its alert window.
 * Destroying or reassigning that object removes the window at once and silences its callback,
 * while a pressed button reports once. The callbacks write only to locals of the test, and a
 * SafePointer turns null when its window is deleted.
 */
#include "platform/ScopedMessageBox.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
juce::MessageBoxOptions okCancel (const juce::String& title)
{
    return juce::MessageBoxOptions().withTitle (title).withMessage ("message").withButton ("OK").withButton ("Cancel");
}

juce::TextButton* buttonOf (juce::AlertWindow& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}
}   // namespace

TEST (ScopedMessageBox, DestroyingTheHolderClosesTheBoxAndDropsItsCallback)
{
    SKIP_WITHOUT_WINDOWS();
    int calls = 0;
    juce::Component::SafePointer<juce::AlertWindow> window;
    {
        auto box = platform::showScopedAsync (okCancel ("first"), [&] (int) { ++calls; });
        ASSERT_TRUE (box.isOpen());
        window = box.getWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_EQ (window->getName(), "first");
    }
    EXPECT_EQ (window, nullptr);   // gone at once, not at the next message
    // The condition is never true, so the loop runs for the full 100 ms and a callback still in
    // the queue would get its chance to arrive.
    test::pumpUntil ([] { return false; }, 100);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (ScopedMessageBox, APressedButtonReportsOnceAndANewBoxReplacesTheOld)
{
    SKIP_WITHOUT_WINDOWS();
    std::vector<int> results;
    // Every box adds its own tens, so a result names both box and button: 21 is OK (1) of the
    // second, 30 is Cancel (0) of the third.
    auto box = platform::showScopedAsync (okCancel ("first"), [&] (int r) { results.push_back (10 + r); });
    juce::Component::SafePointer<juce::AlertWindow> first = box.getWindow();

    box = platform::showScopedAsync (okCancel ("second"), [&] (int r) { results.push_back (20 + r); });
    EXPECT_EQ (first, nullptr);
    ASSERT_TRUE (box.isOpen());

    auto* ok = buttonOf (*box.getWindow(), "OK");
    ASSERT_NE (ok, nullptr);
    // triggerClick only posts the click; the callback can't run until the loop is pumped.
    ok->triggerClick();
    ASSERT_TRUE (test::pumpUntil ([&] { return ! results.empty(); }));
    test::pumpUntil ([] { return false; }, 100);
    EXPECT_EQ (results, std::vector<int> { 21 });   // OK of the second box; nothing from the first
    EXPECT_FALSE (box.isOpen());

    box = platform::showScopedAsync (okCancel ("third"), [&] (int r) { results.push_back (30 + r); });
    buttonOf (*box.getWindow(), "Cancel")->triggerClick();
    ASSERT_TRUE (test::pumpUntil ([&] { return results.size() == 2; }));
    EXPECT_EQ (results.back(), 30);
    box.close();   // closing a box that has answered changes nothing
    EXPECT_EQ (results.size(), 2u);
}
