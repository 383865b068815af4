#include "Brain/ui/TagBlendRow.h"

#include <gtest/gtest.h>

using tarvelo::TagBlendRow;

TEST (TagBlendRow, PutsTheTagBeforeItsWeightAndSizesItsFontToTheRow)
{
    TagBlendRow row ("pad");
    EXPECT_EQ (row.label.getText(), "pad");
    EXPECT_EQ (row.weightSlider.getValue(), 0.0);
    EXPECT_EQ (row.weightSlider.getInterval(), 0.01);

    struct Case
    {
        int width, height;
        juce::Rectangle<int> label, slider;
    };
    const Case cases[] {
        { 341, 18, { 0, 0, 90, 18 }, { 90, 0, 251, 18 } },   // a row of the panel
        { 60, 20, { 0, 0, 60, 20 }, { 60, 0, 0, 20 } },   // narrower than the name's place
    };
    for (const auto& c : cases)
    {
        row.setSize (c.width, c.height);
        EXPECT_EQ (row.label.getBounds(), c.label);
        EXPECT_EQ (row.weightSlider.getBounds(), c.slider);
        EXPECT_FLOAT_EQ (row.label.getFont().getHeight(), 0.8f * (float) c.height);
    }
}
