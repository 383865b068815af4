/*
 * Binds a text field to a value and pairs it with an asynchronous popup menu: a right press opens
 * the menu, the chosen item ID goes to menuCallback, and that writes the text and notifies the
 * field's listeners. populateMenu must have supplied values before a menu can show.
 */
#include "presets/ui/customTextPropCmpnt.h"

namespace tarvelo
{
namespace
{
    constexpr int menuMinimumWidth = 100;
    constexpr int menuItemHeight = 18;
}

customTextPropCmpnt::customTextPropCmpnt (const juce::Value& valueToControl, const juce::String& propertyName,
                                          int maxNumChars)
    : juce::TextPropertyComponent (valueToControl, propertyName, maxNumChars, false, true)
{
    mouseListener.onRightClick = [this] { showValuesMenu(); };
    addMouseListener (&mouseListener, true);   // presses on the inner text label reach it too
}

customTextPropCmpnt::~customTextPropCmpnt()
{
    // mouseListener is a member and is destroyed before the Component base, so it is unregistered
    // while both still exist.
    removeMouseListener (&mouseListener);
    // The menu's window lives in this field's parent: it must not stay up, pointing at nothing.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();
}

void customTextPropCmpnt::populateMenu (juce::StringArray newValues)
{
    values = std::move (newValues);
    valuesMenu.clear();
    for (int i = 0; i < values.size(); ++i)
        valuesMenu.addItem (i + 1, values[i], true, false);

    menuCallback = [this] (int result) {
        // IDs start at 1 because a dismissed menu returns 0: result 3 picks values[2]. The upper
        // bound also covers a list shortened while the menu was up.
        if (result <= 0 || result > values.size())
            return;   // dismissed
        setText (values[result - 1]);
        textWasEdited();   // the listeners hear of it as of a typed text
    };
}

void customTextPropCmpnt::showValuesMenu()
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isBeingEdited())
            return;
    if (valuesMenu.getNumItems() == 0 || ! menuCallback)
        return;

    menuShowing = true;
    juce::Component::SafePointer<customTextPropCmpnt> field (this);
    valuesMenu.showMenuAsync (juce::PopupMenu::Options()
                                  .withMousePosition()
                                  .withMinimumWidth (menuMinimumWidth)
                                  .withStandardItemHeight (menuItemHeight)
                                  .withParentComponent (getParentComponent()),
                              [field] (int result) {
                                  // showMenuAsync returns at once and the answer comes later, when
                                  // the field may be gone; the SafePointer is null then.
                                  if (field == nullptr)
                                      return;
                                  field->menuShowing = false;
                                  if (field->menuCallback)
                                      field->menuCallback (result);
                              });
}
}
