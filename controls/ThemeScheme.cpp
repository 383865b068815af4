#include "controls/ThemeScheme.h"

juce::Colour ThemeScheme::getColour (int index) const noexcept
{
    // One unsigned test catches negative indices too.
    if ((unsigned int) index < (unsigned int) numColours)
        return appliedColours[index];

    return juce::Colour (0x00000000);
}
