#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvelo
{
/** Hears the presses on a component (and, when installed for nested children, on its children)
    and reports those made with the right mouse button. */
class ExtraMouseListener : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown() && onRightClick)
            onRightClick();
    }

    std::function<void()> onRightClick;
};

/*  A single-line, editable text field of a property panel whose right-click menu offers a list of
    values; choosing one puts it into the field as if the user had typed it, so the field's
    listeners hear of it. Without values, a right-click shows nothing. Message thread only.
*/
class customTextPropCmpnt : public juce::TextPropertyComponent
{
public:
    customTextPropCmpnt (const juce::Value& valueToControl, const juce::String& propertyName, int maxNumChars);
    ~customTextPropCmpnt() override;

    /** The values the menu offers, in this order (item IDs from 1). */
    void populateMenu (juce::StringArray values);

    /** Shows the menu at the mouse, unless the field is being edited or there is nothing to offer. */
    void showValuesMenu();

    /** Whether a menu shown by showValuesMenu is still up. */
    bool isMenuShowing() const noexcept { return menuShowing; }
    /** The values the field's menu offers. */
    const juce::StringArray& getValues() const noexcept { return values; }

    //==============================================================================
    // Members, in declaration order.
private:
    std::function<void (int)> menuCallback;   // empty until populateMenu
    juce::StringArray values;
    juce::PopupMenu valuesMenu;
    ExtraMouseListener mouseListener;

private:
    bool menuShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (customTextPropCmpnt)
};
}
