/*
 * Turns a mouse press into a call of one callback; an emptied one is skipped.
 */
#include "Brain/ui/ClickableLabel.h"

namespace tarvelo
{
void ClickableLabel::mouseDown (const juce::MouseEvent& e)
{
    const auto& handler = e.mods.isRightButtonDown() ? onRightClick : onClick;
    if (handler)
        handler();
}
}
