/*
 * A CZView builds six captioned sliders and stores their attachments in the caller's array,
 * indexed by table row. The tests follow a value from parameter to slider and back, and check that
 * destroying the view clears the array entries it filled.
 */
#include "editor/views/CZView.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

using namespace ParameterRow;

TEST (CZView, SixSlidersInThreeColumnsBoundToTheirRows)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::CZView view (processor.apvts, rows.sliderAttachments);
    view.makeSliders();
    // Three columns share 296 pixels and two lines share 56, so a cell is 98 by 28 after rounding
    // down.
    view.setBounds (402, 18, 296, 56);
    ASSERT_EQ (view.getNumSliders(), 6);

    // Listed in slider order, which runs down each column before moving to the next.
    const struct
    {
        int row;
        juce::Rectangle<int> bounds;
    } expected[] = {
        { modstap, { 0, 0, 98, 28 } },      { env2st, { 0, 28, 98, 28 } },     { mixmodap, { 98, 0, 98, 28 } },
        { mixratioap, { 98, 28, 98, 28 } }, { msphaseap, { 196, 0, 98, 28 } }, { mixdecay, { 196, 28, 98, 28 } },
    };
    for (int i = 0; i < 6; ++i)
    {
        const auto row = expected[i].row;
        SCOPED_TRACE (parameterTable[row].id);
        auto* s = view.getSlider (i);
        EXPECT_EQ (s->caption, parameterTable[row].name);
        EXPECT_EQ (s->slider.getComponentID(), parameterTable[row].id);
        EXPECT_EQ (s->getBounds(), expected[i].bounds);
        ASSERT_NE (rows.sliderAttachments[row], nullptr);

        auto& parameter = test::parameterOfRow (processor, row);
        parameter.setValueNotifyingHost (0.8f);
        // The tolerance is two percent of the row's range, so one test suits rows with very
        // different units.
        EXPECT_NEAR (s->slider.getValue(), parameter.convertFrom0to1 (0.8f),
                     0.02 * (parameterTable[row].max - parameterTable[row].min));

        // A double-click returns it to the table's default.
        s->slider.mouseDoubleClick (test::mouseAt (s->slider, { 10.0f, 10.0f }, test::leftButton));
        EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValue()), parameterTable[row].defaultValue, 1.0e-3f);
    }
    // Index 4 is the msphaseap slider in the list above.
    EXPECT_EQ (view.getDelaySliderIndex(), 4);
    EXPECT_TRUE (view.getSlider (0)->slider.getTextFromValue (12.0).endsWith (" ST"));
}

TEST (CZView, GoingAwayReleasesTheAttachmentsOfItsSliders)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    {
        tarvelo::CZView view (processor.apvts, rows.sliderAttachments);
        view.makeSliders();
    }
    // The array outlives the view, so an attachment left here would still refer to a destroyed
    // slider when the parameter next changes.
    for (int row = modstap; row <= mixdecay; ++row)
        EXPECT_EQ (rows.sliderAttachments[row], nullptr) << row;
    test::setNormalised (processor, modstap, 0.1f);   // nothing left that points at a slider
}
