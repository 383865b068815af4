#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/Platform.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace test
{
/** A mouse event as the framework would hand it to c, at a position in c's coordinates. */
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

/** Clicks as the user does (the click arrives as a message), and waits until it was handled. */
inline void clickAndWait (juce::Button& button)
{
    button.triggerClick();
    afterPendingMessages();
}

/** The popup menu that is up (waiting a while for one to come up); null when none did. */
inline juce::Component* waitForMenu()
{
    pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; });
    return juce::ModalComponentManager::getInstance()->getModalComponent (0);
}

/** Waits until the menu is gone and its result was delivered. */
inline void afterMenu()
{
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    afterPendingMessages();
}

/** Picks an item of the popup menu that is up, by its place among the items (from 1), as the
        keyboard does, and waits until the menu's result was delivered. */
inline void chooseFromMenu (int place)
{
    auto* menu = waitForMenu();
    ASSERT_NE (menu, nullptr);
    for (int i = 0; i < place; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    afterMenu();
}

inline void dismissMenu()
{
    auto* menu = waitForMenu();
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    afterMenu();
}

/** The first direct child of parent that is a T; null when there is none. */
template <typename T>
T* childOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<T*> (child))
            return found;
    return nullptr;
}

/** A top-level window for tests that need the real mouse and focus machinery (xvfb-run).
        Mouse events go through the window's peer exactly as the windowing system's would, with
        the pointer moved there first so hover queries agree. */
struct TestWindow
{
    TestWindow (int width, int height)
    {
        forgiveXErrors();
        holdDisplay();
        root.setBounds (100, 100, width, height);
        root.addToDesktop (0);
        root.setVisible (true);
        pumpUntil ([this] { return root.isShowing(); }, 2000);
    }

    ~TestWindow() { root.removeFromDesktop(); }

    void mouse (juce::Point<float> positionInRoot, juce::ModifierKeys mods = {})
    {
        juce::Desktop::setMousePosition (root.localPointToGlobal (positionInRoot.roundToInt()));
        root.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInRoot, mods,
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** Centre of c in the window's coordinates. */
    juce::Point<float> centreOf (juce::Component& c) const
    {
        return root.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    juce::Component root;
};

/** Records what the desktop opener would have opened, and answers with a fixed result. */
struct RecordingOpener
{
    explicit RecordingOpener (bool answer = true)
    {
        platform::setOpenerForTesting ([this, answer] (const juce::String& target) {
            opened.add (target);
            return answer;
        });
    }

    ~RecordingOpener() { platform::setOpenerForTesting ({}); }

    juce::StringArray opened;
};
}
